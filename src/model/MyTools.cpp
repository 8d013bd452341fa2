#include "model/MyTools.h"

#include <QPainter>

#include <cmath>
#include <cstdlib>
#include <cstdio>

namespace {

constexpr double kBytesPerPixel = 4;
constexpr double kMaxContextBytes = 256.0 * 1024 * 1024;

// What the mask lets through, as alpha: its own alpha when it has one, otherwise its grey level. Null
// only when memory runs out.
QImage coverageOf(const QImage& mask)
{
    if (mask.hasAlphaChannel())
        return mask;
    QImage coverage = mask.convertToFormat(QImage::Format_Grayscale8);
    if (!coverage.reinterpretAsFormat(QImage::Format_Alpha8))
        return {};
    return coverage;
}

}  // namespace

QImage MyTools::createContext(QSizeF size)
{
    const double width = std::floor(size.width());
    const double height = std::floor(size.height());
    // Written so that a NaN side fails too.
    if (!(width >= 1 && height >= 1) || width * height * kBytesPerPixel > kMaxContextBytes)
        return {};
    // Cleared by the allocator: a block of a layer's size comes from the system already zeroed (transparent),
    // and its pages are only touched when something is drawn, where filling it touched all 4.9 MB at once.
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    void* bits = std::calloc(static_cast<size_t>(w) * static_cast<size_t>(h), static_cast<size_t>(kBytesPerPixel));
    if (!bits)
        return {};
    QImage context(static_cast<uchar*>(bits), w, h, w * static_cast<int>(kBytesPerPixel), kLayerFormat, std::free, bits);
    if (context.isNull())
        std::free(bits);
    return context;
}

SizedImage MyTools::imageWithContext(const QImage& context, QSizeF size)
{
    if (context.isNull() || (size.width() == 0 && size.height() == 0))
        return {};
    return {context.copy(), size};
}

QImage MyTools::createImageWithColor(const QColor& color)
{
    if (!color.isValid())
        return {};
    QImage image = createContext(QSizeF(2, 2));
    if (!image.isNull())
        image.fill(color.toRgb());
    return image;
}

SizedImage MyTools::clipImage(const QImage& image, const QImage& mask, QSizeF size)
{
    if (image.isNull() || mask.isNull() || (size.width() == 0 && size.height() == 0))
        return {};
    QImage context = createContext(size);
    const QImage coverage = context.isNull() ? QImage() : coverageOf(mask);
    if (coverage.isNull()) {
        std::fputs("创建context失败!\n", stdout);
        return {};
    }
    const QRectF whole(context.rect());
    QPainter painter(&context);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(whole, image);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(whole, coverage);
    painter.end();
    return {context, size};
}

std::optional<QPainterPath> MyTools::createPathWithPoints(const QList<QPointF>& points, float widthScale,
                                                         float heightScale)
{
    if (points.size() < 2 || !(widthScale > 0) || !(heightScale > 0))
        return std::nullopt;
    const auto scaled = [widthScale, heightScale](QPointF point) {
        return QPointF(point.x() * widthScale, point.y() * heightScale);
    };
    QPainterPath path(scaled(points.first()));
    for (qsizetype i = 1; i < points.size(); ++i)
        path.lineTo(scaled(points.at(i)));
    path.closeSubpath();
    return path;
}

QPointF MyTools::addToPoint(QPointF a, QPointF b)
{
    return a + b;
}

QPointF MyTools::decPoint(QPointF a, QPointF b)
{
    return a - b;
}

qreal MyTools::desWithPoint(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}
