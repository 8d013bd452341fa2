#pragma once

#include <QRectF>
#include <QSizeF>

// Where the desk's parts stand, in the desk's y-up numbers: the desk is designed at 1280 x 750 and scales
// with its window; in full screen a panel designed at 1121 x 729 is scaled to the screen and centred under a
// 30-point band at the top.
namespace DeskLayout {

// The full-screen panel's scale on a screen: the panel fills the width or the height less 30.
double fullScreenScale(const QSizeF& screen);
// The full-screen panel (the border view) on a screen.
QRectF fullBorderFrame(const QSizeF& screen);
// The player area (the canvas's place) inside the full-screen panel, in the panel's coordinates.
QRectF fullPlayerArea(double scale);
// The title bar of a given size: centred 35 below the screen's top in full screen, near the desk's top-left
// corner (`area` the desk) on the desk.
QRectF titleBarFrame(bool fullScreen, const QSizeF& area, const QSizeF& titleBar);

}  // namespace DeskLayout
