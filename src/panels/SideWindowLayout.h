#pragma once

#include <QRectF>
#include <QSizeF>

// Where the desk puts its floating panels on a screen, y-up inside the screen (origin at its
// bottom-left). Tucked away, a panel stays on screen by its tab only.
namespace SideWindowLayout {

// The frame strip's height, in both layouts.
constexpr double kFrameStripHeight = 252;
// What a tucked-away side window leaves on the screen: its tab, this wide.
constexpr double kTabWidth = 25;
// How far below the screen's top the navigator stands, the project strip under it, where nothing of the
// editor's window is in their way.
constexpr double kLeftColumnTop = 25;

// The layer panel, 212 x 217 at the right edge, its top 207 below the screen's top on the desk (525 in
// full screen); tucked away only its left 25 show.
QRectF layerPanelFrame(const QSizeF& screen, bool shown, bool fullScreen);
// The navigator, 243 x 182 at the left edge, its top `top` below the screen's top; tucked away only its
// right 25 show.
QRectF navigatorFrame(const QSizeF& screen, bool shown, double top = kLeftColumnTop);
// The project strip, 243 wide at the left edge below the navigator's place and at most 423 high; on a short
// screen it leaves room for the frame strip along the bottom. Tucked away only its right 25 show.
QRectF projectStripFrame(const QSizeF& screen, bool shown, double top = kLeftColumnTop);
// Where the navigator's top stands below the screen's top: kLeftColumnTop, or lower, under the editor
// window's title and menu bar (`band`, y-up in the screen), where that band reaches into the navigator's
// place, so that neither the navigator nor its tab ever covers a menu.
double leftColumnTop(const QSizeF& screen, const QRectF& band);
// The frame strip along the bottom, in screen coordinates of the primary screen: in full screen (`area` the
// screen) it sinks 5 below the edge and leaves the tool palette's corner free on screens under 950 high; on
// the desk (`area` the desk window's saved size) it is as wide as the window.
QRectF frameStripFrame(const QSizeF& area, bool fullScreen);

}  // namespace SideWindowLayout
