#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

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
    // decoded picture. `oriented` turns a photo the way its EXIF data says it was taken.
    static QImage imageWithData(const QByteArray& data, QString* error = nullptr, bool oriented = false);

    // A picture file and what it holds, read and checked whole.
    struct Picture {
        QByteArray data;
        QImage image;
    };
    // The one way a picture file becomes a page, a background or a clip: opened without waiting (a FIFO or a
    // device is refused, never waited for), only a regular file, and only once every byte of it decodes as
    // above. Empty, with the reason in *error, written for the person who chose the file.
    static std::optional<Picture> pictureWithContentsOfFile(const QString& path, QString* error = nullptr,
                                                            bool oriented = false);
    static QImage imageWithContentsOfFile(const QString& path, QString* error = nullptr);
    // Whether imageWithData reads the data as a picture, found the same way but without the conversion to the
    // layers' layout, which takes as long again. False with the reason in *error.
    static bool isReadable(const QByteArray& data, QString* error = nullptr);
    // The same for the file, as imageWithContentsOfFile reads it.
    static bool isReadableFile(const QString& path, QString* error = nullptr);

    // The most pixels a picture that a page, an icon or a snapshot names may have: those of a page's drawing at
    // its full size (1280 x 960), the largest such picture the program writes. The picture's header decides, as
    // a file of a kilobyte may claim a hundred megabytes of pixels: a larger one is never decoded.
    static constexpr qint64 kPagePictureMaxPixels = 1280LL * 960;
    // As imageWithContentsOfFile and isReadableFile, for a picture that a page, an icon or a snapshot names: one
    // that has more than kPagePictureMaxPixels pixels does not read, and shows blank, and so does a link in a
    // project's folder, which is no part of the project (a project file does not carry it either).
    static QImage pagePictureWithContentsOfFile(const QString& path, QString* error = nullptr);
    static bool isReadablePagePicture(const QString& path, QString* error = nullptr);

    // How many pictures this process has decoded (or tried to, past the checks of their headers): what the
    // tests of the bounds on reading hold the work of an opening to.
    static quint64 decodedCount();

private:
    // The picture as its reader decodes it, in the reader's layout; null with the reason, as imageWithData. One
    // of more than `maxPixels` pixels (0: no such bound) is refused as its header says so, before decoding.
    static QImage decoded(const QByteArray& data, QString* error, bool oriented, qint64 maxPixels = 0);
};
