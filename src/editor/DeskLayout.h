#pragma once

#include <QList>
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
// The title bar as designed.
inline constexpr QSizeF kTitleBarSize(900, 35);
// The page slider's knob, which stands on the slider's track.
inline constexpr QSizeF kPageKnobSize(20, 22);
// The title bar of a given size: centred 35 below the screen's top in full screen, where a small screen
// shortens it to the page slider's length and lifts it clear of the slider's knob; near the desk's top-left
// corner (`area` the desk) on the desk, where a desk too narrow for it shortens it to end short of its right
// edge.
QRectF titleBarFrame(bool fullScreen, const QSizeF& area, const QSizeF& titleBar);

// The band across the windowed desk (`desk`) that the columns beside the paper stand in: level with the paper
// and as high as it; where the paper is lower than the columns' `needed` height (a narrow window), the band
// keeps that height from the paper's top down, rising where the desk's foot would cut it, never above the page
// slider.
QRectF deskColumnsBand(const QSizeF& desk, const QRectF& paper, double needed);
// The lowest desk whose columns, `needed` high, stand whole between the page slider and the desk's foot, and
// whose title bar stands whole above the slider's knob.
double minimumDeskHeight(double needed);

// How far in from the desk's left and right edges the side windows standing over it reach: the strips of the
// desk that the window keeps its controls and pop-ups out of. `desk` and `windows` are y-up in one screen; a
// window reaches in from the side its centre lies on, and only where it stands level with the desk.
struct SideRoom {
    double left = 0;
    double right = 0;
    friend bool operator==(const SideRoom&, const SideRoom&) = default;
};
SideRoom sideWindowsRoom(const QRectF& desk, const QList<QRectF>& windows);

// The full-screen layer's handle of the frame strip: a band `height` high along the screen's bottom edge,
// where the strip comes up, as wide as the strip (200 short of the screen's width on screens under 950 high).
QRectF fullPicItemFrame(const QSizeF& screen, double height);
// The tabs of the navigator and of the project strip, standing up along the panel's left edge from the
// top of the player area, the navigator's first; each is kFullSideItemWidth wide, as wide as the side windows'
// own tabs at the screen's edge.
inline constexpr double kFullSideItemWidth = 25;
// Whether the panel's tabs lie under the side windows' own tabs: on a screen the panel fills from its left edge.
bool fullSideItemsUnderSideTabs(const QSizeF& screen);
QRectF fullNavigatorItemFrame(const QSizeF& screen);
QRectF fullFilesItemFrame(const QSizeF& screen);
// The full-screen board's two margins beside the page, as x in the view: each from what stands at its outer
// side to the page. The edge is the board's own (its tabs along its left edge where they show); the clear
// line lies also clear of the tucked-away side windows' tabs, where the view reaches the screen's edges.
struct FullMargins {
    double leftEdge = 0;
    double leftClear = 0;
    double pageLeft = 0;
    double pageRight = 0;
    double rightClear = 0;
    double rightEdge = 0;
};
FullMargins fullMargins(const QSizeF& view);
// The x of a column `width` wide in the board's left or right margin: centred between the page and the clear
// line; where that is narrower than the column (a view the side windows have narrowed, so that their tabs
// stand outside it), centred between the page and the edge; never over the page.
double leftColumnX(const FullMargins& margins, double width);
double rightColumnX(const FullMargins& margins, double width);
// The full-screen page roller of a given size: in the panel's top margin, centred between the page
// slider's end and the panel's right edge, beside the page's top corner.
QRectF fullRollerFrame(const QSizeF& screen, const QSizeF& roller);

}  // namespace DeskLayout
