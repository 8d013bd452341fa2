#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>

// Where the desk's parts stand, in the desk's y-up numbers: the desk is designed at 1280 x 750 and scales
// with its window; in full screen a panel designed at 1121 x 729 is scaled to the screen and centred under a
// 30-point band at the top, or, on a view too narrow for its columns, widened to the view (fullBoard).
namespace DeskLayout {

// The columns beside the paper (the strip, the tool column), in both modes, and the wood between them.
inline constexpr double kColumnWidth = 120;
inline constexpr double kColumnGap = 8;
// The narrowest paper the desk keeps in both modes, whatever side windows are out: a quarter of the drawing's
// width.
inline constexpr int kLeastPaperWidth = 320;

// The full-screen panel's scale on a screen: the panel fills the width or the height less 30.
double fullScreenScale(const QSizeF& screen);
// The full-screen board and the page (the player area, the canvas's place) on it, y-up in the view: the
// desk's view, which the side windows narrow. Where the panel, scaled to the view (fullScreenScale) and
// centred under the band at the top, holds a column in each of its margins beside the page, that is the
// board. A view too narrow for that (a small screen, or side windows out) gets a board as wide as itself and
// as high as the view's height allows: the page keeps the panel's top margin and gives up its width to the
// columns beside it. The board reaches up over the title bar wherever the title bar stands above it.
struct FullBoard {
    QRectF border;
    QRectF page;
    // The board's design scale: its height, the page's margin above it, the board's tabs.
    double scale = 1;
};
FullBoard fullBoard(const QSizeF& view);
// The full-screen board (the border view) on a screen: fullBoard's.
QRectF fullBorderFrame(const QSizeF& screen);
// The player area of the panel as designed, at a scale, in the panel's coordinates.
QRectF fullPlayerArea(double scale);
// The title bar as designed.
inline constexpr QSizeF kTitleBarSize(900, 35);
// The page slider's knob, which stands on the slider's track.
inline constexpr QSizeF kPageKnobSize(20, 22);
// The title bar of a given size: centred 35 below the screen's top in full screen, where a small screen
// shortens it to the page slider's length and lifts it clear of the slider's knob (the board reaches up over
// it where that puts it above the board's top); near the desk's top-left corner (`area` the desk) on the desk,
// where a desk too narrow for it shortens it to end short of its right edge.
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
// The full-screen page roller of a given size, whole on the panel: in the panel's top margin, centred between
// the page slider's end and the panel's right edge, beside the page's top corner; where that margin is lower
// than the roller, from the panel's top edge down beside the page.
QRectF fullRollerFrame(const QSizeF& screen, const QSizeF& roller);
// The full-screen strip's column, `width` wide at `x` beside the page (`page`, y-up like the rest): from `foot`
// (the board's, clear of what stands along the screen's bottom) up to the page's top, or to the roller where
// the roller reaches down over the column.
QRectF fullStripFrame(const QRectF& page, double x, double width, const QRectF& roller, double foot);

}  // namespace DeskLayout
