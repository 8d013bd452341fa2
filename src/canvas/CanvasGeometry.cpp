/*
 * Converts points and rectangles between the canvas's y-up view and canvas numbers and the layer
 * image's top-down rows. It also sizes the repaint rectangles around dabs and builds the zoom and
 * turn transforms. View-to-canvas scales by the 1280 x 960 drawing size over the frame size, and
 * canvas-to-layer flips about the drawing height through SpecGeometry. Both zoom frames share one
 * helper that grows the frame and moves its origin by the clicked point's share of the growth.
 * Every function is a stateless static.
 */
#include "canvas/CanvasGeometry.h"

#include "platform/SpecGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kZoomWidthStep = 640;
constexpr double kZoomHeightStep = 480;
constexpr double kClickZoomShare = 0.5;

// Example: frame (0, 0, 1280, 960), point (640, 480), step 1, degree 1: it grows by 640 x 480.
// With share 0.5 the result is (-160, -120, 1920, 1440). With share 1 it is (-320, -240, ...), and
// the point stays at 640 of the new width.
QRectF zoomFrame(const QRectF& frame, QPointF viewPoint, double step, float zoomDegree, double share)
{
    const double grownWidth = zoomDegree * kZoomWidthStep * step;
    const double grownHeight = kZoomHeightStep * step * zoomDegree;
    // A frame with no width or height gives ratio 0, so the frame only grows from its origin
    // instead of dividing by zero.
    const float ratioX = frame.width() > 0 ? static_cast<float>(viewPoint.x() / frame.width()) : 0.0f;
    const float ratioY = frame.height() > 0 ? static_cast<float>(viewPoint.y() / frame.height()) : 0.0f;
    return {frame.x() - ratioX * grownWidth * share, frame.y() - ratioY * grownHeight * share,
            frame.width() + grownWidth, frame.height() + grownHeight};
}

}  // namespace

QPointF CanvasGeometry::canvasPointFromViewPoint(QPointF viewPoint, QSizeF frameSize)
{
    return correctPointWithZoomSize(frameSize, QSizeF(kDrawingSize), viewPoint);
}

QRectF CanvasGeometry::layerRectShownInViewRect(const QRectF& viewRect, QSizeF viewSize)
{
    // The 1.0 floor keeps a collapsed view from dividing by zero.
    const double sx = kDrawingWidth / std::max(viewSize.width(), 1.0);
    const double sy = kDrawingHeight / std::max(viewSize.height(), 1.0);
    return {viewRect.x() * sx, viewRect.y() * sy, viewRect.width() * sx, viewRect.height() * sy};
}

QPointF CanvasGeometry::correctPointWithZoomSize(QSizeF zoomSize, QSizeF baseSize, QPointF point)
{
    // The negated tests are also true for NaN sides, so those also return the point unchanged.
    if (!(zoomSize.width() > 0) || !(zoomSize.height() > 0))
        return point;
    return correntPointWithZoomDegreeW(static_cast<float>(baseSize.width() / zoomSize.width()),
                                       static_cast<float>(baseSize.height() / zoomSize.height()), point);
}

QPointF CanvasGeometry::correntPointWithZoomDegreeW(float degreeW, float degreeH, QPointF point)
{
    return QPointF(point.x() * degreeW, point.y() * degreeH);
}

QRect CanvasGeometry::viewRectFromCanvasRect(const QRectF& canvasRect, QSizeF frameSize)
{
    if (canvasRect.isEmpty())
        return {};
    const double sx = frameSize.width() / kDrawingWidth;
    const double sy = frameSize.height() / kDrawingHeight;
    // The left and lower edges are floored and held at 0, and the right and upper edges are
    // ceiled, so the rectangle rounds outwards. Example at half scale: x 10.2 to 15.2 becomes 5 to
    // 8.
    const int left = static_cast<int>(std::floor(std::max(canvasRect.left() * sx, 0.0)));
    // In y-up numbers top() is the lower edge, so it gives the view's bottom, and the QRect's y
    // holds that bottom.
    const int bottom = static_cast<int>(std::floor(std::max(canvasRect.top() * sy, 0.0)));
    const int right = static_cast<int>(std::ceil(canvasRect.right() * sx));
    const int top = static_cast<int>(std::ceil(canvasRect.bottom() * sy));
    if (right <= left || top <= bottom)
        return {};
    return {left, bottom, right - left, top - bottom};
}

QPointF CanvasGeometry::layerPointFromCanvasPoint(QPointF canvasPoint)
{
    return SpecGeometry::toQt(canvasPoint, kDrawingHeight);
}

QRectF CanvasGeometry::layerRectFromCanvasRect(const QRectF& canvasRect)
{
    return SpecGeometry::toQt(canvasRect, kDrawingHeight);
}

qreal CanvasGeometry::repaintMargin(qreal largestDab)
{
    // Example: a 250-pixel dab gives ceil(125) + 1 = 126. A 100-pixel dab gives 51, which is
    // raised to 96.
    return std::max(kMinimumRepaintMargin, std::ceil(largestDab / 2) + 1);
}

QRectF CanvasGeometry::touchedRect(qreal minX, qreal minY, qreal maxX, qreal maxY, qreal largestDab)
{
    const qreal margin = repaintMargin(largestDab);
    // The margin is added on all four sides of the dab-centre box.
    return {minX - margin, minY - margin, maxX - minX + 2 * margin, maxY - minY + 2 * margin};
}

QRectF CanvasGeometry::clickZoomFrame(const QRectF& frame, QPointF viewPoint, double step, float zoomDegree)
{
    return zoomFrame(frame, viewPoint, step, zoomDegree, kClickZoomShare);
}

QRectF CanvasGeometry::overlayZoomFrame(const QRectF& frame, QPointF viewPoint, double step, float zoomDegree)
{
    return zoomFrame(frame, viewPoint, step, zoomDegree, 1.0);
}

QTransform CanvasGeometry::turnTransform(QPointF offset, QSizeF containerSize, qreal degrees)
{
    // toCentre is the container's centre in the view's own numbers. Points are moved so that
    // centre is at the origin, turned, then moved back, because QTransform products apply the left
    // factor first.
    const QPointF toCentre = QPointF(containerSize.width() / 2, containerSize.height() / 2) - offset;
    // Widget rows run downwards, so an anticlockwise turn is a negative rotation for QTransform.
    return QTransform::fromTranslate(-toCentre.x(), -toCentre.y()) * QTransform().rotate(-degrees) *
           QTransform::fromTranslate(toCentre.x(), toCentre.y());
}
