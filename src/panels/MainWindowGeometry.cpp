/*
 * Pure rectangle arithmetic: the zoom range for a screen, the centred client rectangle at a zoom,
 * and a rectangle moved back onto the screen.
 */
#include "panels/MainWindowGeometry.h"

#include <algorithm>
#include <cmath>

MainWindowGeometry::ZoomLimits MainWindowGeometry::zoomLimits(const QSize& screen, const QMargins& margins)
{
    const QSize client = screen.shrunkBy(margins);
    // For 1920 x 1080 with no frame, c = min(1.5, 1.44) = 1.44, so the range is 1 to 1.44.
    const double c = std::min(double(client.width()) / kDesignSize.width(),
                              double(client.height()) / kDesignSize.height());
    const auto largest = static_cast<float>(c);
    return {c < 1.0 ? largest : 1.0f, largest};
}

QRect MainWindowGeometry::frame(const QRect& screen, double zoom, const QSize& minimum, const QMargins& margins)
{
    const QSize size = QSize(static_cast<int>(std::lround(kDesignSize.width() * zoom)),
                             static_cast<int>(std::lround(kDesignSize.height() * zoom)))
                           .expandedTo(minimum);
    const QSize framed = size.grownBy(margins);
    // A 1280 x 780 framed window on a 1920 x 1080 screen starts at (320, 150); a frame wider or
    // taller than the screen gets offset 0.
    const QPoint origin(screen.x() + std::max(0, (screen.width() - framed.width()) / 2) + margins.left(),
                        screen.y() + std::max(0, (screen.height() - framed.height()) / 2) + margins.top());
    return {origin, size};
}

QRect MainWindowGeometry::keptOnScreen(const QRect& client, const QRect& screen, const QMargins& margins)
{
    const QRect framed = client.marginsAdded(margins);
    // When the window is wider than the screen, the outer max keeps its left edge on it.
    const int x = std::max(screen.left(), std::min(framed.left(), screen.right() + 1 - framed.width()));
    const int y = std::max(screen.top(), std::min(framed.top(), screen.bottom() + 1 - framed.height()));
    return client.translated(x - framed.left(), y - framed.top());
}
