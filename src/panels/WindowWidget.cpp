/*
 * Finds a window's widget through its native id, then checks that widget really owns that window.
 */
#include "panels/WindowWidget.h"

#include <QWidget>
#include <QWindow>

QWidget* WindowWidget::of(const QWindow* window)
{
    if (!window || !window->handle())
        return nullptr;
    QWidget* widget = QWidget::find(window->winId());
    return widget && widget->windowHandle() == window ? widget : nullptr;
}
