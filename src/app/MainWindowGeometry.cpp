#include "app/MainWindowGeometry.h"

#include <algorithm>
#include <cmath>

MainWindowGeometry::ZoomLimits MainWindowGeometry::zoomLimits(const QSize& screen)
{
    const double c = std::min(double(screen.width()) / kDesignSize.width(),
                              double(screen.height()) / kDesignSize.height());
    const auto largest = static_cast<float>(c);
    return {c < 1.0 ? largest : 1.0f, largest};
}

QRect MainWindowGeometry::frame(const QRect& screen, double zoom, const QSize& minimum)
{
    const QSize size = QSize(static_cast<int>(std::lround(kDesignSize.width() * zoom)),
                             static_cast<int>(std::lround(kDesignSize.height() * zoom)))
                           .expandedTo(minimum);
    const QPoint origin(screen.x() + std::max(0, (screen.width() - size.width()) / 2),
                        screen.y() + std::max(0, (screen.height() - size.height()) / 2));
    return {origin, size};
}
