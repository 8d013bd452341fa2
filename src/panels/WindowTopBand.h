#pragma once

#include <QRect>

class QWidget;

// The band across the top of a window that holds its title and its menu bar, where the side windows must
// not stand: they would cover the menus.
namespace WindowTopBand {

// In global coordinates: from the top of the window's frame (the window manager's title) to the bottom of its
// menu bar, or to the top of its client area when it has no menu bar.
QRect onScreen(const QWidget* window);
// How far below the top of `screen` (global coordinates) the navigator stands beside `window`.
double leftColumnTop(const QWidget* window, const QRect& screen);

}  // namespace WindowTopBand
