#pragma once

#include "managers/CoverFlowDeceleration.h"

#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QTimer>
#include <QWidget>

#include <optional>

class CarouselDataSource;
class CarouselDelegate;
class CoverFlowLayout;

// A vertical cover flow of item views: the current item sits full size in the middle, its neighbours
// shrink above and below. Dragging scrolls it and a release glides to rest on a whole item; a click
// chooses the item under the pointer; the wheel steps one item per notch. Only the items near the middle
// have views, and views that scroll away are handed back to the data source for reuse. The carousel
// decides every press itself: its item views never see the mouse. It does not wrap. Main thread only.
class Carousel : public QWidget {
    Q_OBJECT
public:
    explicit Carousel(QWidget* parent = nullptr);
    ~Carousel() override;

    // Neither is owned; both outlive the carousel or are cleared first.
    void setDataSource(CarouselDataSource* dataSource);
    void setDelegate(CarouselDelegate* delegate) { m_delegate = delegate; }
    // The full size of the current item.
    void setItemSize(const QSizeF& size);

    // Asks for the number of items again and refills every view on screen.
    void reloadData();
    int numberOfItems() const { return m_count; }
    int currentItemIndex() const;
    QWidget* currentItemView() const { return itemViewAtIndex(currentItemIndex()); }
    // Null when the item has no view (it is off screen or does not exist).
    QWidget* itemViewAtIndex(int index) const;
    // The views on screen, in item order.
    QList<QWidget*> visibleItemViews() const;
    void scrollToItemAtIndex(int index, bool animated);
    // The scroll position in items.
    double scrollOffset() const { return m_offset; }
    bool isDragging() const { return m_dragging; }
    bool isGliding() const { return m_glide.has_value(); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CoverFlowLayout layout() const;
    void setOffset(double offset);
    void layoutItems();
    void glideStep();
    void startGlide(const CoverFlowDeceleration& glide);
    // Items a second at the release, from the pointer's last samples; the events' own times make it
    // independent of how late the events are handled.
    double velocity(qint64 releaseTime) const;

    CarouselDataSource* m_dataSource = nullptr;
    CarouselDelegate* m_delegate = nullptr;
    QSizeF m_itemSize{190, 160};
    int m_count = 0;
    double m_offset = 0.0;
    QMap<int, QPointer<QWidget>> m_itemViews;
    QList<QPointer<QWidget>> m_reusePool;

    std::optional<QPointF> m_pressPoint;
    double m_pressOffset = 0.0;
    bool m_dragging = false;
    // Recent (milliseconds, offset) pairs of a drag, for the release speed.
    QList<QPair<qint64, double>> m_samples;

    std::optional<CoverFlowDeceleration> m_glide;
    QElapsedTimer m_glideClock;
    QTimer m_glideTimer;
};
