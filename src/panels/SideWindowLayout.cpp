#include "panels/SideWindowLayout.h"

namespace {

constexpr double kLayerWidth = 212;
constexpr double kLayerHeight = 217;
constexpr double kLayerTopOnDesk = 207;
constexpr double kLayerTopInFullScreen = 525;
constexpr double kNavigatorWidth = 243;
constexpr double kNavigatorHeight = 182;
constexpr double kTuckedAway = kNavigatorWidth - SideWindowLayout::kTabWidth;
constexpr double kProjectStripMaximumHeight = 423;
constexpr double kTallScreen = 950;
constexpr double kPaletteCorner = 200;
constexpr double kFullScreenStripSink = 5;

}  // namespace

QRectF SideWindowLayout::layerPanelFrame(const QSizeF& screen, bool shown, bool fullScreen)
{
    const double top = fullScreen ? kLayerTopInFullScreen : kLayerTopOnDesk;
    return {screen.width() - (shown ? kLayerWidth : kTabWidth), screen.height() - top - kLayerHeight, kLayerWidth,
            kLayerHeight};
}

QRectF SideWindowLayout::navigatorFrame(const QSizeF& screen, bool shown, double top)
{
    return {shown ? 0.0 : -kTuckedAway, screen.height() - kNavigatorHeight - top, kNavigatorWidth, kNavigatorHeight};
}

QRectF SideWindowLayout::projectStripFrame(const QSizeF& screen, bool shown, double columnTop)
{
    const double top = screen.height() - columnTop - kNavigatorHeight;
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

double SideWindowLayout::leftColumnTop(const QSizeF& screen, const QRectF& band)
{
    // The whole width the navigator takes when shown, so that it slides in and out at one height.
    const QRectF place = navigatorFrame(screen, true);
    if (!band.intersects(place))
        return kLeftColumnTop;
    return screen.height() - band.y();
}
