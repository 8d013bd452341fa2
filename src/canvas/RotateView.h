#pragma once

#include <QPointF>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QTouchEvent;
class RotateViewDelegate;

// A transparent view that turns horizontal drags into an angle, as a hand turns a wheel by its rim:
// dragging right in the upper half turns one way (the angle falls), in the lower half the other way (it
// rises), one degree per point. A drag that crosses the middle line stops turning until the pointer is back
// in the half it left. The angle is kept from press to press, so turns add up. The view also carries a
// small toggle button of its own, which an owner may hide. Points are y-up in the view. Main thread only.
class RotateView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kButtonSide = 30;

    explicit RotateView(QWidget* parent = nullptr);

    // The angle after an offset from `begin`: the horizontal part turns it, against the drag in the top
    // half; the vertical part takes no part.
    static float rotateWithOffset(QPointF offset, float begin, bool top);
    // One drag step from `oldPoint` to `newPoint` in a view `height` high, from the angle `radian`: the new
    // angle, or empty when the step is dropped (no move, or the two points not strictly on one side of the
    // middle line).
    static std::optional<float> rotateStep(QPointF newPoint, QPointF oldPoint, qreal height, float radian);

    // The current angle in degrees (the name is the control's own; it has always held degrees).
    float radian() const { return m_radian; }
    void setRadian(float radian) { m_radian = radian; }
    bool finishRotate() const { return m_finishRotate; }
    QPointF oldPoint() const { return m_oldPoint; }

    bool rotateStatus() const { return m_rotateStatus; }
    // Only the toggle button's look follows it: opaque when on, half transparent when off.
    void setRotateStatus(bool on);
    bool needRotateBtn() const { return m_needRotateBtn; }
    void setNeedRotateBtn(bool need);
    QAbstractButton* rotateBtn() const { return m_rotateBtn; }

    RotateViewDelegate* delegate() const { return m_delegate; }
    // Not owned; may be null.
    void setDelegate(RotateViewDelegate* delegate) { m_delegate = delegate; }

    // One drag step to a y-up point of the view.
    void rotateValueChangeWithNewPoint(QPointF point);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void pressAt(QPointF point);
    void dragTo(QPointF point);
    void releaseAt(QPointF point);
    QPointF viewPoint(QPointF localPosition) const;

    QAbstractButton* m_rotateBtn = nullptr;
    RotateViewDelegate* m_delegate = nullptr;
    QPointF m_oldPoint;
    float m_radian = 0;
    bool m_rotateStatus = false;
    bool m_needRotateBtn = true;
    bool m_finishRotate = false;
};
