/*
 * Maps between the clip box's own numbers, the window, the canvas layer and the picture shown in
 * the box. boxToWindow puts a box of the frame's size on the frame's centre, turned by the
 * rotation. pictureToLayer chains picture to box to window, undoes the canvas turn, and maps
 * window to layer, applying the left factor first. The remaining functions give the content area
 * inside the inset, a size from a scaling pointer, a handle's rotation angle, and the layer pixels
 * the content covers.
 */
#include "canvas/ClipBoxGeometry.h"

#include "platform/SpecGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ClipBoxGeometry {

// Each chained call applies before the previous ones. A point is first offset by half the size,
// then turned, then moved to the frame's centre, so the box's origin corner lands at centre minus
// half size before the turn.
QTransform boxToWindow(const QRectF& frame, qreal rotation)
{
    // In y-up coordinates QTransform's rotation turns counterclockwise, as the box does.
    return QTransform()
        .translate(frame.center().x(), frame.center().y())
        .rotate(rotation)
        .translate(-frame.width() / 2, -frame.height() / 2);
}

QPointF windowToBox(QPointF windowPoint, const QRectF& frame, qreal rotation)
{
    return boxToWindow(frame, rotation).inverted().map(windowPoint);
}

QRectF contentRect(QSizeF boxSize)
{
    return {kInset, kInset, boxSize.width() - 2 * kInset, boxSize.height() - 2 * kInset};
}

QSizeF scaledSize(QPointF centre, QPointF pointer)
{
    // Example: centre y 100 and pointer (80, 40) give width 100 and height 2 x 60 + 20 = 140. Both
    // sides are held at least at kMinimumSide.
    return {std::max(kMinimumSide, pointer.x() + 20), std::max(kMinimumSide, 2 * (centre.y() - pointer.y()) + 20)};
}

qreal rotationTowards(QPointF centre, QPointF leftBottom, QPointF pointer)
{
    // Both angles use the same y-reversed atan2, so the result is the angle from the pointer's ray
    // to the left-bottom corner's ray in degrees. It is 0 when the pointer lies on that corner's
    // ray.
    const qreal a0 = std::atan2(centre.y() - leftBottom.y(), leftBottom.x() - centre.x());
    const qreal a1 = std::atan2(centre.y() - pointer.y(), pointer.x() - centre.x());
    return (a0 - a1) / std::numbers::pi * 180;
}

QTransform windowToLayer(const QRectF& canvasFrame, QSize layerSize)
{
    // Each axis scales separately, then the flip turns the top-down window rows into the layer's
    // y-up rows.
    const qreal sx = layerSize.width() / canvasFrame.width();
    const qreal sy = layerSize.height() / canvasFrame.height();
    return QTransform::fromTranslate(-canvasFrame.x(), -canvasFrame.y()) * QTransform::fromScale(sx, sy)
        * SpecGeometry::flip(layerSize.height());
}

QTransform pictureToBox(QSizeF pictureSize, QSizeF boxSize)
{
    const QRectF content = contentRect(boxSize);
    // Picture rows run down from the content area's top edge.
    return QTransform::fromScale(content.width() / pictureSize.width(), content.height() / pictureSize.height())
        * SpecGeometry::flip(content.height()) * QTransform::fromTranslate(content.x(), content.y());
}

QTransform pictureToLayer(QSizeF pictureSize, const QRectF& frame, qreal rotation, const QRectF& canvasFrame,
                          QSize layerSize, const QTransform& canvasTurnBack)
{
    return pictureToBox(pictureSize, frame.size()) * boxToWindow(frame, rotation) * canvasTurnBack
        * windowToLayer(canvasFrame, layerSize);
}

QSize contentPixels(QSizeF boxSize, const QRectF& canvasFrame, QSize layerSize)
{
    // A collapsed canvas frame answers an empty size instead of dividing by zero.
    if (canvasFrame.width() <= 0 || canvasFrame.height() <= 0)
        return {};
    const QRectF content = contentRect(boxSize);
    // Partial pixels are dropped by the floor, so the size never exceeds the covered area.
    return {int(std::floor(content.width() * layerSize.width() / canvasFrame.width())),
            int(std::floor(content.height() * layerSize.height() / canvasFrame.height()))};
}

}  // namespace ClipBoxGeometry
