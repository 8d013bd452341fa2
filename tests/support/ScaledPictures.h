#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

// Pictures for checking views that show an image scaled: every pixel differs from its neighbours and some
// are see-through, so that a scale sampling other places, or a copy shifted by a pixel, shows.
namespace ScaledPictures {

inline QImage picture(QSize size, QRgb seed)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const int alpha = (x / 7 + y / 5) % 3 == 0 ? 0 : (x * 3 + y) % 2 == 0 ? 255 : 128;
            const QColor colour((x * 37 + int(seed)) % 256, (y * 53 + x) % 256, (x * y + int(seed >> 8)) % 256, alpha);
            image.setPixel(x, y, qPremultiply(colour.rgba()));
        }
    }
    return image;
}

// The image scaled as a view scales it for a repaint of its whole size.
inline QImage smoothlyScaled(const QImage& image, QSize size, qreal ratio)
{
    QImage scaled(size * ratio, QImage::Format_ARGB32_Premultiplied);
    scaled.setDevicePixelRatio(ratio);
    scaled.fill(Qt::transparent);
    QPainter painter(&scaled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), image);
    return scaled;
}

// The largest difference of any channel between two images of one size (256 for sizes that differ).
inline int largestDifference(const QImage& a, const QImage& b)
{
    const QImage left = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (left.size() != right.size())
        return 256;
    int largest = 0;
    for (int y = 0; y < left.height(); ++y) {
        for (int x = 0; x < left.width(); ++x) {
            const QRgb p = left.pixel(x, y);
            const QRgb q = right.pixel(x, y);
            for (const int shift : {0, 8, 16, 24})
                largest = std::max(largest, std::abs(int((p >> shift) & 0xff) - int((q >> shift) & 0xff)));
        }
    }
    return largest;
}

}  // namespace ScaledPictures
