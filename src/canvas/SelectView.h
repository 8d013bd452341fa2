#pragma once

#include "canvas/MoveView.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QPointF>

#include <memory>

class CanvasPreferences;
class QLabel;
class SelectViewDelegate;

// A press-and-drag chooser: it shows the selected item's image; while the button is held a preview strip
// of every item pops up beside it, and dragging along the list's axis steps the selection through the
// items, wrapping at both ends; the release closes the strip and reports the final index. A chooser
// without items takes no press. Other events go to the move delegate as a MoveView's do. The items' sizes
// in the strip follow the window's zoom from the preferences. Main thread only.
class SelectView : public MoveView {
    Q_OBJECT

public:
    static constexpr float kFrequencyFactor = 0.02f;
    static constexpr QSize kPreviewSize{200, 400};

    SelectView(std::shared_ptr<CanvasPreferences> preferences, QWidget* parent = nullptr);
    ~SelectView() override;

    // The full images show in the chooser, the preview images in the strip, at their device-independent
    // sizes; both lists have one entry per item (the shorter one decides). The selection stays, moved into the new list when it fell outside.
    void setItemsWithImages(const QList<QImage>& images, const QList<QImage>& preImages);
    void setItemsWithImages(const QList<QImage>& images);
    quint64 listCount() const { return static_cast<quint64>(m_imagesArray.size()); }

    quint64 selectIndex() const { return m_selectIndex; }
    // Selects without telling the delegate; beyond the last item selects the last.
    void setSelectIndex(quint64 index);
    // Wraps round the list, then tells the delegate.
    void updateToSelectIndex(qint64 index);
    void updateSelect(qint64 step);

    float frequencyFactor() const { return m_frequencyFactor; }
    void setFrequencyFactor(float factor) { m_frequencyFactor = factor; }
    // SelectViewLayout::Orientation.
    int orientation() const { return m_orientation; }
    void setOrientation(int orientation);

    SelectViewDelegate* delegate() const { return m_delegate; }
    // Not owned; may be null.
    void setDelegate(SelectViewDelegate* delegate) { m_delegate = delegate; }

    // The strip; it lies in its host only while the button is held.
    QWidget* preView() const { return m_preView; }
    QLabel* curSelectView() const { return m_curSelectView; }
    // The strip's item views, in the items' order.
    const QList<QLabel*>& items() const { return m_items; }

protected:
    void mouseDown(QMouseEvent* event) override;
    void mouseDragged(QMouseEvent* event) override;
    void mouseUp(QMouseEvent* event) override;
    void touchesBeganWithEvent(QTouchEvent* event) override;
    void touchesMovedWithEvent(QTouchEvent* event) override;
    void touchesEndedWithEvent(QTouchEvent* event) override;
    void touchesCancelledWithEvent(QTouchEvent* event) override;
    // The shown image keeps filling the chooser.
    void resizeEvent(QResizeEvent* event) override;

private:
    void pressAt(QPointF localPoint);
    void dragTo(QPointF localPoint);
    void releaseAt(QPointF localPoint);
    // One step of the selection for the pointer at a y-up point.
    void moveTo(QPointF point);
    void beginSelectBrush();
    void finishedSelectBrush();
    void updateListItems();

    std::shared_ptr<CanvasPreferences> m_preferences;
    QPointer<QWidget> m_preView;
    // A dark card behind the items, so that the strip reads over whatever it pops up on.
    QWidget* m_backdrop = nullptr;
    QLabel* m_curSelectView = nullptr;
    QList<QLabel*> m_items;
    QList<QImage> m_imagesArray;
    QList<QImage> m_preImagesArray;
    quint64 m_selectIndex = 0;
    float m_frequencyFactor = kFrequencyFactor;
    QPointF m_prePoint;
    int m_orientation = 0;
    bool m_pressed = false;
    SelectViewDelegate* m_delegate = nullptr;
};
