#include "canvas/PressHold.h"

#include <QEvent>
#include <QPointerEvent>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace {

// The holds with a press held now. Only they have anything to end, and a library's thousands of cards each have a
// hold: the program's every change ends the presses in its area, which then costs the presses held, not the holds.
QList<QPointer<PressHold>>& heldHolds()
{
    static QList<QPointer<PressHold>> holds;
    return holds;
}

}  // namespace

PressHold::PressHold(QWidget* widget, Ending ending, Qt::MouseButton button)
    : PressHold(widget, widget, std::move(ending), button)
{
}

PressHold::PressHold(QObject* owner, QWidget* widget, Ending ending)
    : PressHold(owner, widget, std::move(ending), Qt::LeftButton)
{
    if (widget && owner != widget)
        connect(widget, &QObject::destroyed, this, &QObject::deleteLater);
}

PressHold::PressHold(QObject* owner, QWidget* widget, Ending ending, Qt::MouseButton button)
    : QObject(owner)
    , m_widget(widget)
    , m_ending(std::move(ending))
    , m_button(button)
{
    if (widget)
        widget->installEventFilter(this);
}

void PressHold::takeAll()
{
    // An ending may end others, or make new holds: each is looked at once, as it is then.
    const QList<QPointer<PressHold>> holds = heldHolds();
    for (const QPointer<PressHold>& hold : holds) {
        if (hold)
            hold->take();
    }
}

void PressHold::takeWithin(const QWidget* area)
{
    if (!area)
        return;
    const QList<QPointer<PressHold>> holds = heldHolds();
    for (const QPointer<PressHold>& hold : holds) {
        if (!hold || hold->m_button == Qt::NoButton)
            continue;
        const QWidget* pressed = hold->m_widget;
        if (pressed && (pressed == area || area->isAncestorOf(pressed)))
            hold->take();
    }
}

void PressHold::hold()
{
    setState(State::Held);
    ++m_presses;
}

void PressHold::letGo()
{
    setState(State::Idle);
}

void PressHold::setState(State state)
{
    if ((state == State::Held) != (m_state == State::Held)) {
        QList<QPointer<PressHold>>& held = heldHolds();
        // A hold destroyed while held leaves an empty pointer, cleared here.
        held.removeIf([this](const QPointer<PressHold>& hold) { return !hold || hold == this; });
        if (state == State::Held)
            held.append(this);
    }
    m_state = state;
    // While a press is held its window is watched too: a window minimised or turned full screen moves or hides
    // what the press acts on. A window that is the widget itself is watched already.
    QWidget* window = state == State::Held && m_widget && m_button != Qt::NoButton ? m_widget->window() : nullptr;
    if (window == m_widget)
        window = nullptr;
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (window)
        window->installEventFilter(this);
}

void PressHold::take()
{
    // A press on a widget that is gone ended with it.
    if (m_state != State::Held || !m_widget)
        return;
    // A hold without a button has no release to wait for.
    setState(m_button == Qt::NoButton ? State::Idle : State::Taken);
    if (m_ending)
        m_ending();
}

bool PressHold::placeChanged(const QEvent* event, const QWidget* window)
{
    const Qt::WindowStates before = static_cast<const QWindowStateChangeEvent*>(event)->oldState();
    return ((before ^ window->windowState()) & ~Qt::WindowActive) != Qt::WindowNoState;
}

bool PressHold::pointerEvent(QEvent* event)
{
    if (m_button == Qt::NoButton)
        return false;
    const auto* pointer = static_cast<const QSinglePointEvent*>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TabletPress: {
        if (pointer->button() != m_button)
            return false;
        const bool tablet = event->type() == QEvent::TabletPress;
        if (m_state == State::Held) {
            // The mouse press Qt makes of a tablet's press that the control did not take is that press again.
            if (tablet != m_tabletPress)
                return false;
            // A second press of the same pointer: the release of the one held went to another window.
            take();
        }
        m_tabletPress = tablet;
        hold();
        return false;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::TabletRelease: {
        if (pointer->button() != m_button)
            return false;
        const State was = m_state;
        setState(State::Idle);
        return was == State::Taken;
    }
    default:
        if (m_state == State::Idle)
            return false;
        if (pointer->buttons() & m_button)
            return m_state == State::Taken;
        if (m_state == State::Held) {
            // A pen near the tablet while the mouse holds the press, or the mouse moved while the pen does,
            // says nothing of the press.
            if ((event->type() == QEvent::TabletMove) != m_tabletPress)
                return false;
            // The button is up and its release never came here: the window system gave it to another window
            // (one that took the pointer, or any window once this one was minimised).
            take();
        }
        setState(State::Idle);
        return false;
    }
}

bool PressHold::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_widget) {
        if (watched == m_window && event->type() == QEvent::WindowStateChange && placeChanged(event, m_window))
            take();
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
        return pointerEvent(event);
    case QEvent::WindowBlocked:
        take();
        return false;
    case QEvent::WindowStateChange:
        if (m_button != Qt::NoButton && placeChanged(event, m_widget))
            take();
        return false;
    case QEvent::Hide:
        // A widget that only changes its parent is hidden and shown again within the same step. A minimised
        // window's widgets stay visible.
        if (m_state == State::Held) {
            QMetaObject::invokeMethod(
                this,
                [this, press = m_presses] {
                    if (press == m_presses && m_widget
                        && (!m_widget->isVisible() || m_widget->window()->isMinimized()))
                        take();
                },
                Qt::QueuedConnection);
        }
        return false;
    case QEvent::EnabledChange:
        if (!m_widget->isEnabled())
            take();
        return false;
    default:
        return false;
    }
}
