#include "editor/DeskInputMonitor.h"

#include "panels/WindowWidget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

DeskInputMonitor::DeskInputMonitor(QWidget* deskView, KeyHandler keyHandler, WheelHandler wheelHandler,
                                   QObject* parent)
    : QObject(parent)
    , m_deskView(deskView)
    , m_keyHandler(std::move(keyHandler))
    , m_wheelHandler(std::move(wheelHandler))
{
    // One filter on the application sees both: the desk's view hears the wheel turns its children pass on.
    qApp->installEventFilter(this);
}

DeskInputMonitor::~DeskInputMonitor()
{
    qApp->removeEventFilter(this);
}

bool DeskInputMonitor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && watched == m_deskView) {
        m_wheelHandler(static_cast<QWheelEvent*>(event));
        return true;
    }
    // A key press reaches its window first and is then handed down to the focus widget and up its parents:
    // asked at the window, the handler hears it once.
    if (event->type() != QEvent::KeyPress)
        return false;
    if (!qobject_cast<QWindow*>(watched))
        return false;
    return m_keyHandler(static_cast<QKeyEvent*>(event), windowOf(watched));
}

QWidget* DeskInputMonitor::windowOf(QObject* receiver)
{
    if (auto* widget = qobject_cast<QWidget*>(receiver))
        return widget->window();
    return WindowWidget::of(qobject_cast<QWindow*>(receiver));
}
