#include "model/ImageData.h"

#include "model/MyTools.h"
#include "model/PngEncoder.h"
#include "model/ProjectDataModel.h"
#include "platform/RegularFile.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

#include <atomic>

namespace {

// Picture files larger than this are refused before they are read into memory.
constexpr qint64 kMaxFileBytes = 256LL * 1024 * 1024;

std::atomic<quint64> g_decoded{0};

constexpr unsigned char kMarkerPrefix = 0xFF;
constexpr unsigned char kStartOfImage = 0xD8;
constexpr unsigned char kEndOfImage = 0xD9;
constexpr unsigned char kStartOfScan = 0xDA;
constexpr unsigned char kStuffedZero = 0x00;
constexpr unsigned char kTemporary = 0x01;
constexpr unsigned char kFirstRestart = 0xD0;
constexpr unsigned char kLastRestart = 0xD7;

void setError(QString* error, const QString& message)
{
    if (error)
        *error = message;
}

static_assert(ImageData::kPagePictureMaxPixels == qint64(gDrawingSize.width()) * gDrawingSize.height());

bool hasMorePixels(QSize size, qint64 maxPixels)
{
    return maxPixels > 0 && size.isValid() && qint64(size.width()) * size.height() > maxPixels;
}

QString tooLarge(QSize size)
{
    return QStringLiteral("the picture is too large (%1 x %2 pixels)").arg(size.width()).arg(size.height());
}

// A decoded picture (null or not) in the layers' layout.
QImage inLayerFormat(const QImage& picture, QString* error)
{
    if (picture.isNull())
        return {};
    QImage image = picture.convertToFormat(MyTools::kLayerFormat);
    if (image.isNull())
        setError(error, QStringLiteral("there is not enough memory to read the picture"));
    return image;
}

unsigned char byteAt(const QByteArray& data, qsizetype index)
{
    return static_cast<unsigned char>(data.at(index));
}

bool isRestart(unsigned char marker)
{
    return marker >= kFirstRestart && marker <= kLastRestart;
}

// The position of the first marker after the entropy-coded data that starts at `from`, or the end of the
// data when there is none.
qsizetype endOfScan(const QByteArray& data, qsizetype from)
{
    qsizetype pos = from;
    while (pos + 1 < data.size()) {
        if (byteAt(data, pos) != kMarkerPrefix) {
            ++pos;
            continue;
        }
        const unsigned char next = byteAt(data, pos + 1);
        if (next != kStuffedZero && !isRestart(next))
            return pos;
        pos += 2;
    }
    return data.size();
}

// Libjpeg pads a JPEG that stops early with grey and Qt reports success, so completeness is checked here by
// following the segments from the start-of-image marker to the end-of-image marker. Segments are skipped by
// their lengths, so an embedded thumbnail with its own end marker cannot end the walk early.
bool jpegReachesEnd(const QByteArray& data)
{
    if (data.size() < 4 || byteAt(data, 0) != kMarkerPrefix || byteAt(data, 1) != kStartOfImage)
        return false;
    qsizetype pos = 2;
    while (pos + 1 < data.size()) {
        if (byteAt(data, pos) != kMarkerPrefix)
            return false;
        const unsigned char marker = byteAt(data, pos + 1);
        if (marker == kMarkerPrefix) {
            ++pos;  // fill byte before a marker
            continue;
        }
        if (marker == kEndOfImage)
            return true;
        pos += 2;
        if (marker == kTemporary || isRestart(marker))
            continue;
        if (pos + 1 >= data.size())
            return false;
        const int length = (byteAt(data, pos) << 8) | byteAt(data, pos + 1);
        if (length < 2)
            return false;
        pos += length;
        if (marker == kStartOfScan)
            pos = endOfScan(data, pos);
    }
    return false;
}

}  // namespace

QByteArray ImageData::dataOfImageType(const QImage& image, const QByteArray& type)
{
    if (image.isNull())
        return {};
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, type);
    if (!writer.write(image))
        return {};
    return data;
}

QByteArray ImageData::dataOfPNGFile(const QImage& image)
{
    return PngEncoder::encode(image);
}

QByteArray ImageData::dataOfJPEGFile(const QImage& image)
{
    return dataOfImageType(image, QByteArrayLiteral("jpeg"));
}

QImage ImageData::imageWithData(const QByteArray& data, QString* error, bool oriented)
{
    return inLayerFormat(decoded(data, error, oriented), error);
}

quint64 ImageData::decodedCount()
{
    return g_decoded.load();
}

QImage ImageData::decoded(const QByteArray& data, QString* error, bool oriented, qint64 maxPixels)
{
    if (data.isEmpty()) {
        setError(error, QStringLiteral("the file is empty"));
        return {};
    }
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    // Qt's reader refuses a picture whose pixels would pass its allocation limit before decoding it; the
    // size its header claims is checked here first, so the reason can say so.
    QImageReader reader(&buffer);
    reader.setAutoTransform(oriented);
    // Known only until the reader has read.
    const QByteArray format = reader.format();
    if (format.isEmpty()) {
        setError(error, QStringLiteral("it is not a picture this program can read"));
        return {};
    }
    const QSize claimed = reader.size();
    const qint64 limitBytes = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    if ((claimed.isValid() && limitBytes > 0 && qint64(claimed.width()) * claimed.height() * 4 > limitBytes)
        || hasMorePixels(claimed, maxPixels)) {
        setError(error, tooLarge(claimed));
        return {};
    }
    ++g_decoded;
    QImage picture;
    // A reader that fails part-way leaves the rows it managed in `picture`: never hand those out.
    if (!reader.read(&picture)) {
        setError(error, QStringLiteral("the picture is damaged or incomplete (%1)").arg(reader.errorString()));
        return {};
    }
    if (format == "jpeg" && !jpegReachesEnd(data)) {
        setError(error, QStringLiteral("the picture is incomplete: the JPEG data ends early or is damaged"));
        return {};
    }
    // A format whose header does not say its size is held to the bound once decoded.
    if (hasMorePixels(picture.size(), maxPixels)) {
        setError(error, tooLarge(picture.size()));
        return {};
    }
    return picture;
}

std::optional<ImageData::Picture> ImageData::pictureWithContentsOfFile(const QString& path, QString* error,
                                                                      bool oriented)
{
    std::optional<QByteArray> data = RegularFile::readAll(path, kMaxFileBytes, error);
    if (!data)
        return std::nullopt;
    QImage image = imageWithData(*data, error, oriented);
    if (image.isNull())
        return std::nullopt;
    return Picture{std::move(*data), std::move(image)};
}

QImage ImageData::imageWithContentsOfFile(const QString& path, QString* error)
{
    std::optional<Picture> picture = pictureWithContentsOfFile(path, error);
    return picture ? std::move(picture->image) : QImage();
}

bool ImageData::isReadable(const QByteArray& data, QString* error)
{
    return !decoded(data, error, false).isNull();
}

bool ImageData::isReadableFile(const QString& path, QString* error)
{
    const std::optional<QByteArray> data = RegularFile::readAll(path, kMaxFileBytes, error);
    return data && isReadable(*data, error);
}

QImage ImageData::pagePictureWithContentsOfFile(const QString& path, QString* error)
{
    const std::optional<QByteArray> data =
        RegularFile::readAll(path, kMaxFileBytes, error, nullptr, RegularFile::Links::Refused);
    return data ? inLayerFormat(decoded(*data, error, false, kPagePictureMaxPixels), error) : QImage();
}

bool ImageData::isReadablePagePicture(const QString& path, QString* error)
{
    const std::optional<QByteArray> data =
        RegularFile::readAll(path, kMaxFileBytes, error, nullptr, RegularFile::Links::Refused);
    return data && !decoded(*data, error, false, kPagePictureMaxPixels).isNull();
}
