#include "editor/WindowHold.h"

#include <QApplication>

#include <utility>

void WindowHold::hold(QWidget* main)
{
    QWidgetList windows = QApplication::topLevelWidgets();
    windows.removeIf([main](const QWidget* window) { return !window->isVisible() && window != main; });
    if (main && !windows.contains(main))
        windows.append(main);
    for (QWidget* window : std::as_const(windows)) {
        if (window->isEnabled()) {
            window->setEnabled(false);
            m_windows.append(window);
        }
    }
}

void WindowHold::release()
{
    for (const QPointer<QWidget>& window : std::exchange(m_windows, {})) {
        if (window)
            window->setEnabled(true);
    }
}
