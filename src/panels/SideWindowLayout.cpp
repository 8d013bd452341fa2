#include "panels/SideWindowLayout.h"

namespace {

constexpr double kLayerWidth = 212;
constexpr double kLayerHeight = 217;
constexpr double kLayerTab = 25;
constexpr double kLayerTopOnDesk = 207;
constexpr double kLayerTopInFullScreen = 525;
constexpr double kNavigatorWidth = 243;
constexpr double kNavigatorHeight = 182;
constexpr double kNavigatorTuckedAway = 218;
constexpr double kNavigatorTop = 25;

}  // namespace

QRectF SideWindowLayout::layerPanelFrame(const QSizeF& screen, bool shown, bool fullScreen)
{
    const double top = fullScreen ? kLayerTopInFullScreen : kLayerTopOnDesk;
    return {screen.width() - (shown ? kLayerWidth : kLayerTab), screen.height() - top - kLayerHeight, kLayerWidth,
            kLayerHeight};
}

QRectF SideWindowLayout::navigatorFrame(const QSizeF& screen, bool shown)
{
    return {shown ? 0.0 : -kNavigatorTuckedAway, screen.height() - kNavigatorHeight - kNavigatorTop, kNavigatorWidth,
            kNavigatorHeight};
}
