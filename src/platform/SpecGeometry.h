#pragma once

#include <QPointF>
#include <QRectF>
#include <QTransform>

// Layout numbers are written y-up from the bottom-left of a view, window, screen or bitmap; widgets and
// QPainter are y-down from the top-left. Each widget converts once, here.
namespace SpecGeometry {

// A y-up rectangle inside a parent of the given height, as a y-down rectangle (and back: the map is its
// own inverse).
QRectF toQt(const QRectF& yUp, qreal parentHeight);
QRectF fromQt(const QRectF& yDown, qreal parentHeight);
QPointF toQt(const QPointF& yUp, qreal parentHeight);
QPointF fromQt(const QPointF& yDown, qreal parentHeight);
// The map between y-up and y-down coordinates inside a parent of the given height, for painters and
// transforms composed from y-up geometry (its own inverse, as the functions above).
QTransform flip(qreal parentHeight);
// The buffer row of a y-up pixel row in a bitmap of the given height.
int bitmapRow(int y, int height);

}  // namespace SpecGeometry
