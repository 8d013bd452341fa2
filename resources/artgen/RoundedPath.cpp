/*
 * Returns a rounded-rectangle path whose corners share one radius both ways.
 */
#include "RoundedPath.h"

QPainterPath roundedRectPath(const QRectF& rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}
