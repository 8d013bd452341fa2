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

// The full-screen layer's handle of the frame strip: a band `height` high along the screen's bottom edge,
// where the strip comes up, as wide as the strip (200 short of the screen's width on screens under 950 high).
QRectF fullPicItemFrame(const QSizeF& screen, double height);
// The tabs of the navigator and of the project strip, standing up along the panel's left edge from the
// top of the player area, the navigator's first; each is kFullSideItemWidth wide.
inline constexpr double kFullSideItemWidth = 25;
QRectF fullNavigatorItemFrame(const QSizeF& screen);
QRectF fullFilesItemFrame(const QSizeF& screen);
// The full-screen page roller of a given size: in the panel's top margin, centred between the page
// slider's end and the panel's right edge, beside the page's top corner.
QRectF fullRollerFrame(const QSizeF& screen, const QSizeF& roller);

}  // namespace DeskLayout
