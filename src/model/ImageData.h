#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Pictures to and from file data. Pictures are written at their pixel size; pictures read are brought into
// MyTools::kLayerFormat whatever layout the file had (grey, palette, 16-bit, no alpha), so no caller has to
// handle foreign layouts.
class ImageData {
public:
    ImageData() = delete;

    // The file data of the picture in a Qt writer format ("png", "jpeg"); empty for a null picture or an
    // unknown format.
    static QByteArray dataOfImageType(const QImage& image, const QByteArray& type);
    // Written by PngEncoder, made for the layers, snapshots and icons stored after every stroke.
    static QByteArray dataOfPNGFile(const QImage& image);
    // At the writer's default quality. JPEG has no alpha: transparent pixels come out black.
    static QByteArray dataOfJPEGFile(const QImage& image);

    // The decoded picture, or a null image with the reason in *error for data that is not a picture we can
    // read, is truncated or damaged, or would pass the 256 MiB Qt allows a decoded picture. Never a partly
    // decoded picture.
    static QImage imageWithData(const QByteArray& data, QString* error = nullptr);
    static QImage imageWithContentsOfFile(const QString& path, QString* error = nullptr);
};
