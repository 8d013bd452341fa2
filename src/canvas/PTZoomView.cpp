#include "canvas/PTZoomView.h"

#include "canvas/CanvasGeometry.h"
#include "canvas/CanvasPreferences.h"
#include "canvas/PressHold.h"
#include "canvas/PTCursor.h"
#include "canvas/PTZoomViewDelegate.h"
#include "platform/Resources.h"
#include "platform/SpecGeometry.h"

#include <QMouseEvent>

namespace {

constexpr int kZoomOff = 0;
constexpr int kZoomOut = 1;
constexpr int kZoomIn = 2;
constexpr double kZoomStep = 0.1;

}  // namespace

PTZoomView::PTZoomView(const QRectF& frame, QWidget* parent, std::shared_ptr<CanvasPreferences> preferences)
    : QWidget(parent)
    , m_preferences(std::move(preferences))
{
    setFrame(frame);
    prepare();
}

void PTZoomView::prepare()
{
    setAttribute(Qt::WA_AcceptTouchEvents);
    setFocusPolicy(Qt::ClickFocus);
    // Moves are reported without a button held, wherever the focus is: the cursor follows Alt at once.
    setMouseTracking(true);
    // A pan whose release is taken stays where it got to; a zoom needs a click.
    new PressHold(this, [this] {
        m_oldPoint = QPointF();
        m_isMoved = false;
    });
}

QRectF PTZoomView::frame() const
{
    const qreal parentHeight = parentWidget() ? parentWidget()->height() : height();
    return SpecGeometry::fromQt(QRectF(geometry()), parentHeight);
}

void PTZoomView::setFrame(const QRectF& frame)
{
    const qreal parentHeight = parentWidget() ? parentWidget()->height() : frame.height();
    const QRectF qt = SpecGeometry::toQt(frame, parentHeight);
    setGeometry(qRound(qt.x()), qRound(qt.y()), qRound(qt.width()), qRound(qt.height()));
}

void PTZoomView::setFrameOrigin(QPointF origin)
{
    setFrame(QRectF(origin, QSizeF(size())));
}

void PTZoomView::updateState()
{
    const int shared = m_preferences->zoomState();
    if (m_state == shared)
        return;
    m_state = shared;
    if (m_state != kZoomOff)
        showZoomCursor(m_state);
    else
        PTCursor::sharedCursor().resetCursor();
}

void PTZoomView::resetState()
{
    PTCursor::sharedCursor().resetCursor();
    m_state = kZoomOff;
}

void PTZoomView::removeFromSuperview()
{
    // The overlay stays the container's child, hidden, so that its owner and Qt never both own it.
    hide();
    resetState();
}

void PTZoomView::showZoomCursor(int state)
{
    PTCursor::sharedCursor().setCursorWithImage(
        Resources::image(state == kZoomOut ? QStringLiteral("zoom_out01.png") : QStringLiteral("zoom_in01.png")));
}

void PTZoomView::followModifiers(Qt::KeyboardModifiers modifiers)
{
    if (m_preferences->zoomState() != kZoomOff)
        m_preferences->setZoomState(modifiers.testFlag(Qt::AltModifier) ? kZoomOut : kZoomIn);
    updateState();
}

QPointF PTZoomView::viewPoint(const QMouseEvent* event) const
{
    return SpecGeometry::fromQt(m_placement.unturned(event->position()), height());
}

QSizeF PTZoomView::panTo(QPointF point)
{
    QSizeF delta(point.x() - m_oldPoint.x(), point.y() - m_oldPoint.y());
    if (m_delegate) {
        delta = m_delegate->zoomViewShouldMove(this, delta);
        m_delegate->zoomViewDidMove(this, delta);
    }
    return delta;
}

bool PTZoomView::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        event->accept();
        return true;
    default:
        return QWidget::event(event);
    }
}

void PTZoomView::mousePressEvent(QMouseEvent* event)
{
    followModifiers(event->modifiers());
    m_oldPoint = viewPoint(event);
    event->accept();
}

void PTZoomView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (event->buttons() == Qt::NoButton) {
        followModifiers(event->modifiers());
        return;
    }
    m_isMoved = true;
    const QPointF point = viewPoint(event);
    // A drag with no press recorded only records where it is.
    if (m_oldPoint.isNull()) {
        m_oldPoint = point;
        return;
    }
    // The delegate has moved the overlay with the canvas by the delta, so this is where the pointer lies
    // now in the overlay's coordinates; motion the delegate refused is not made up later.
    const QSizeF delta = panTo(point);
    m_oldPoint = QPointF(point.x() - delta.width(), point.y() - delta.height());
}

void PTZoomView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const QPointF point = viewPoint(event);
    if (m_isMoved) {
        panTo(point);
    } else {
        const int shared = m_preferences->zoomState();
        double step = shared == kZoomOut ? -kZoomStep : shared == kZoomIn ? kZoomStep : 0.0;
        if (m_delegate)
            step = m_delegate->zoomViewShouldZoom(this, step);
        const QRectF proposed = CanvasGeometry::overlayZoomFrame(frame(), point, step, m_preferences->zoomDegree());
        if (m_delegate)
            m_delegate->zoomViewDidZoom(this, proposed);
    }
    m_oldPoint = QPointF();
    m_isMoved = false;
}

void PTZoomView::enterEvent(QEnterEvent* event)
{
    m_state = m_preferences->zoomState();
    showZoomCursor(m_state);
    event->accept();
}

void PTZoomView::leaveEvent(QEvent* event)
{
    resetState();
    event->accept();
}

void PTZoomView::keyPressEvent(QKeyEvent* event)
{
    event->accept();
}

void PTZoomView::wheelEvent(QWheelEvent* event)
{
    event->accept();
}
