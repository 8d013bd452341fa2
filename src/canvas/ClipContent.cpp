/*
 * Copy and stamp are inverse halves of one mapping: copy draws the layer through the inverse of
 * pictureToLayer, and stamp draws the picture through pictureToLayer itself. Masks work only
 * through alpha, so keepInside and removeInside share one composition step that differs only in
 * its mode, and tint reuses keepInside to cut a solid fill to a shape. Every bitmap here is made
 * by MyTools::createContext, and a null one is handed straight back.
 */
#include "canvas/ClipContent.h"

#include "model/MyTools.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace ClipContent {

namespace {

// The test is exact, so a coefficient such as 0.9999999 left by rounding counts as not whole and
// gets smooth sampling.
bool isWhole(qreal value)
{
    return value == std::round(value);
}

// Exact when the transform takes whole pixels to whole pixels (a move, a quarter turn, a mirror), smooth
// otherwise.
void setQuality(QPainter& painter, const QTransform& transform)
{
    // A quarter turn (m11 0, m12 1, m21 -1, m22 0, determinant 1) passes; a 2x scale fails on its
    // determinant of 4. The type check turns away perspective.
    const bool wholePixels = isWhole(transform.m11()) && isWhole(transform.m12()) && isWhole(transform.m21())
        && isWhole(transform.m22()) && std::abs(transform.determinant()) == 1 && isWhole(transform.dx())
        && isWhole(transform.dy()) && transform.type() <= QTransform::TxRotate;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !wholePixels);
}

QImage composed(const QImage& image, const QImage& mask, QPainter::CompositionMode mode)
{
    // The conversion happens before any check, so even with a null mask the answer comes back in
    // the layer format.
    QImage result = image.convertToFormat(MyTools::kLayerFormat);
    if (result.isNull() || mask.isNull())
        return result;
    QPainter painter(&result);
    painter.setCompositionMode(mode);
    // The mask is stretched over the image, so it is smoothed only when the two sizes differ.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, mask.size() != result.size());
    painter.drawImage(result.rect(), mask);
    return result;
}

}  // namespace

QImage copy(const QImage& layer, const QTransform& pictureToLayer, QSize size)
{
    QImage picture = MyTools::createContext(size);
    if (picture.isNull() || layer.isNull())
        return picture;
    bool invertible = false;
    const QTransform layerToPicture = pictureToLayer.inverted(&invertible);
    // A singular transform (zero scale) leaves the copy clear.
    if (!invertible)
        return picture;
    QPainter painter(&picture);
    painter.setTransform(layerToPicture);
    setQuality(painter, layerToPicture);
    painter.drawImage(0, 0, layer);
    return picture;
}

QImage regionMask(const QPolygonF& region, QSize size)
{
    QImage mask = MyTools::createContext(size);
    if (mask.isNull() || region.size() < 2)
        return mask;
    QPainterPath path;
    // WindingFill is the non-zero rule; closing the subpath joins the last point to the first.
    path.setFillRule(Qt::WindingFill);
    path.addPolygon(region);
    path.closeSubpath();
    QPainter painter(&mask);
    painter.fillPath(path, Qt::black);
    return mask;
}

QImage keepInside(const QImage& image, const QImage& mask)
{
    return composed(image, mask, QPainter::CompositionMode_DestinationIn);
}

QImage removeInside(const QImage& image, const QImage& mask)
{
    return composed(image, mask, QPainter::CompositionMode_DestinationOut);
}

QImage stamp(const QImage& picture, const QImage& mask, const QTransform& pictureToLayer, QSize layerSize)
{
    QImage result = MyTools::createContext(layerSize);
    if (result.isNull() || picture.isNull())
        return result;
    QPainter painter(&result);
    painter.setTransform(pictureToLayer);
    setQuality(painter, pictureToLayer);
    // The mask is applied in picture space, before the transform turns it.
    painter.drawImage(0, 0, mask.isNull() ? picture : keepInside(picture, mask));
    return result;
}

bool isBlank(const QImage& image)
{
    // A null image has no rows, so it counts as blank.
    const QImage pixels = image.convertToFormat(MyTools::kLayerFormat);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            if (qAlpha(row[x]) != 0)
                return false;
        }
    }
    return true;
}

QImage tint(const QImage& shape, const QColor& color, qreal opacity)
{
    QColor fill = color.toRgb();
    // This replaces the colour's own alpha, and DestinationIn then scales the fill by the shape's
    // alpha.
    fill.setAlphaF(float(opacity));
    QImage result = MyTools::createContext(shape.size());
    if (result.isNull())
        return result;
    result.fill(fill);
    return keepInside(result, shape);
}

}  // namespace ClipContent
