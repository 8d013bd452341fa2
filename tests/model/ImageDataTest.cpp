/*
 * Checks ImageData's decoding and encoding against pictures built in memory. PNG and JPEG bytes
 * made here go through imageWithData or imageWithContentsOfFile and must come back in
 * MyTools::kLayerFormat with their size and pixels. Damaged, cut, oversized or missing input must
 * give a null image together with a non-empty error text. The helpers above the tests build the
 * inputs (samplePicture, gradient, jpegData) and compare results (expectSamePixels); each test
 * stands alone, with no state shared between them.
 */
#include "model/ImageData.h"

#include "model/MyTools.h"
#include "TestPictures.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdlib>
#include <utility>

namespace {

// A small picture with opaque, half-transparent, nearly transparent and empty pixels, where
// premultiplication rounding shows.
QImage samplePicture()
{
    // The 7x5 grid gives 35 pixels whose alpha, (x*61 + y*17) % 256, takes many different values;
    // for example x=2, y=3 gives (122+51) % 256 = 173.
    QImage picture = MyTools::createContext(QSizeF(7, 5));
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixelColor(x, y, QColor(37 * x % 256, 200 - 30 * y, 90, (x * 61 + y * 17) % 256));
    // Alpha 3 leaves almost nothing of the colour after premultiplying, where rounding differs
    // most, and the opaque white beside it checks the top of the range.
    picture.setPixelColor(0, 0, QColor(200, 100, 50, 3));
    picture.setPixelColor(1, 0, QColor(255, 255, 255, 255));
    return picture;
}

// Stored (premultiplied) channels equal within one step.
void expectSamePixels(const QImage& actual, const QImage& expected)
{
    // An ASSERT returns only from this helper, so on a size mismatch the loops below never read
    // outside either image.
    ASSERT_EQ(actual.size(), expected.size());
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb a = actual.pixel(x, y);
            const QRgb e = expected.pixel(x, y);
            // A difference of 1 per channel is allowed, to absorb rounding on the way through
            // encoding and decoding; x,y in the message point at the failing pixel.
            EXPECT_LE(std::abs(qAlpha(a) - qAlpha(e)), 1) << x << "," << y;
            EXPECT_LE(std::abs(qRed(a) - qRed(e)), 1) << x << "," << y;
            EXPECT_LE(std::abs(qGreen(a) - qGreen(e)), 1) << x << "," << y;
            EXPECT_LE(std::abs(qBlue(a) - qBlue(e)), 1) << x << "," << y;
        }
}

// Writes through Qt's own JPEG writer, so the tests can choose between a baseline scan and a
// progressive one.
QByteArray jpegData(const QImage& image, bool progressive)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return data;
}

// Channel values wrap every 256 pixels; for example blue at x=20, y=15 is 300 % 256 = 44.
QImage gradient(QSize size)
{
    QImage image = MyTools::createContext(QSizeF(size));
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixelColor(x, y, QColor(x % 256, y % 256, (x * y) % 256));
    return image;
}

TEST(ImageData, PngRoundTripKeepsSizeAndPixels)
{
    const QImage picture = samplePicture();
    const QByteArray png = ImageData::dataOfPNGFile(picture);
    // The bytes must start with the eight-byte PNG signature, so output of any other kind fails
    // here before decoding is tried.
    ASSERT_TRUE(png.startsWith("\x89PNG\r\n\x1a\n"));
    QString error;
    // The error text is used only to explain a failed assertion below.
    const QImage decoded = ImageData::imageWithData(png, &error);
    ASSERT_FALSE(decoded.isNull()) << error.toStdString();
    // Whatever layout the PNG bytes hold, the decoded image is in the layer format.
    EXPECT_EQ(decoded.format(), MyTools::kLayerFormat);
    expectSamePixels(decoded, picture);
}

TEST(ImageData, ForeignLayoutsAreBroughtIntoTheLayerFormat)
{
    const QImage picture = samplePicture();
    // Grey, palette, 16-bit and alpha-free layouts each change what samplePicture holds, so the
    // expected pixels are the converted foreign picture, not the original.
    const QImage::Format formats[] = {QImage::Format_Grayscale8, QImage::Format_Indexed8,
                                      QImage::Format_RGBA64, QImage::Format_RGB888};
    for (const QImage::Format format : formats) {
        const QImage foreign = picture.convertToFormat(format);
        const QImage decoded = ImageData::imageWithData(ImageData::dataOfPNGFile(foreign));
        ASSERT_FALSE(decoded.isNull()) << format;
        EXPECT_EQ(decoded.format(), MyTools::kLayerFormat) << format;
        expectSamePixels(decoded, foreign.convertToFormat(MyTools::kLayerFormat));
    }
}

TEST(ImageData, JpegDecodesAtItsPixelSize)
{
    const QImage picture = gradient(QSize(64, 48));
    // Both the baseline and the progressive encoding must decode at the 64x48 size.
    for (const bool progressive : {false, true}) {
        const QByteArray jpeg = jpegData(picture, progressive);
        const QImage decoded = ImageData::imageWithData(jpeg);
        ASSERT_FALSE(decoded.isNull()) << progressive;
        EXPECT_EQ(decoded.size(), picture.size());
        EXPECT_EQ(decoded.format(), MyTools::kLayerFormat);
        // Bytes after the end of the picture, as some cameras append, do not make it unreadable.
        EXPECT_FALSE(ImageData::imageWithData(jpeg + QByteArray(100, 'x')).isNull()) << progressive;
    }
    // dataOfJPEGFile's own output must also decode at the size it was given.
    EXPECT_EQ(ImageData::imageWithData(ImageData::dataOfJPEGFile(picture)).size(), picture.size());
}

TEST(ImageData, BrokenDataGivesNullWithAReason)
{
    // The image is large enough that the 40 bytes overwritten a third of the way in fall past the
    // header.
    const QByteArray png = ImageData::dataOfPNGFile(gradient(QSize(300, 200)));
    const QByteArray jpeg = jpegData(gradient(QSize(300, 200)), false);
    QByteArray damagedPng = png;
    damagedPng.replace(png.size() / 3, 40, QByteArray(40, '\x5a'));
    // A segment holding an end-of-picture marker, as an embedded thumbnail does, ahead of a cut-off picture.
    const QByteArray jpegWithThumbnail =
        jpeg.left(2) + QByteArray("\xff\xe1\x00\x08xy\xff\xd9zw", 10) + jpeg.mid(2, jpeg.size() / 2);
    const struct {
        const char* name;
        QByteArray data;
    } cases[] = {
        {"empty", QByteArray()},
        {"not a picture", QByteArray("just some text, not a picture")},
        {"png cut in half", png.left(png.size() / 2)},
        {"png without its last 20 bytes", png.left(png.size() - 20)},
        {"png with damaged image data", damagedPng},
        {"jpeg cut in half", jpeg.left(jpeg.size() / 2)},
        {"progressive jpeg cut in half", jpegData(gradient(QSize(300, 200)), true).left(jpeg.size() / 2)},
        {"jpeg with thumbnail cut in half", jpegWithThumbnail},
    };
    // Every case must give a null image and also say why; a null image with an empty error fails
    // the second check.
    for (const auto& c : cases) {
        QString error;
        EXPECT_TRUE(ImageData::imageWithData(c.data, &error).isNull()) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
}

// Pictures come inside project files from anyone: a header that asks for more pixels than Qt allows a
// decoded picture is refused before any memory is taken for them.
TEST(ImageData, APictureOverQtsAllocationLimitIsRefused)
{
    // 30000 x 30000 is 900,000,000 pixels; 0x7fffffff squared does not fit in 32 bits; 1 x
    // 0x7fffffff has one huge side.
    for (const auto& [width, height] : {std::pair<quint32, quint32>{30000, 30000}, {0x7fffffff, 0x7fffffff}, {1, 0x7fffffff}}) {
        QString error;
        EXPECT_TRUE(ImageData::imageWithData(TestPictures::pngHeaderOnly(width, height), &error).isNull()) << width << "x" << height;
        EXPECT_FALSE(error.isEmpty()) << width << "x" << height;
    }
}

TEST(ImageData, ReadsFilesAndReportsMissingOrTruncatedOnes)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QImage picture = samplePicture();
    const QByteArray png = ImageData::dataOfPNGFile(picture);
    // The QFile closes when the lambda returns, so the bytes are on disk before the returned path
    // is read.
    const auto write = [&folder](const QString& name, const QByteArray& data) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return file.fileName();
    };

    QString error;
    expectSamePixels(ImageData::imageWithContentsOfFile(write("whole.png", png), &error), picture);
    EXPECT_TRUE(error.isEmpty());

    // A file 30 bytes short and a path never written to must both fail with a reason.
    const QString paths[] = {write("cut.png", png.left(png.size() - 30)), folder.filePath("missing.png")};
    for (const QString& path : paths) {
        // Cleared on each round, so a message left over from an earlier path cannot satisfy the
        // check.
        error.clear();
        EXPECT_TRUE(ImageData::imageWithContentsOfFile(path, &error).isNull()) << path.toStdString();
        EXPECT_FALSE(error.isEmpty()) << path.toStdString();
    }
}

TEST(ImageData, NoDataForANullPicture)
{
    // A null picture gives empty bytes in both formats.
    EXPECT_TRUE(ImageData::dataOfPNGFile(QImage()).isEmpty());
    EXPECT_TRUE(ImageData::dataOfJPEGFile(QImage()).isEmpty());
}

}  // namespace
