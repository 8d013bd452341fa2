#pragma once

#include <QPointF>
#include <QRectF>

#include <optional>

class QKeyEvent;
class QMouseEvent;
class QTouchEvent;
class QWheelEvent;
class QEnterEvent;
class QEvent;

// Whatever takes the events of a MoveView. Every message is optional: the defaults do nothing, so a view
// whose delegate does not take an event swallows it. The two queries answer empty when not taken, and the
// view then answers its own default. Events carry their own window position (scenePosition) for delegates
// that work in window coordinates.
class MoveViewDelegate {
public:
    virtual ~MoveViewDelegate() = default;

    virtual void mouseDown(QMouseEvent*) {}
    virtual void mouseDragged(QMouseEvent*) {}
    virtual void mouseUp(QMouseEvent*) {}
    virtual void mouseMoved(QMouseEvent*) {}
    virtual void mouseEntered(QEnterEvent*) {}
    virtual void mouseExited(QEvent*) {}
    virtual void keyDown(QKeyEvent*) {}
    virtual void scrollWheel(QWheelEvent*) {}
    virtual void touchesBeganWithEvent(QTouchEvent*) {}
    virtual void touchesMovedWithEvent(QTouchEvent*) {}
    virtual void touchesEndedWithEvent(QTouchEvent*) {}
    virtual void touchesCancelledWithEvent(QTouchEvent*) {}
    // The view's layout pass (after every resize); it replaces the view's own.
    virtual void moveViewLayout() {}

    // Whether a point counts as inside a rectangle for the view.
    virtual std::optional<bool> mouseInRect(QPointF, const QRectF&) { return std::nullopt; }
    // Whether a press on the view may drag its window.
    virtual std::optional<bool> mouseDownCanMoveWindow() { return std::nullopt; }
};
