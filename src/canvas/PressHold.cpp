#include "canvas/PressHold.h"

#include <QEvent>
#include <QPointerEvent>
#include <QWidget>

#include <utility>

namespace {

QList<QPointer<PressHold>>& allHolds()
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
    QList<QPointer<PressHold>>& holds = allHolds();
    holds.removeAll(nullptr);
    holds.append(this);
}

void PressHold::takeAll()
{
    // An ending may end others, or make new holds: each is looked at once, as it is then.
    const QList<QPointer<PressHold>> holds = allHolds();
    for (const QPointer<PressHold>& hold : holds) {
        if (hold)
            hold->take();
    }
}

void PressHold::hold()
{
    m_state = State::Held;
    ++m_presses;
}

void PressHold::letGo()
{
    m_state = State::Idle;
}

void PressHold::take()
{
    // A press on a widget that is gone ended with it.
    if (m_state != State::Held || !m_widget)
        return;
    // A hold without a button has no release to wait for.
    m_state = m_button == Qt::NoButton ? State::Idle : State::Taken;
    if (m_ending)
        m_ending();
}

bool PressHold::pointerEvent(QEvent* event)
{
    if (m_button == Qt::NoButton)
        return false;
    const auto* pointer = static_cast<const QSinglePointEvent*>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TabletPress:
        if (pointer->button() == m_button)
            hold();
        return false;
    case QEvent::MouseButtonRelease:
    case QEvent::TabletRelease:
        if (pointer->button() != m_button)
            return false;
        return std::exchange(m_state, State::Idle) == State::Taken;
    default: {
        if (m_state != State::Taken)
            return false;
        const bool down = pointer->buttons() & m_button;
        if (!down)
            m_state = State::Idle;
        return down;
    }
    }
}

bool PressHold::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_widget)
        return false;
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
    case QEvent::Hide:
        // A widget that only changes its parent is hidden and shown again within the same step.
        if (m_state == State::Held) {
            QMetaObject::invokeMethod(
                this,
                [this, press = m_presses] {
                    if (press == m_presses && m_widget && !m_widget->isVisible())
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
