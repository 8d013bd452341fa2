#include "editor/DeskLayout.h"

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
    if (fullScreen)
        return {(area.width() - titleBar.width()) * 0.5, area.height() - titleBar.height() - kTitleBelowTop,
                titleBar.width(), titleBar.height()};
    return {kTitleX * area.width() / kDesignSize.width(), area.height() - kTitleTop * area.height() / kDesignSize.height(),
            titleBar.width(), titleBar.height()};
}
