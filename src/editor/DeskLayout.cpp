#include "editor/DeskLayout.h"

#include "editor/PageSlider.h"
#include "panels/SideWindowLayout.h"

#include <algorithm>

namespace {

constexpr double kPanelWidth = 1121;
constexpr double kPanelHeight = 729;
constexpr double kTopBand = 30;
constexpr double kPanelTopGap = 33;
constexpr double kPanelLift = 6;
constexpr QRectF kPlayerInPanel(160, 65, 800, 600);
constexpr QSizeF kDesignSize(1280, 750);
constexpr double kTitleBelowTop = 35;
constexpr double kTitleX = 190;
constexpr double kTitleTop = 42;
// The wood kept right of a shortened title bar, and under the columns beside the paper.
constexpr double kDeskEdgeGap = 18;
// Between the page slider's knob and the columns under it.
constexpr double kColumnsBelowSlider = 8;
// The frame strip leaves the right 200 points free on screens lower than this.
constexpr double kTallScreen = 950;
constexpr double kNarrowStripShortfall = 200;
// The side tabs' heights and the gap between them, in panel points.
constexpr double kNavigatorItemHeight = 150;
constexpr double kFilesItemHeight = 150;
constexpr double kSideItemGap = 8;
// The least wood a column keeps on each side in the scaled panel's margins; a board of the view's width gives
// it kColumnGap.
constexpr double kLeastColumnGap = 4;
// The board reaching up over the title bar keeps this much of itself above it.
constexpr double kBoardOverTitle = 4;

double topOf(const QRectF& yUp)
{
    return yUp.y() + yUp.height();
}

// The board's margins beside the page, as FullMargins tells them.
DeskLayout::FullMargins marginsOf(const QSizeF& view, const QRectF& border, const QRectF& page)
{
    // The board's own tabs stand along its left edge unless the side windows' tabs stand in for them.
    const double tabs = DeskLayout::kFullSideItemWidth;
    const double left = border.x() < tabs ? border.x() : border.x() + tabs;
    const double right = border.x() + border.width();
    return {left,
            std::max(left, SideWindowLayout::kTabWidth),
            page.x(),
            page.x() + page.width(),
            std::min(right, view.width() - SideWindowLayout::kTabWidth),
            right};
}

// The board before it reaches up over the title bar: the scaled panel where its margins hold the columns, else
// a board as wide as the view whose page leaves them their room.
DeskLayout::FullBoard boardUnderTitle(const QSizeF& view)
{
    const double s = DeskLayout::fullScreenScale(view);
    const QRectF panel((view.width() - kPanelWidth * s) * 0.5,
                       view.height() - kPanelHeight * s - kPanelTopGap + kPanelLift * s, kPanelWidth * s,
                       kPanelHeight * s);
    const QRectF player = DeskLayout::fullPlayerArea(s).translated(panel.topLeft());
    const DeskLayout::FullMargins margins = marginsOf(view, panel, player);
    const double least = DeskLayout::kColumnWidth + 2 * kLeastColumnGap;
    if (margins.pageLeft - margins.leftClear >= least && margins.rightClear - margins.pageRight >= least)
        return {panel, player, s};
    const double h = (view.height() - kTopBand) / kPanelHeight;
    const QRectF border(0, view.height() - kPanelHeight * h - kPanelTopGap + kPanelLift * h, view.width(),
                        kPanelHeight * h);
    // The side tabs at the view's edges, and a column with its wood on each side of the page.
    const double side = SideWindowLayout::kTabWidth + DeskLayout::kColumnWidth + 2 * DeskLayout::kColumnGap;
    const double width = std::max(0.0, std::min(kPlayerInPanel.width() * h, view.width() - 2 * side));
    const double height = width * kPlayerInPanel.height() / kPlayerInPanel.width();
    const double pageTop = border.y() + (kPlayerInPanel.y() + kPlayerInPanel.height()) * h;
    return {border, QRectF((view.width() - width) / 2, pageTop - height, width, height), h};
}

}  // namespace

double DeskLayout::fullScreenScale(const QSizeF& screen)
{
    return std::min(screen.width() / kPanelWidth, (screen.height() - kTopBand) / kPanelHeight);
}

DeskLayout::FullBoard DeskLayout::fullBoard(const QSizeF& view)
{
    FullBoard board = boardUnderTitle(view);
    // Over the title bar, which keeps clear of the slider's knob: on a low board it stands above the board's top.
    const double title = topOf(titleBarFrame(true, view, kTitleBarSize)) + kBoardOverTitle;
    if (title > topOf(board.border))
        board.border.setHeight(std::min(title, view.height()) - board.border.y());
    return board;
}

QRectF DeskLayout::fullBorderFrame(const QSizeF& screen)
{
    return fullBoard(screen).border;
}

QRectF DeskLayout::fullPlayerArea(double scale)
{
    return {kPlayerInPanel.x() * scale, kPlayerInPanel.y() * scale, kPlayerInPanel.width() * scale,
            kPlayerInPanel.height() * scale};
}

QRectF DeskLayout::titleBarFrame(bool fullScreen, const QSizeF& area, const QSizeF& titleBar)
{
    if (fullScreen) {
        // No longer than the page slider under it, so that it keeps clear of the roller at the slider's end, and
        // above the slider's knob.
        const PageSliderTrack track = PageSlider::track(true, boardUnderTitle(area).page, area);
        const double width = std::min(titleBar.width(), track.length);
        const double y = std::max(area.height() - titleBar.height() - kTitleBelowTop, track.y + kPageKnobSize.height());
        return {(area.width() - width) * 0.5, y, width, titleBar.height()};
    }
    const double x = kTitleX * area.width() / kDesignSize.width();
    const double y =
        std::min(area.height() - kTitleTop * area.height() / kDesignSize.height(), area.height() - titleBar.height());
    return {x, y, std::min(titleBar.width(), area.width() - kDeskEdgeGap - x), titleBar.height()};
}

QRectF DeskLayout::deskColumnsBand(const QSizeF& desk, const QRectF& paper, double needed)
{
    if (paper.height() >= needed)
        return {0, paper.y(), desk.width(), paper.height()};
    const double paperTop = paper.y() + paper.height();
    const double ceiling = PageSlider::track(false, QRectF(), desk).y - kColumnsBelowSlider;
    const double top = std::min(ceiling, std::max(paperTop, kDeskEdgeGap + needed));
    return {0, top - needed, desk.width(), needed};
}

double DeskLayout::minimumDeskHeight(double needed)
{
    // The slider's track stands at a fixed share of the desk's height (PageSlider::track): the columns need
    // their height under it, the title bar its own over the slider's knob.
    const double trackShare = PageSlider::track(false, QRectF(), QSizeF(kDesignSize.width(), 1)).y;
    return std::max((needed + kColumnsBelowSlider + kDeskEdgeGap) / trackShare,
                    (kTitleBarSize.height() + kPageKnobSize.height()) / (1 - trackShare));
}

QRectF DeskLayout::fullPicItemFrame(const QSizeF& screen, double height)
{
    const double width = screen.height() < kTallScreen ? screen.width() - kNarrowStripShortfall : screen.width();
    return {0, 0, width, height};
}

QRectF DeskLayout::fullNavigatorItemFrame(const QSizeF& screen)
{
    const FullBoard board = fullBoard(screen);
    const double s = board.scale;
    return {board.border.x(), topOf(board.page) - kNavigatorItemHeight * s, kFullSideItemWidth,
            kNavigatorItemHeight * s};
}

bool DeskLayout::fullSideItemsUnderSideTabs(const QSizeF& screen)
{
    return fullBorderFrame(screen).x() < kFullSideItemWidth;
}

QRectF DeskLayout::fullFilesItemFrame(const QSizeF& screen)
{
    const double s = fullBoard(screen).scale;
    const QRectF navigator = fullNavigatorItemFrame(screen);
    return {navigator.x(), navigator.y() - (kSideItemGap + kFilesItemHeight) * s, kFullSideItemWidth,
            kFilesItemHeight * s};
}

DeskLayout::FullMargins DeskLayout::fullMargins(const QSizeF& view)
{
    const FullBoard board = fullBoard(view);
    return marginsOf(view, board.border, board.page);
}

double DeskLayout::leftColumnX(const FullMargins& margins, double width)
{
    for (const double outer : {margins.leftClear, margins.leftEdge}) {
        if (margins.pageLeft - outer >= width)
            return (outer + margins.pageLeft - width) / 2;
    }
    return margins.pageLeft - width;
}

double DeskLayout::rightColumnX(const FullMargins& margins, double width)
{
    for (const double outer : {margins.rightClear, margins.rightEdge}) {
        if (outer - margins.pageRight >= width)
            return (margins.pageRight + outer - width) / 2;
    }
    return margins.pageRight;
}

QRectF DeskLayout::fullRollerFrame(const QSizeF& screen, const QSizeF& roller)
{
    const FullBoard board = fullBoard(screen);
    const PageSliderTrack track = PageSlider::track(true, board.page, screen);
    const double playerTop = topOf(board.page);
    const double left = track.x0 + track.length;
    const double boardTop = topOf(board.border);
    // Centred in the margin above the page. Where the margin is lower than the roller (a small screen, or a view
    // the side windows have narrowed), it hangs from the board's top edge, since the board it stands on would cut
    // off whatever reached over, and reaches down beside the page, where the strip gives way (fullStripFrame).
    const double y =
        std::min(std::max((playerTop + boardTop - roller.height()) / 2, playerTop), boardTop - roller.height());
    return {(left + board.border.x() + board.border.width() - roller.width()) / 2, y, roller.width(), roller.height()};
}

QRectF DeskLayout::fullStripFrame(const QRectF& page, double x, double width, const QRectF& roller, double foot)
{
    double columnTop = topOf(page);
    if (roller.x() < x + width && roller.x() + roller.width() > x)
        columnTop = std::min(columnTop, roller.y());
    return {x, foot, width, columnTop - foot};
}

DeskLayout::SideRoom DeskLayout::sideWindowsRoom(const QRectF& desk, const QList<QRectF>& windows)
{
    SideRoom room;
    for (const QRectF& window : windows) {
        // Level with the desk, and over it.
        if (window.y() >= desk.y() + desk.height() || window.y() + window.height() <= desk.y()
            || window.x() >= desk.x() + desk.width() || window.x() + window.width() <= desk.x())
            continue;
        if (window.center().x() < desk.center().x())
            room.left = std::max(room.left, std::min(desk.width(), window.x() + window.width() - desk.x()));
        else
            room.right = std::max(room.right, std::min(desk.width(), desk.x() + desk.width() - window.x()));
    }
    return room;
}
