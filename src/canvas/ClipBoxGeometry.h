#pragma once

#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QTransform>

// The clip box's geometry. The box is a frame in window content coordinates (y-up, from the bottom-left of
// the view that holds the box) turned about its centre by a rotation in degrees, counterclockwise. Box
// coordinates are y-up from the box's own lower-left corner before it is turned. Layer pixels count rows
// from the top, as QImage does; every y-up to y-down change goes through SpecGeometry.
namespace ClipBoxGeometry {

// The margin around the content area that holds the controls and the handles.
inline constexpr qreal kInset = 35;
// The smallest box a scaling leaves.
inline constexpr qreal kMinimumSide = 300;

// Box coordinates to window content coordinates.
QTransform boxToWindow(const QRectF& frame, qreal rotation);
QPointF windowToBox(QPointF windowPoint, const QRectF& frame, qreal rotation);
// The content area in box coordinates: the box inset on every side.
QRectF contentRect(QSizeF boxSize);

// The size a scaling drag gives the box: twice the pointer's distance below the centre plus 20 for the
// height, the pointer's distance from the left edge plus 20 for the width (so the right edge creeps out to
// 20 beyond the pointer over successive events), never below the minimum. Both points in box coordinates.
QSizeF scaledSize(QPointF centre, QPointF pointer);
// The rotation, in degrees, that turns the direction of the unrotated lower-left corner (seen from the
// centre) towards the pointer. Window content coordinates.
qreal rotationTowards(QPointF centre, QPointF leftBottom, QPointF pointer);

// Window content coordinates to layer pixels, for a canvas shown over `canvasFrame`.
QTransform windowToLayer(const QRectF& canvasFrame, QSize layerSize);
// A picture of `pictureSize` pixels (rows from the top) stretched over the content area.
QTransform pictureToBox(QSizeF pictureSize, QSizeF boxSize);
// The same picture, placed and turned as the box shows it, in layer pixels. `canvasTurnBack` takes a window
// point where the user sees it to where it lies on the unturned canvas (identity for an upright canvas), so
// that what the box covers on a turned canvas is what it takes and gives.
QTransform pictureToLayer(QSizeF pictureSize, const QRectF& frame, qreal rotation, const QRectF& canvasFrame,
                          QSize layerSize, const QTransform& canvasTurnBack = QTransform());
// The content area's size in whole layer pixels (the size of a copy taken under the box); empty when the
// canvas frame is.
QSize contentPixels(QSizeF boxSize, const QRectF& canvasFrame, QSize layerSize);

}  // namespace ClipBoxGeometry
