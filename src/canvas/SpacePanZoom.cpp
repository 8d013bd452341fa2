/*
 * Watches the space key through an application-wide event filter and, while the key is held, turns
 * the view's pointer events into pans, zoom clicks and zoom cursors. A key release only arms a
 * single-shot timer, and the hold ends on its timeout, so a press that arrives first cancels the
 * end; endHold then reports a tap unless something cleared it. press, drag and release share
 * m_oldPoint as the grab anchor and m_isMoved to tell a click from a drag.
 */
#include "canvas/SpacePanZoom.h"

#include "canvas/OpenGLDrawViewDelegate.h"
#include "canvas/PTCursor.h"
#include "platform/Resources.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <utility>

namespace {

// The zoom cursor state from Ctrl (Command) and Alt (Option) alone: 1 zoom in, 2 zoom out, else 0.
int zoomCursorState(Qt::KeyboardModifiers modifiers)
{
    // Shift and Meta are masked away, so Ctrl+Shift still gives 1, while Ctrl+Alt gives 0.
    const Qt::KeyboardModifiers keys = modifiers & (Qt::ControlModifier | Qt::AltModifier);
    if (keys == Qt::ControlModifier)
        return 1;
    if (keys == Qt::AltModifier)
        return 2;
    return 0;
}

}  // namespace

SpacePanZoom::SpacePanZoom(QWidget* view, Keys keys, Zoom zoom)
    : m_view(view)
    , m_keys(keys)
    , m_zoom(std::move(zoom))
{
    m_holdEndTimer.setSingleShot(true);
    m_holdEndTimer.setInterval(kHoldEndDelayMs);
    connect(&m_holdEndTimer, &QTimer::timeout, this, &SpacePanZoom::endHold);
    qApp->installEventFilter(this);
}

SpacePanZoom::~SpacePanZoom()
{
    stopWatching();
}

void SpacePanZoom::stopWatching()
{
    if (!m_watching)
        return;
    m_watching = false;
    m_mayBeTap = false;
    qApp->removeEventFilter(this);
}

bool SpacePanZoom::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->key() != Qt::Key_Space)
        return false;
    if (event->type() == QEvent::KeyRelease) {
        if (!m_held)
            return false;
        // A repeated release means the keyboard repeated the key, so the hold is no tap; no timer
        // starts, as a press follows.
        if (key->isAutoRepeat())
            m_mayBeTap = false;
        else
            m_holdEndTimer.start();
        return m_keys.swallowKeys;
    }
    // A press while held is a repeat: it cancels a pending end and the tap.
    if (m_held) {
        m_holdEndTimer.stop();
        m_mayBeTap = false;
        return m_keys.swallowKeys;
    }
    if (m_keys.holdWith && !(key->modifiers() & m_keys.holdWith))
        return false;
    if (m_keyFilter && !m_keyFilter(key, watched))
        return false;
    constexpr Qt::KeyboardModifiers kModifiers =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    m_held = true;
    // A tap needs a tap handler set, a first press with no modifier and no pointer press held when
    // the hold begins.
    m_mayBeTap = m_tapped && !key->isAutoRepeat() && !(key->modifiers() & kModifiers)
                 && !(m_pressHeld && m_pressHeld());
    return m_keys.swallowKeys;
}

void SpacePanZoom::endHold()
{
    m_held = false;
    // The flag is cleared before the call, so each tap is reported once.
    if (std::exchange(m_mayBeTap, false))
        m_tapped();
}

void SpacePanZoom::press(QPointF viewPoint)
{
    m_mayBeTap = false;
    m_oldPoint = viewPoint;
}

void SpacePanZoom::panTo(QPointF viewPoint)
{
    const QPointF proposed = viewPoint - m_oldPoint;
    QSizeF delta(proposed.x(), proposed.y());
    if (m_delegate) {
        delta = m_delegate->zoomViewShouldMove(m_view, delta);
        m_delegate->zoomViewDidMove(m_view, delta);
    }
    // With no delegate, or the full delta accepted, this keeps the old point; a delegate that
    // moves by 6 of a proposed 10 leaves the anchor 4 nearer the pointer.
    m_oldPoint = viewPoint - QPointF(delta.width(), delta.height());
}

void SpacePanZoom::drag(QPointF viewPoint, Qt::KeyboardModifiers modifiers)
{
    // Set even when stopPan blocks the pan, so the release that follows does not zoom.
    m_isMoved = true;
    if (modifiers & m_keys.stopPan)
        return;
    // A null point counts as no anchor: this event only sets it.
    if (m_oldPoint.isNull()) {
        m_oldPoint = viewPoint;
        return;
    }
    // The anchor stays: the delegate moves the view by the delta, so the grabbed point stays under the
    // pointer.
    const QPointF anchor = m_oldPoint;
    panTo(viewPoint);
    m_oldPoint = anchor;
}

void SpacePanZoom::release(QPointF viewPoint, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers keys = modifiers & m_keys.zoomWith;
    if (keys) {
        // Only exactly Alt or exactly Ctrl after no drag zooms, by -0.1 or +0.1; any other
        // zoomWith mix neither zooms nor pans.
        if (!m_isMoved && keys == Qt::AltModifier)
            m_zoom(viewPoint, -kZoomStep);
        else if (!m_isMoved && keys == Qt::ControlModifier)
            m_zoom(viewPoint, kZoomStep);
    } else if (m_oldPoint.isNull()) {
        m_oldPoint = viewPoint;
    } else {
        panTo(viewPoint);
    }
    m_isMoved = false;
}

bool SpacePanZoom::move(Qt::KeyboardModifiers modifiers)
{
    const int state = zoomCursorState(modifiers);
    if (state == m_state)
        return false;
    m_state = state;
    // States 0 and 1 both load the zoom-in image; only state 2 loads the zoom-out one.
    PTCursor::sharedCursor().setCursorWithImage(
        Resources::image(state == 2 ? QStringLiteral("zoom_out01.png") : QStringLiteral("zoom_in01.png")));
    return true;
}

void SpacePanZoom::leave()
{
    PTCursor::sharedCursor().resetCursor();
    // Back to 0, so a later move with no zoom key leaves the arrow.
    m_state = 0;
}
