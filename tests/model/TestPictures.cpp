/*
 * Builds the QImages and raw PNG files that the PNG tests need. The PNG files are put together by
 * hand from length-prefixed, CRC-checked chunks, with zlib doing the deflate. This lets a test
 * have a file whose header and data disagree, one that claims a huge size at little cost, or one
 * cut short while every chunk stays valid. The QImage builders fill premultiplied images with
 * fixed patterns or seeded random strokes, so every run draws the same pixels.
 */
#include "TestPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRandomGenerator>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>

namespace TestPictures {

namespace {

const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);

QByteArray chunk(const QByteArray& type, const QByteArray& data)
{
    QByteArray bytes(4, Qt::Uninitialized);
    // The length counts only the data, while the CRC covers the type and the data; both are
    // big-endian, as PNG requires.
    qToBigEndian<quint32>(static_cast<quint32>(data.size()), bytes.data());
    const QByteArray body = type + data;
    QByteArray crc(4, Qt::Uninitialized);
    qToBigEndian<quint32>(static_cast<quint32>(crc32(0, reinterpret_cast<const Bytef*>(body.constData()),
                                                     static_cast<uInt>(body.size()))),
                          crc.data());
    return bytes + body + crc;
}

// An 8-bit RGBA header.
QByteArray rgbaHeader(quint32 width, quint32 height)
{
    // Width and height fill the first eight bytes, and the last three fields (compression, filter
    // and interlace) stay zero.
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(width, header.data());
    qToBigEndian<quint32>(height, header.data() + 4);
    header[8] = 8;  // bits per channel
    header[9] = 6;  // RGBA
    return chunk("IHDR", header);
}

QByteArray png(quint32 width, quint32 height, const QByteArray& imageData)
{
    return kPngSignature + rgbaHeader(width, height) + chunk("IDAT", imageData) + chunk("IEND", {});
}

// What deflate makes of `data` from where the stream stands, flushed as `flush` says.
QByteArray deflated(z_stream& stream, const QByteArray& data, int flush)
{
    QByteArray out;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());
    char buffer[65536];
    // A buffer that deflate fills completely may leave output pending, so the loop runs again; a
    // partly filled buffer ends it.
    do {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        deflate(&stream, flush);
        out.append(buffer, static_cast<qsizetype>(sizeof buffer - stream.avail_out));
    } while (stream.avail_out == 0);
    return out;
}

}  // namespace

QByteArray pngHeaderOnly(quint32 width, quint32 height)
{
    // The IDAT chunk is empty, so the pixels the header promises never appear.
    return png(width, height, {});
}

QByteArray blankPng(quint32 width, quint32 height)
{
    // Each row: the filter byte "none", then the pixels, all zero.
    const QByteArray row(1 + qsizetype(width) * 4, '\0');
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    // After a full flush nothing refers back: the next row deflates to the same bytes, which stand alone.
    QByteArray data = deflated(stream, row, Z_FULL_FLUSH);
    const QByteArray again = deflated(stream, row, Z_FULL_FLUSH);
    deflateEnd(&stream);
    data.reserve(data.size() + again.size() * qsizetype(height));
    // adler32_combine joins the row checksums without reading the rows again, giving the checksum
    // of all height rows as if fed in one pass.
    const uLong rowSum = adler32(1, reinterpret_cast<const Bytef*>(row.constData()), static_cast<uInt>(row.size()));
    uLong sum = rowSum;
    // Row 1 is already in data, so y starts at 1 and height-1 copies follow.
    for (quint32 y = 1; y < height; ++y) {
        data += again;
        sum = adler32_combine(sum, rowSum, static_cast<z_off_t>(row.size()));
    }
    // The last block, empty (fixed codes, end of block), then the checksum of every row.
    data += QByteArray("\x03\x00", 2);
    QByteArray trailer(4, Qt::Uninitialized);
    qToBigEndian<quint32>(static_cast<quint32>(sum), trailer.data());
    return png(width, height, data + trailer);
}

QByteArray pngWithCutImageData(const QImage& picture)
{
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    QByteArray rows;
    for (int y = 0; y < rgba.height(); ++y) {
        rows += '\0';
        rows += QByteArray(reinterpret_cast<const char*>(rgba.constScanLine(y)), rgba.width() * 4);
    }
    // compressBound is the most compress can need for this input; size comes back as the bytes
    // actually written.
    QByteArray data(static_cast<qsizetype>(compressBound(static_cast<uLong>(rows.size()))), Qt::Uninitialized);
    uLongf size = static_cast<uLongf>(data.size());
    compress(reinterpret_cast<Bytef*>(data.data()), &size, reinterpret_cast<const Bytef*>(rows.constData()),
             static_cast<uLong>(rows.size()));
    // Only the first half of the zlib stream goes into IDAT, and chunk() computes the CRC over
    // that cut data, so the CRC still checks.
    return png(static_cast<quint32>(rgba.width()), static_cast<quint32>(rgba.height()), data.left(qsizetype(size) / 2));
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
            // Red is capped at alpha, green is alpha minus red, and blue is half of red, so no
            // channel exceeds alpha.
            const int red = std::min(x, alpha);
            image.setPixel(x, alpha, qRgba(red, alpha - red, red / 2, alpha));
        }
    return image;
}

QImage drawnLayer(QSize size)
{
    // The fixed seed makes the strokes the same on each run.
    QRandomGenerator random(3);
    QImage image = filled(size, Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int stroke = 0; stroke < 30; ++stroke) {
        QColor colour = QColor::fromRgb(random.generate());
        // Every third stroke is translucent, with an alpha of 70.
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
