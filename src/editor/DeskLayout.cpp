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

}  // namespace

double DeskLayout::fullScreenScale(const QSizeF& screen)
{
    return std::min(screen.width() / kPanelWidth, (screen.height() - kTopBand) / kPanelHeight);
}

QRectF DeskLayout::fullBorderFrame(const QSizeF& screen)
{
    const double s = fullScreenScale(screen);
    return {(screen.width() - kPanelWidth * s) * 0.5, screen.height() - kPanelHeight * s - kPanelTopGap + kPanelLift * s,
            kPanelWidth * s, kPanelHeight * s};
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
        const PageSliderTrack track = PageSlider::track(true, fullBorderFrame(area), area);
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
    const double s = fullScreenScale(screen);
    const QRectF border = fullBorderFrame(screen);
    const double playerTop = border.y() + (kPlayerInPanel.y() + kPlayerInPanel.height()) * s;
    return {border.x(), playerTop - kNavigatorItemHeight * s, kFullSideItemWidth, kNavigatorItemHeight * s};
}

bool DeskLayout::fullSideItemsUnderSideTabs(const QSizeF& screen)
{
    return fullBorderFrame(screen).x() < kFullSideItemWidth;
}

QRectF DeskLayout::fullFilesItemFrame(const QSizeF& screen)
{
    const double s = fullScreenScale(screen);
    const QRectF navigator = fullNavigatorItemFrame(screen);
    return {navigator.x(), navigator.y() - (kSideItemGap + kFilesItemHeight) * s, kFullSideItemWidth,
            kFilesItemHeight * s};
}

DeskLayout::FullMargins DeskLayout::fullMargins(const QSizeF& view)
{
    const QRectF border = fullBorderFrame(view);
    const QRectF player = fullPlayerArea(fullScreenScale(view)).translated(border.topLeft());
    // The board's own tabs stand along its left edge unless the side windows' tabs stand in for them.
    const double left = fullSideItemsUnderSideTabs(view) ? border.x() : border.x() + kFullSideItemWidth;
    const double right = border.x() + border.width();
    return {left,
            std::max(left, SideWindowLayout::kTabWidth),
            player.x(),
            player.x() + player.width(),
            std::min(right, view.width() - SideWindowLayout::kTabWidth),
            right};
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
    const QRectF border = fullBorderFrame(screen);
    const PageSliderTrack track = PageSlider::track(true, border, screen);
    const double playerTop = border.y() + (kPlayerInPanel.y() + kPlayerInPanel.height()) * fullScreenScale(screen);
    const double left = track.x0 + track.length;
    const double top = border.y() + border.height();
    // Centred in the margin above the page; where the margin is lower than the roller (small screens), it keeps
    // clear of the page and the strip's page count under it and reaches over the panel's edge instead.
    const double y = std::max((playerTop + top - roller.height()) / 2, playerTop);
    return {(left + border.x() + border.width() - roller.width()) / 2, y, roller.width(), roller.height()};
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
