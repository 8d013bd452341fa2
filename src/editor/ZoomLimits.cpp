/*
 * Clamps pans, zoom steps and proposed frames so that the canvas frame keeps covering the
 * viewport.
 */
#include "editor/ZoomLimits.h"

#include <algorithm>

QSizeF ZoomLimits::allowedMove(QSizeF delta, const QRectF& canvasFrame, QSizeF viewport)
{
    // A frame from x -50 to 850 in an 800-wide viewport allows dx from -50 to 50.
    const qreal dx = std::min(std::max(delta.width(), viewport.width() - canvasFrame.right()), -canvasFrame.x());
    const qreal dy = std::min(std::max(delta.height(), viewport.height() - canvasFrame.bottom()), -canvasFrame.y());
    return {dx, dy};
}

double ZoomLimits::allowedZoom(double step, const QRectF& canvasFrame, QSizeF viewport)
{
    if (viewport.isEmpty())
        return 0;
    const double ratio = std::min(canvasFrame.width() / viewport.width(), canvasFrame.height() / viewport.height());
    // The ratio plus the returned step then lies between 1 and 2.
    return std::max(1 - ratio, std::min(step, 2 - ratio));
}

QRectF ZoomLimits::coveringFrame(const QRectF& proposed, QSizeF viewport)
{
    return {std::max(viewport.width() - proposed.width(), std::min(proposed.x(), 0.0)),
            std::max(viewport.height() - proposed.height(), std::min(proposed.y(), 0.0)), proposed.width(),
            proposed.height()};
}
