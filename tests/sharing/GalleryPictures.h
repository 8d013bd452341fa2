#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

#include <array>

// Pictures as the service would send them, for the gallery's tests.
namespace GalleryPictures {

inline QByteArray png(const QColor& color, int width = 8, int height = 6)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A well-formed PNG whose header claims a picture far larger than any thumbnail.
inline QByteArray hugePng()
{
    QByteArray bytes = png(Qt::red);
    const auto putBigEndian = [&bytes](int offset, quint32 value) {
        for (int i = 0; i < 4; ++i)
            bytes[offset + i] = char((value >> (24 - 8 * i)) & 0xFF);
    };
    // Signature (8), IHDR length (4), "IHDR" (4), then width and height; the chunk's CRC covers its type
    // and data (17 bytes).
    putBigEndian(16, 30000);
    putBigEndian(20, 30000);
    putBigEndian(29, crc32(bytes.mid(12, 17)));
    return bytes;
}

}  // namespace GalleryPictures
