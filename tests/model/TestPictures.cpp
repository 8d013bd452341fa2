#include "TestPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRandomGenerator>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>

namespace TestPictures {

// A PNG that is nothing but a header, an empty image data chunk and the end chunk.
QByteArray pngHeaderOnly(quint32 width, quint32 height)
{
    const auto chunk = [](const QByteArray& type, const QByteArray& data) {
        QByteArray bytes(4, Qt::Uninitialized);
        qToBigEndian<quint32>(static_cast<quint32>(data.size()), bytes.data());
        const QByteArray body = type + data;
        QByteArray crc(4, Qt::Uninitialized);
        qToBigEndian<quint32>(static_cast<quint32>(crc32(0, reinterpret_cast<const Bytef*>(body.constData()),
                                                         static_cast<uInt>(body.size()))),
                              crc.data());
        return bytes + body + crc;
    };
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(width, header.data());
    qToBigEndian<quint32>(height, header.data() + 4);
    header[8] = 8;  // bits per channel
    header[9] = 6;  // RGBA
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", {}) + chunk("IEND", {});
}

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
