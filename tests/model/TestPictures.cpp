#include "TestPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRandomGenerator>

#include <algorithm>

namespace TestPictures {

QImage filled(QSize size, QColor colour)
{
    QImage image(size, kPremultiplied);
    image.fill(colour);
    return image;
}

QImage opaqueGradient(QSize size)
{
    QImage image(size, kPremultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7) % 256, (y * 3) % 256, (x * y) % 256));
    return image;
}

QImage translucentGradient(QSize size)
{
    QImage image(size, kPremultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qPremultiply(qRgba((x * 5) % 256, 255 - y % 256, 90, (x + 3 * y) % 256)));
    return image;
}

QImage everyPremultipliedValue()
{
    QImage image(QSize(256, 256), kPremultiplied);
    for (int alpha = 0; alpha < 256; ++alpha)
        for (int x = 0; x < 256; ++x) {
            const int red = std::min(x, alpha);
            image.setPixel(x, alpha, qRgba(red, alpha - red, red / 2, alpha));
        }
    return image;
}

QImage drawnLayer(QSize size)
{
    QRandomGenerator random(3);
    QImage image = filled(size, Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int stroke = 0; stroke < 30; ++stroke) {
        QColor colour = QColor::fromRgb(random.generate());
        colour.setAlpha(stroke % 3 == 0 ? 70 : 255);
        painter.setPen(QPen(colour, 1 + random.bounded(12), Qt::SolidLine, Qt::RoundCap));
        QPainterPath path(QPointF(random.bounded(size.width()), random.bounded(size.height())));
        for (int step = 0; step < 12; ++step)
            path.lineTo(path.currentPosition() + QPointF(random.bounded(80) - 40, random.bounded(80) - 40));
        painter.drawPath(path);
    }
    return image;
}

}  // namespace TestPictures
