#include "panels/SideWindowLayout.h"

namespace {

constexpr double kLayerWidth = 212;
constexpr double kLayerHeight = 217;
constexpr double kLayerTab = 25;
constexpr double kLayerTopOnDesk = 207;
constexpr double kLayerTopInFullScreen = 525;
constexpr double kNavigatorWidth = 243;
constexpr double kNavigatorHeight = 182;
constexpr double kTuckedAway = 218;
constexpr double kNavigatorTop = 25;
constexpr double kProjectStripMaximumHeight = 423;
constexpr double kTallScreen = 950;
constexpr double kPaletteCorner = 200;
constexpr double kFullScreenStripSink = 5;

}  // namespace

QRectF SideWindowLayout::layerPanelFrame(const QSizeF& screen, bool shown, bool fullScreen)
{
    const double top = fullScreen ? kLayerTopInFullScreen : kLayerTopOnDesk;
    return {screen.width() - (shown ? kLayerWidth : kLayerTab), screen.height() - top - kLayerHeight, kLayerWidth,
            kLayerHeight};
}

QRectF SideWindowLayout::navigatorFrame(const QSizeF& screen, bool shown)
{
    return {shown ? 0.0 : -kTuckedAway, screen.height() - kNavigatorHeight - kNavigatorTop, kNavigatorWidth,
            kNavigatorHeight};
}

QRectF SideWindowLayout::projectStripFrame(const QSizeF& screen, bool shown)
{
    const double top = screen.height() - kNavigatorTop - kNavigatorHeight;
    const double height =
        top - kFrameStripHeight < kProjectStripMaximumHeight ? top - kFrameStripHeight : kProjectStripMaximumHeight;
    return {shown ? 0.0 : -kTuckedAway, top - height, kNavigatorWidth, height};
}

QRectF SideWindowLayout::frameStripFrame(const QSizeF& area, bool fullScreen)
{
    if (!fullScreen)
        return {0, 0, area.width(), kFrameStripHeight};
    const double width = area.height() < kTallScreen ? area.width() - kPaletteCorner : area.width();
    return {0, -kFullScreenStripSink, width, kFrameStripHeight};
}
