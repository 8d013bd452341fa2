#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>

// Where the desk puts its floating panels on a screen, y-up inside the screen (origin at its
// bottom-left). Tucked away, a panel stays on screen by its tab only. Wherever the editor's window stands,
// no panel covers the band across its top that holds its title and its menu bar (`band`, y-up in the same
// screen; empty when the window is not on it): a panel whose place reaches into the band stands under it or
// over it instead.
namespace SideWindowLayout {

// The frame strip's height, in both layouts.
constexpr double kFrameStripHeight = 252;
// What a tucked-away side window leaves on the screen: its tab, this wide.
constexpr double kTabWidth = 25;
// How far below the screen's top the navigator stands, the project strip under it, where nothing of the
// editor's window is in their way.
constexpr double kLeftColumnTop = 25;
// The project strip keeps its buttons and one project in view at least, where the band leaves it the choice.
constexpr double kProjectStripLeastHeight = 150;

// The navigator over the project strip along the screen's left edge: the navigator's top, below the screen's
// top, and the lowest y the strip may reach down to (it leaves the frame strip's room along the bottom unless
// the band leaves it too little height).
struct LeftColumn {
    double top = kLeftColumnTop;
    double floor = kFrameStripHeight;
    friend bool operator==(const LeftColumn&, const LeftColumn&) = default;
};

// The layer panel, 212 x 217 at the right edge, its top 207 below the screen's top on the desk (525 in
// full screen, or its foot on the screen's bottom where the screen is lower than that); tucked away only its
// left 25 show.
QRectF layerPanelFrame(const QSizeF& screen, bool shown, bool fullScreen, const QRectF& band = {});
// The navigator, 243 x 182 at the left edge, its top `column.top` below the screen's top; tucked away only
// its right 25 show.
QRectF navigatorFrame(const QSizeF& screen, bool shown, const LeftColumn& column = {});
// The project strip, 243 wide at the left edge under the navigator and at most 423 high, down to the column's
// floor at the lowest. Tucked away only its right 25 show.
QRectF projectStripFrame(const QSizeF& screen, bool shown, const LeftColumn& column = {});
// The left column clear of the band: at its place when the band is clear of it, else with the strip ending
// over the band where the navigator stands whole over it, else under the band.
LeftColumn leftColumn(const QSizeF& screen, const QRectF& band);
// The frame strip along the bottom, in screen coordinates of the primary screen: in full screen (`area` the
// screen) it sinks 5 below the edge and leaves the tool palette's corner free on screens under 950 high; on
// the desk (`area` the desk window's saved size) it is as wide as the window, and stands on the band where
// the window is so low that the band reaches into its place.
QRectF frameStripFrame(const QSizeF& area, bool fullScreen, const QRectF& band = {});
// Where the frame manager opens beside the desk's window: at `opening` (its own size, centred along the bottom
// of the screen, 25 above its edge) where that lies clear of every place in `sideWindows` (where the side
// windows stand when brought out, their tabs inside them); else on the screen's bottom edge at the frame
// strip's height, which the side windows leave free, so that neither covers the other whichever comes out.
QRectF frameManagerFrame(const QRectF& opening, const QList<QRectF>& sideWindows);

}  // namespace SideWindowLayout
