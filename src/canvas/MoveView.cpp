/*
 * A widget that hands its input to a delegate. Qt's handlers turn each mouse, key, wheel, touch
 * and resize event into a named callback, and each callback forwards to m_moveDelegate when one is
 * set and does nothing otherwise. mouseInRect and mouseDownCanMoveWindow take the delegate's
 * answer, counting no delegate or an empty answer as yes. Touch reaches the callbacks through
 * event(), since QWidget has no touch handler of its own.
 */
#include "canvas/MoveView.h"

#include "canvas/MoveViewDelegate.h"
#include "platform/SpecGeometry.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTouchEvent>
#include <QWheelEvent>

MoveView::MoveView(QWidget* parent)
    : QWidget(parent)
{
    // Focus on click only: the view takes keys once clicked, and tabbing through the desk skips it.
    setFocusPolicy(Qt::ClickFocus);
}

MoveView::MoveView(const QRectF& frame, QWidget* parent)
    : MoveView(parent)
{
    // The frame is converted against the parent's height; with no parent, the frame's own height
    // is used.
    const qreal parentHeight = parent ? parent->height() : frame.height();
    setGeometry(SpecGeometry::toQt(frame, parentHeight).toRect());
    // Only this constructor turns on touch and tracking; the plain one leaves both off.
    prepare();
}

void MoveView::prepare()
{
    // Without this attribute Qt sends the widget no touch events, and the touch cases in event()
    // never run.
    setAttribute(Qt::WA_AcceptTouchEvents);
    createTrackingArea();
}

void MoveView::createTrackingArea()
{
    // Qt's mouse tracking covers the whole visible view, follows resizing, and needs neither focus nor an
    // active window, which is what the view's tracking asks for.
    setMouseTracking(true);
}

bool MoveView::mouseInRect(QPointF point, const QRectF& rect)
{
    if (m_moveDelegate)
        return m_moveDelegate->mouseInRect(point, rect).value_or(true);
    return true;
}

bool MoveView::mouseDownCanMoveWindow()
{
    if (m_moveDelegate)
        return m_moveDelegate->mouseDownCanMoveWindow().value_or(true);
    return true;
}

void MoveView::mouseDown(QMouseEvent* event)
{
    if (m_moveDelegate)
        m_moveDelegate->mouseDown(event);
}

void MoveView::mouseDragged(QMouseEvent* event)
{
    if (m_moveDelegate)
        m_moveDelegate->mouseDragged(event);
}

void MoveView::mouseUp(QMouseEvent* event)
{
    if (m_moveDelegate)
        m_moveDelegate->mouseUp(event);
}

void MoveView::mouseMoved(QMouseEvent* event)
{
    if (m_moveDelegate)
        m_moveDelegate->mouseMoved(event);
}

void MoveView::mouseEntered(QEnterEvent* event)
{
    if (m_moveDelegate)
        m_moveDelegate->mouseEntered(event);
}

void MoveView::mouseExited(QEvent* event)
{
    if (m_moveDelegate)
        m_moveDelegate->mouseExited(event);
}

void MoveView::keyDown(QKeyEvent* event)
{
    if (m_moveDelegate)
        m_moveDelegate->keyDown(event);
}

void MoveView::scrollWheel(QWheelEvent* event)
{
    if (m_moveDelegate)
        m_moveDelegate->scrollWheel(event);
}

void MoveView::touchesBeganWithEvent(QTouchEvent* event)
{
    if (m_moveDelegate)
        m_moveDelegate->touchesBeganWithEvent(event);
}

void MoveView::touchesMovedWithEvent(QTouchEvent* event)
{
    if (m_moveDelegate)
        m_moveDelegate->touchesMovedWithEvent(event);
}

void MoveView::touchesEndedWithEvent(QTouchEvent* event)
{
    if (m_moveDelegate)
        m_moveDelegate->touchesEndedWithEvent(event);
}

void MoveView::touchesCancelledWithEvent(QTouchEvent* event)
{
    if (m_moveDelegate)
        m_moveDelegate->touchesCancelledWithEvent(event);
}

void MoveView::layoutSubviews()
{
    if (m_moveDelegate)
        m_moveDelegate->moveViewLayout();
}

bool MoveView::event(QEvent* event)
{
    // Touch events are taken here and accepted; every other event goes to QWidget's own dispatch.
    switch (event->type()) {
    case QEvent::TouchBegin:
        touchesBeganWithEvent(static_cast<QTouchEvent*>(event));
        break;
    case QEvent::TouchUpdate:
        touchesMovedWithEvent(static_cast<QTouchEvent*>(event));
        break;
    case QEvent::TouchEnd:
        touchesEndedWithEvent(static_cast<QTouchEvent*>(event));
        break;
    case QEvent::TouchCancel:
        touchesCancelledWithEvent(static_cast<QTouchEvent*>(event));
        break;
    default:
        return QWidget::event(event);
    }
    event->accept();
    return true;
}

// Every handler below accepts its event whether or not the delegate took it, so that nothing reaches the
// parent widget.
void MoveView::mousePressEvent(QMouseEvent* event)
{
    mouseDown(event);
    event->accept();
}

void MoveView::mouseMoveEvent(QMouseEvent* event)
{
    // Any button held counts as a drag; with tracking on, buttonless moves also arrive and go to
    // mouseMoved.
    if (event->buttons() != Qt::NoButton)
        mouseDragged(event);
    else
        mouseMoved(event);
    event->accept();
}

void MoveView::mouseReleaseEvent(QMouseEvent* event)
{
    mouseUp(event);
    event->accept();
}

void MoveView::enterEvent(QEnterEvent* event)
{
    // When enter and exit are not reported, the event is still accepted.
    if (m_reportsEnterAndExit)
        mouseEntered(event);
    event->accept();
}

void MoveView::leaveEvent(QEvent* event)
{
    if (m_reportsEnterAndExit)
        mouseExited(event);
    event->accept();
}

void MoveView::keyPressEvent(QKeyEvent* event)
{
    keyDown(event);
    event->accept();
}

void MoveView::wheelEvent(QWheelEvent* event)
{
    scrollWheel(event);
    event->accept();
}

void MoveView::resizeEvent(QResizeEvent*)
{
    // Runs on every resize, including the first geometry set in the constructor, so the delegate
    // lays out from the start.
    layoutSubviews();
}
