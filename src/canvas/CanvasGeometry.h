#pragma once

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QTransform>

// The canvas's numbers, kept y-up as the layout and the zoom rules are written: view points from the
// bottom-left of the canvas view, canvas pixels from the bottom-left of the 1280 x 960 layer. The layer
// QImage and QPainter count rows from the top; these functions are the only place the two meet.
class CanvasGeometry {
public:
    CanvasGeometry() = delete;

    static constexpr int kDrawingWidth = 1280;
    static constexpr int kDrawingHeight = 960;
    static constexpr QSize kDrawingSize{kDrawingWidth, kDrawingHeight};
    // Half of the 192-pixel brush mask: the least margin a touched rectangle gets around its dab centres.
    static constexpr qreal kMinimumRepaintMargin = 96;

    // A point of a canvas view of `frameSize` as a canvas pixel (both y-up).
    static QPointF canvasPointFromViewPoint(QPointF viewPoint, QSizeF frameSize);
    // A point in a view of the zoom size mapped to the base size, with the factors rounded to float as the
    // canvas has always mapped them. A zoom size with a side that is not above 0 (a collapsed view) answers
    // the point unchanged instead of infinities.
    static QPointF correctPointWithZoomSize(QSizeF zoomSize, QSizeF baseSize, QPointF point);
    static QPointF correntPointWithZoomDegreeW(float degreeW, float degreeH, QPointF point);
    // A rectangle of canvas pixels as the whole view pixels that show it (both y-up), rounded outwards.
    static QRect viewRectFromCanvasRect(const QRectF& canvasRect, QSizeF frameSize);
    // Canvas pixels (y-up) as positions in the layer image (row 0 at the top).
    static QPointF layerPointFromCanvasPoint(QPointF canvasPoint);
    static QRectF layerRectFromCanvasRect(const QRectF& canvasRect);
    // The part of the layer image (row 0 at the top) that a rectangle of a view of `viewSize` shows, the
    // rectangle in the view's widget numbers (row 0 at the top): what a repaint of that rectangle draws.
    static QRectF layerRectShownInViewRect(const QRectF& viewRect, QSizeF viewSize);

    // The margin a stroke piece is repainted with: enough for its largest dab to be covered whole, and
    // never less than half the brush mask.
    static qreal repaintMargin(qreal largestDab);
    // The rectangle touched by dabs centred between (minX, minY) and (maxX, maxY).
    static QRectF touchedRect(qreal minX, qreal minY, qreal maxX, qreal maxY, qreal largestDab);

    // The canvas's own click-zoom by `step` about a view point: the canvas grows by 640 x 480 x step x
    // zoomDegree, and the clicked point moves by half of its share of the growth.
    static QRectF clickZoomFrame(const QRectF& frame, QPointF viewPoint, double step, float zoomDegree);
    // The zoom overlay's step: the same growth, with the clicked point staying where it was.
    static QRectF overlayZoomFrame(const QRectF& frame, QPointF viewPoint, double step, float zoomDegree);

    // How a view whose top-left lies at `offset` in its container shows while the container's content is
    // turned by `degrees` about the container's centre (positive turns anticlockwise on screen, as the
    // rotation control counts): the map from the view's own unturned points to where they show, both in
    // the view's widget numbers (row 0 at the top). Its inverse takes a pointer back to the unturned view.
    static QTransform turnTransform(QPointF offset, QSizeF containerSize, qreal degrees);
};
