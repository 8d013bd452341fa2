#pragma once

#include "model/SizedImage.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QSizeF>

#include <optional>

// Shared routines for bitmap contexts, masked clipping, closed paths and point arithmetic. All of them are
// free of shared state and safe on any thread.
//
// A bitmap context is a QImage in kLayerFormat: 8 bits per channel, 4 bytes per pixel, 4 x width bytes per
// row, alpha premultiplied. Read pixels as QRgb (qRed, qAlpha, ...), never as bytes at fixed offsets: the
// order of the bytes in memory follows the machine's word order. Its memory is owned by the QImage; code
// that writes through bits() must keep that QImage alive and must not have copied it since, because a
// copy shares the pixels until one side paints.
//
// Coordinates: points, paths and rectangles here are image coordinates, origin at the top-left pixel and y
// growing downwards, the way QImage rows and QPainter count. Geometry kept y-up from the bottom-left (the
// canvas's layout numbers) is converted through SpecGeometry before it reaches a path or a pixel; the view to
// bitmap mapping is CanvasGeometry's. The point arithmetic works in whichever convention its arguments
// share; clipping stretches both pictures over the whole rectangle and so does not depend on it.
class MyTools {
public:
    MyTools() = delete;

    // Chosen by measurement: QPainter's raster engine blends, erases and scales this layout about twice as
    // fast as RGBA8888_Premultiplied and is as fast for the rest (bench/bench_pixel_format.cpp).
    static constexpr QImage::Format kLayerFormat = QImage::Format_ARGB32_Premultiplied;

    // A cleared context of floor(width) x floor(height) pixels; a null image when either side floors below
    // 1, is not a number, or the pixels would pass the 256 MiB that Qt also allows a decoded picture.
    static QImage createContext(QSizeF size);
    // A copy of the context's current pixels, shown at the size. The pixels are copied, not shared, so that
    // later writes through the context's bits() cannot reach the answer. Null for a null context or a
    // 0 x 0 size.
    static SizedImage imageWithContext(const QImage& context, QSizeF size);
    // A 2 x 2 image of the colour in RGB; null for an invalid colour.
    static QImage createImageWithColor(const QColor& color);
    // The image stretched over a context of the size, kept only where the mask, stretched alike, covers
    // it: a mask with an alpha channel covers by its alpha, one without by its grey level (white keeps,
    // black removes). Null when either image is null or the context cannot be made (a side below one
    // pixel among them): answering the image unclipped would hand a caller cutting a selection the whole
    // picture.
    static SizedImage clipImage(const QImage& image, const QImage& mask, QSizeF size);
    // A closed polygon through the points, each multiplied by the scales. The fill rule is the caller's
    // to set. Empty for fewer than 2 points or a scale that is not above 0.
    static std::optional<QPainterPath> createPathWithPoints(const QList<QPointF>& points, float widthScale,
                                                            float heightScale);

    static QPointF addToPoint(QPointF a, QPointF b);
    static QPointF decPoint(QPointF a, QPointF b);
    // The distance from a to b.
    static qreal desWithPoint(QPointF a, QPointF b);
};
