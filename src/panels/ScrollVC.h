#pragma once

#include "canvas/FramePacer.h"
#include "panels/ScrollVCGeometry.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QPointF>
#include <QSizeF>

class ImageView;
class QEvent;
class QWheelEvent;
class QWidget;

// The application's own scrolling container with 20-point image scroll bars, used wherever a panel shows a
// strip or a grid of tiles. A client adds view() to its host, gives it the host's bounds, places its items
// in contentView() (from its top edge down, or from its left edge across) and calls setContentSize()
// whenever the number of items changes. The wheel scrolls 10 points per notch; the knobs can be dragged.
// Presses and wheel turns that the items do not take reach the container. Main thread only.
class ScrollVC : public QObject {
    Q_OBJECT
public:
    explicit ScrollVC(QObject* parent = nullptr);
    ~ScrollVC() override;

    QWidget* view() const { return m_view; }
    // The visible window onto the content; its geometry gives the visible area.
    QWidget* boundsView() const { return m_boundsView; }
    // Holds the client's items; moved inside boundsView() to scroll.
    QWidget* contentView() const { return m_contentView; }

    // The scrollable size; the offsets are kept as far as the new size allows. The content view is never
    // smaller than the visible area.
    void setContentSize(const QSizeF& size);
    QSizeF contentSize() const;
    // Vertical position from 0 (top of the content shown) to 1 (bottom shown); 1 when nothing scrolls
    // vertically. Setting it also brings the horizontal offset back to 0.
    float scrollValue() const;
    void setScrollValue(float value);

    // (xo, -yo), and setting it the way the container's own scrolling does.
    QPointF contentOffset() const;
    void setContentOffset(const QPointF& point);
    void scrollMove(const QPointF& delta);
    void setHorizontalValue(double value);
    void setVerticalValue(double value);
    // The content follows the wheel and a dragged knob at most once a display frame (each time is the items
    // laid out and painted again); the offsets and values above follow at once.
    void scrollWheel(const QWheelEvent& event);

    // The clock those frames are counted on.
    void setClock(FramePacer::Clock clock) { m_pacer.setClock(std::move(clock)); }

    int type() const { return geometry().type(); }
    double horizontalValue() const { return geometry().horizontalValue(); }
    double verticalValue() const { return geometry().verticalValue(); }
    const ScrollVCGeometry& geometry() const;

    // Images of the container and its bars; the four end images ignore a null image.
    void setScrollBackgroundImage(const QImage& image);
    void setHorizontalBarBackgroundImage(const QImage& image);
    void setHorizontalBarLeftBarImage(const QImage& image);
    void setHorizontalBarRightBarImage(const QImage& image);
    void setVerticalBarBackgroundImage(const QImage& image);
    void setVerticalBarUpBarImage(const QImage& image);
    void setVerticalBarDownBarImage(const QImage& image);

    ImageView* bgIV() const { return m_bgIV; }
    ImageView* scrollHBarBGIV() const { return m_scrollHBarBGIV; }
    ImageView* scrollHBar() const { return m_scrollHBar; }
    QWidget* scrollHBarV() const { return m_scrollHBarV; }
    ImageView* scrollHBarLeftIV() const { return m_scrollHBarLeftIV; }
    ImageView* scrollHBarRightIV() const { return m_scrollHBarRightIV; }
    ImageView* scrollVBarBGIV() const { return m_scrollVBarBGIV; }
    ImageView* scrollVBar() const { return m_scrollVBar; }
    QWidget* scrollVBarV() const { return m_scrollVBarV; }
    ImageView* scrollVBarUpIV() const { return m_scrollVBarUpIV; }
    ImageView* scrollVBarDownIV() const { return m_scrollVBarDownIV; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyGeometry();
    void forgetViews();
    void syncViewSize() const;
    QPointF specPoint(const QPointF& qtPoint) const;

    // Follows the view's size also while the view is hidden, when Qt holds its resize events back.
    mutable ScrollVCGeometry m_geometry;
    QPointer<QWidget> m_view;
    ImageView* m_bgIV = nullptr;
    QWidget* m_boundsView = nullptr;
    QWidget* m_contentView = nullptr;
    QWidget* m_scrollHBarV = nullptr;
    ImageView* m_scrollHBarBGIV = nullptr;
    ImageView* m_scrollHBarLeftIV = nullptr;
    ImageView* m_scrollHBarRightIV = nullptr;
    ImageView* m_scrollHBar = nullptr;
    QWidget* m_scrollVBarV = nullptr;
    ImageView* m_scrollVBarBGIV = nullptr;
    ImageView* m_scrollVBarUpIV = nullptr;
    ImageView* m_scrollVBarDownIV = nullptr;
    ImageView* m_scrollVBar = nullptr;
    FramePacer m_pacer;
};
