#pragma once

#include <QRect>
#include <QRectF>

class QWidget;

// The band across the top of a window that holds its title and its menu bar, where the side windows must
// not stand: they would cover the menus.
namespace WindowTopBand {

// In global coordinates: from the top of the window's frame (the window manager's title) to the bottom of its
// menu bar, or to the top of its client area when it has no menu bar.
QRect onScreen(const QWidget* window);
// The band inside `screen` (global coordinates), y-up from the screen's bottom-left as the side windows'
// places are; empty when the window has no band on that screen.
QRectF inScreen(const QWidget* window, const QRect& screen);

}  // namespace WindowTopBand
