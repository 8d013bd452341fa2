#include "panels/SideWindowLayout.h"

#include <algorithm>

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

double top(const QRectF& yUp)
{
    return yUp.y() + yUp.height();
}

// The y of `place` moved the least it must to keep clear of `band`: under it where it fits on the screen, else
// over it.
double clearOf(const QRectF& place, const QRectF& band, double screenHeight)
{
    if (!band.intersects(place))
        return place.y();
    if (band.y() - place.height() >= 0)
        return band.y() - place.height();
    if (top(band) + place.height() <= screenHeight)
        return top(band);
    return place.y();
}

}  // namespace

QRectF SideWindowLayout::layerPanelFrame(const QSizeF& screen, bool shown, bool fullScreen, const QRectF& band)
{
    const double below = fullScreen ? kLayerTopInFullScreen : kLayerTopOnDesk;
    // Kept clear of the band at the whole width it takes when shown, so that it slides in and out at one height.
    // Whole on a screen too low for the panel that far down.
    const QRectF place(screen.width() - kLayerWidth, std::max(0.0, screen.height() - below - kLayerHeight), kLayerWidth,
                       kLayerHeight);
    return {screen.width() - (shown ? kLayerWidth : kTabWidth), clearOf(place, band, screen.height()), kLayerWidth,
            kLayerHeight};
}

QRectF SideWindowLayout::navigatorFrame(const QSizeF& screen, bool shown, const LeftColumn& column)
{
    return {shown ? 0.0 : -kTuckedAway, screen.height() - kNavigatorHeight - column.top, kNavigatorWidth,
            kNavigatorHeight};
}

QRectF SideWindowLayout::projectStripFrame(const QSizeF& screen, bool shown, const LeftColumn& column)
{
    const double stripTop = screen.height() - column.top - kNavigatorHeight;
    const double height = std::max(0.0, std::min(stripTop - column.floor, kProjectStripMaximumHeight));
    return {shown ? 0.0 : -kTuckedAway, stripTop - height, kNavigatorWidth, height};
}

SideWindowLayout::LeftColumn SideWindowLayout::leftColumn(const QSizeF& screen, const QRectF& band)
{
    // The whole width the column takes when shown, so that it slides in and out at one height.
    const LeftColumn home;
    if (!band.intersects(navigatorFrame(screen, true, home).united(projectStripFrame(screen, true, home))))
        return home;
    const auto stripHeight = [&](const LeftColumn& column) { return projectStripFrame(screen, true, column).height(); };
    // The navigator at its place, the strip ending over the band.
    const LeftColumn over{kLeftColumnTop, top(band)};
    const bool navigatorOver = top(band) <= navigatorFrame(screen, true, home).y();
    if (navigatorOver && stripHeight(over) >= kProjectStripLeastHeight)
        return over;
    // Both under the band, leaving the frame strip's room, or with the strip reaching down to the screen's foot.
    const double under = screen.height() - band.y();
    if (const LeftColumn roomy{under, kFrameStripHeight}; stripHeight(roomy) >= kProjectStripLeastHeight)
        return roomy;
    const LeftColumn low{under, 0};
    return !navigatorOver || stripHeight(low) >= stripHeight(over) ? low : over;
}

QRectF SideWindowLayout::frameStripFrame(const QSizeF& area, bool fullScreen, const QRectF& band)
{
    QRectF strip(0, 0, area.width(), kFrameStripHeight);
    if (fullScreen) {
        // The corner holds the layer panel too, which stands there on such a screen.
        const double corner = std::max(kPaletteCorner, kLayerWidth);
        const double width = area.height() < kTallScreen ? area.width() - corner : area.width();
        strip = QRectF(0, -kFullScreenStripSink, width, kFrameStripHeight);
    }
    if (band.intersects(strip))
        strip.moveTop(top(band));
    return strip;
}

QRectF SideWindowLayout::frameManagerFrame(const QRectF& opening, const QList<QRectF>& sideWindows)
{
    const bool covers = std::any_of(sideWindows.cbegin(), sideWindows.cend(),
                                    [&opening](const QRectF& window) { return window.intersects(opening); });
    return covers ? QRectF(opening.x(), 0, opening.width(), kFrameStripHeight) : opening;
}
