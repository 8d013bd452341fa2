/*
 * Computes the main window's zoom limits and its client rectangle from the design size. zoomLimits
 * finds the largest degree whose scaled design fits the screen less the frame margins, and frame
 * centres the framed window for one degree.
 */
#include "app/MainWindowGeometry.h"

#include <algorithm>
#include <cmath>

MainWindowGeometry::ZoomLimits MainWindowGeometry::zoomLimits(const QSize& screen, const QMargins& margins)
{
    const QSize client = screen.shrunkBy(margins);
    const double c = std::min(double(client.width()) / kDesignSize.width(),
                              double(client.height()) / kDesignSize.height());
    const auto largest = static_cast<float>(c);
    // Below 1 both limits are that fitting degree; otherwise the range is 1 to it, e.g. a client
    // twice the design size gives 1 to 2.
    return {c < 1.0 ? largest : 1.0f, largest};
}

QRect MainWindowGeometry::frame(const QRect& screen, double zoom, const QSize& minimum, const QMargins& margins)
{
    const QSize size = QSize(static_cast<int>(std::lround(kDesignSize.width() * zoom)),
                             static_cast<int>(std::lround(kDesignSize.height() * zoom)))
                           .expandedTo(minimum);
    const QSize framed = size.grownBy(margins);
    // The framed window is centred, but pinned to the screen's top-left when larger, and the
    // client is offset by the frame's left and top margins.
    const QPoint origin(screen.x() + std::max(0, (screen.width() - framed.width()) / 2) + margins.left(),
                        screen.y() + std::max(0, (screen.height() - framed.height()) / 2) + margins.top());
    return {origin, size};
}
