#pragma once

#include <QRectF>
#include <QWidget>

class MoveViewDelegate;
class QTouchEvent;

// A view that does nothing with its input but hand it to its move delegate: mouse presses, drags, releases
// and moves, entering and leaving, keys, the wheel, touches and the layout pass after a resize. An event the
// delegate does not take is dropped: it is accepted here and never reaches the parent widget. It is the base
// of the desk and of most custom widgets; a subclass that wants an event overrides the protected operation
// and may still pass it on by calling the base one.
//
// Two ways to make one: with a frame (the view is prepared: it reports pointer moves over its visible part
// without a button held, whatever has the focus), or bare, as views placed by a layout are, which report
// moves only while a button is held unless a subclass asks for more. Neither reports entering and leaving
// until a subclass asks for it (setReportsEnterAndExit), as only some subclasses want them.
class MoveView : public QWidget {
    Q_OBJECT

public:
    explicit MoveView(QWidget* parent = nullptr);
    // `frame` is y-up in the parent, as layout numbers are written.
    MoveView(const QRectF& frame, QWidget* parent);

    // Not owned; may be null, and then every event is dropped and the queries answer true.
    MoveViewDelegate* moveDelegate() const { return m_moveDelegate; }
    void setMoveDelegate(MoveViewDelegate* delegate) { m_moveDelegate = delegate; }

    // The delegate's answer, else true.
    bool mouseInRect(QPointF point, const QRectF& rect);
    bool mouseDownCanMoveWindow();

    // The pointer-move tracking that the frame constructor turns on.
    void createTrackingArea();

protected:
    // The event operations: each hands the event to the delegate (when there is one) and drops it.
    virtual void mouseDown(QMouseEvent* event);
    virtual void mouseDragged(QMouseEvent* event);
    virtual void mouseUp(QMouseEvent* event);
    virtual void mouseMoved(QMouseEvent* event);
    virtual void mouseEntered(QEnterEvent* event);
    virtual void mouseExited(QEvent* event);
    virtual void keyDown(QKeyEvent* event);
    virtual void scrollWheel(QWheelEvent* event);
    virtual void touchesBeganWithEvent(QTouchEvent* event);
    virtual void touchesMovedWithEvent(QTouchEvent* event);
    virtual void touchesEndedWithEvent(QTouchEvent* event);
    virtual void touchesCancelledWithEvent(QTouchEvent* event);
    virtual void layoutSubviews();

    void setReportsEnterAndExit(bool reports) { m_reportsEnterAndExit = reports; }

    // Qt's handlers, mapped onto the operations above.
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void prepare();

    MoveViewDelegate* m_moveDelegate = nullptr;
    bool m_reportsEnterAndExit = false;
};
