/*
 * Measures a window's title-and-menu band in global coordinates, then clips it to one screen and
 * gives it in that screen's own coordinates.
 */
#include "panels/WindowTopBand.h"

#include "platform/SpecGeometry.h"

#include <QMainWindow>

QRect WindowTopBand::onScreen(const QWidget* window)
{
    if (!window)
        return {};
    const QRect frame = window->frameGeometry();
    // Without a visible menu bar the band stops at the client area's top, covering only the
    // frame's title.
    int bottom = window->geometry().top();
    if (const auto* main = qobject_cast<const QMainWindow*>(window)) {
        if (const QWidget* menu = main->menuWidget(); menu && menu->isVisibleTo(main))
            bottom = menu->mapToGlobal(QPoint(0, menu->height())).y();
    }
    return {frame.left(), frame.top(), frame.width(), bottom - frame.top()};
}

QRectF WindowTopBand::inScreen(const QWidget* window, const QRect& screen)
{
    const QRect band = onScreen(window).intersected(screen);
    if (band.isEmpty())
        return {};
    return SpecGeometry::fromQt(QRectF(band.translated(-screen.topLeft())), screen.height());
}
