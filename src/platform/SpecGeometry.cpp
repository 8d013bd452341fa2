/*
 * Flips y between a y-up frame and Qt's y-down frame inside a parent of known height; y maps to
 * height minus y, so each direction is the same function.
 */
#include "platform/SpecGeometry.h"

namespace SpecGeometry {

QRectF toQt(const QRectF& yUp, qreal parentHeight)
{
    // In a parent 100 high, a rectangle at y 10 that is 20 high gets its top at 100 - 10 - 20 =
    // 70.
    return {yUp.x(), parentHeight - yUp.y() - yUp.height(), yUp.width(), yUp.height()};
}

QRectF fromQt(const QRectF& yDown, qreal parentHeight)
{
    return toQt(yDown, parentHeight);
}

QPointF toQt(const QPointF& yUp, qreal parentHeight)
{
    return {yUp.x(), parentHeight - yUp.y()};
}

QPointF fromQt(const QPointF& yDown, qreal parentHeight)
{
    return toQt(yDown, parentHeight);
}

QTransform flip(qreal parentHeight)
{
    return {1, 0, 0, -1, 0, parentHeight};
}

int bitmapRow(int y, int height)
{
    // In a bitmap 4 rows high, y-up row 0 is buffer row 3.
    return height - 1 - y;
}

}  // namespace SpecGeometry
