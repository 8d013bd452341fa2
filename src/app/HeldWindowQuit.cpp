/*
 * Watches every key press sent to a window object. When the press matches the Quit action's
 * shortcut and that window's widget is disabled, it triggers Quit and consumes the press.
 */
#include "app/HeldWindowQuit.h"

#include "panels/WindowWidget.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

HeldWindowQuit::HeldWindowQuit(QAction* quit, QObject* parent) : QObject(parent), m_quit(quit)
{
    // A key press reaches its window before the widgets in it, also while they take no input.
    qApp->installEventFilter(this);
}

HeldWindowQuit::~HeldWindowQuit()
{
    qApp->removeEventFilter(this);
}

bool HeldWindowQuit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWindowType() || !m_quit || m_quit->shortcut().isEmpty())
        return false;
    if (QKeySequence(static_cast<QKeyEvent*>(event)->keyCombination()) != m_quit->shortcut())
        return false;
    const QWidget* window = WindowWidget::of(static_cast<QWindow*>(watched));
    // An enabled window, or one with no widget, leaves the key to the action's own shortcut.
    if (!window || window->isEnabled())
        return false;
    m_quit->trigger();
    return true;
}
