/*
 * Tests a PNG encoder by taking its output apart by hand and by reading it back with Qt.
 * checkedChunks walks the chunk list and checks each CRC with zlib. checkedLayout builds on it: it
 * checks the IHDR fields, joins the IDAT payloads and inflates them to the exact size of the
 * filtered rows. decoded and expectSamePixels then compare Qt's reading with the source pixels.
 * The tests run a table of pictures, foreign formats, every filter, matching and thread setting, a
 * noisy picture and a null picture through this path.
 */
#include "model/PngEncoder.h"

#include "TestPictures.h"

#include <QBuffer>
#include <QImageReader>
#include <QRandomGenerator>
#include <QtEndian>

#include <gtest/gtest.h>

#include <zlib.h>

#include <string>
#include <vector>

namespace {

using namespace TestPictures;

// PNG header colour types: 2 is truecolour and 6 is truecolour with alpha. checkedLayout derives
// three or four channels a pixel from them.
constexpr int kColorTypeRgb = 2;
constexpr int kColorTypeRgba = 6;

struct Chunk {
    QByteArray type;
    QByteArray data;
};

// Reads four bytes at `at` as an unsigned big-endian number, the way PNG stores lengths, sizes and
// CRCs. The caller must make sure the four bytes exist.
quint32 bigEndianAt(const QByteArray& data, qsizetype at)
{
    return qFromBigEndian<quint32>(data.constData() + at);
}

// The file's chunks in order, after checking the signature, that every chunk lies inside the data and that
// every CRC matches its type and data.
std::vector<Chunk> checkedChunks(const QByteArray& png)
{
    std::vector<Chunk> chunks;
    EXPECT_TRUE(png.startsWith("\x89PNG\r\n\x1a\n"));
    // Starts past the 8-byte signature. Each chunk is a 4-byte length, a 4-byte type, the data and
    // a 4-byte CRC, hence the 12 extra bytes; an empty IEND takes exactly 12.
    for (qsizetype at = 8; at < png.size();) {
        if (at + 12 > png.size()) {
            ADD_FAILURE() << "chunk header past the end at " << at;
            break;
        }
        const qsizetype length = bigEndianAt(png, at);
        if (at + 12 + length > png.size()) {
            ADD_FAILURE() << "chunk data past the end at " << at;
            break;
        }
        // The CRC covers the type and the data but not the length, so it starts 4 bytes in and
        // spans length + 4 bytes.
        const auto* typed = reinterpret_cast<const Bytef*>(png.constData() + at + 4);
        EXPECT_EQ(crc32_z(0, typed, static_cast<z_size_t>(length + 4)), bigEndianAt(png, at + 8 + length))
            << "chunk at " << at;
        chunks.push_back({png.mid(at + 4, 4), png.mid(at + 8, length)});
        at += 12 + length;
    }
    return chunks;
}

struct Layout {
    int colorType = -1;
    QByteArray inflated;  // the filtered rows, inflated with zlib (which checks the stream's Adler-32)
};

// Checks the chunk order (IHDR, one or more IDAT, IEND) and the header against the picture.
Layout checkedLayout(const QByteArray& png, QSize size)
{
    Layout layout;
    const std::vector<Chunk> chunks = checkedChunks(png);
    // Fewer than three chunks cannot hold IHDR, an IDAT and IEND. The layout comes back with
    // colour type -1 and nothing inflated, so the callers' comparisons fail too.
    if (chunks.size() < 3) {
        ADD_FAILURE() << "too few chunks";
        return layout;
    }
    EXPECT_EQ(chunks.front().type, "IHDR");
    EXPECT_EQ(chunks.back().type, "IEND");
    EXPECT_TRUE(chunks.back().data.isEmpty());
    const QByteArray& header = chunks.front().data;
    EXPECT_EQ(header.size(), 13);
    if (header.size() != 13)
        return layout;
    EXPECT_EQ(bigEndianAt(header, 0), quint32(size.width()));
    EXPECT_EQ(bigEndianAt(header, 4), quint32(size.height()));
    // Bit depth 8. The three bytes after the colour type (compression, filter and interlace
    // method) must all be zero.
    EXPECT_EQ(header.at(8), 8);
    EXPECT_EQ(header.mid(10), QByteArray(3, '\0'));
    layout.colorType = header.at(9);

    QByteArray stream;
    // Every chunk between the first and the last must be IDAT, and their payloads join into one
    // zlib stream.
    for (size_t i = 1; i + 1 < chunks.size(); ++i) {
        EXPECT_EQ(chunks[i].type, "IDAT");
        stream += chunks[i].data;
    }
    const int channels = layout.colorType == kColorTypeRgb ? 3 : 4;
    // Each row is one filter-type byte plus width × channels bytes; 300×200 RGB gives 200 × (900 +
    // 1) = 180200 bytes.
    const qsizetype expected = qsizetype(size.height()) * (qsizetype(size.width()) * channels + 1);
    // One spare byte lets an over-long stream show up: uncompress then fills past the expected
    // size or reports the buffer full, and either way the checks below fail.
    layout.inflated.resize(expected + 1);
    auto length = static_cast<uLongf>(layout.inflated.size());
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(layout.inflated.data()), &length,
                         reinterpret_cast<const Bytef*>(stream.constData()), static_cast<uLong>(stream.size())),
              Z_OK);
    EXPECT_EQ(qsizetype(length), expected);
    layout.inflated.truncate(qsizetype(length));
    return layout;
}

QImage decoded(const QByteArray& png)
{
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    QImage image;
    EXPECT_TRUE(reader.read(&image)) << reader.errorString().toStdString();
    // Converted to the premultiplied format so that it can be compared pixel by pixel with the
    // source pictures.
    return image.convertToFormat(kPremultiplied);
}

// Premultiplied again, every pixel reads back as stored: opaque ones exactly by construction, translucent
// ones because straight colour is rounded to within half a step.
void expectSamePixels(const QImage& actual, const QImage& expected, const std::string& name)
{
    ASSERT_EQ(actual.size(), expected.size()) << name;
    int mismatches = 0;
    // Reporting stops after five mismatches, so that one wrong picture does not flood the output.
    for (int y = 0; y < expected.height() && mismatches < 5; ++y)
        for (int x = 0; x < expected.width() && mismatches < 5; ++x) {
            const QRgb a = actual.pixel(x, y);
            const QRgb e = expected.pixel(x, y);
            if (a != e) {
                ++mismatches;
                ADD_FAILURE() << name << " at " << x << "," << y << ": " << std::hex << a << " != " << e;
            }
        }
}

struct Picture {
    const char* name;
    QImage image;
    int colorType;
};

std::vector<Picture> pictures()
{
    // Each picture is paired with the colour type the encoder must pick: RGB only where every
    // pixel is opaque.
    return {
        {"transparent", filled(QSize(64, 48), Qt::transparent), kColorTypeRgba},
        {"opaque", opaqueGradient(QSize(300, 200)), kColorTypeRgb},
        {"translucent", translucentGradient(QSize(300, 200)), kColorTypeRgba},
        {"every premultiplied value", everyPremultipliedValue(), kColorTypeRgba},
        {"one opaque pixel", filled(QSize(1, 1), QColor(10, 20, 30)), kColorTypeRgb},
        {"one translucent pixel", filled(QSize(1, 1), QColor(200, 100, 50, 77)), kColorTypeRgba},
        {"odd width", translucentGradient(QSize(37, 5)), kColorTypeRgba},
        {"one column", translucentGradient(QSize(1, 40)), kColorTypeRgba},
        {"icon", opaqueGradient(QSize(133, 93)), kColorTypeRgb},
        {"opaque but for the last pixel", [] {
             QImage image = opaqueGradient(QSize(133, 93));
             // A single fully transparent pixel in the corner must be enough to force RGBA.
             image.setPixel(132, 92, 0);
             return image;
         }(), kColorTypeRgba},
        {"drawn layer", drawnLayer(QSize(1280, 960)), kColorTypeRgba},
    };
}

TEST(PngEncoder, PicturesRoundTripThroughQtsReader)
{
    for (const Picture& picture : pictures()) {
        SCOPED_TRACE(picture.name);
        const QByteArray png = PngEncoder::encode(picture.image);
        const Layout layout = checkedLayout(png, picture.image.size());
        EXPECT_EQ(layout.colorType, picture.colorType);
        expectSamePixels(decoded(png), picture.image, picture.name);
    }
}

TEST(PngEncoder, ChannelsPastAlphaAreClampedToWhite)
{
    QImage image = filled(QSize(1, 1), Qt::transparent);
    // Alpha 0x33 = 51, red 0xC8 = 200, green 0x28 = 40, blue 0x0A = 10. Made straight, red is
    // 200·255/51 = 1000 and is clamped to 255, green becomes 200 and blue 50, as expected below.
    image.setPixel(0, 0, 0x33C8280A);  // red 200 under alpha 51: straight it would be 1000
    QBuffer buffer;
    buffer.setData(PngEncoder::encode(image));
    buffer.open(QIODevice::ReadOnly);
    // No format is named here, so the reader finds it from the data.
    const QImage straight = QImageReader(&buffer).read().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(straight.pixel(0, 0), qRgba(255, 200, 50, 51));
}

TEST(PngEncoder, OtherFormatsAreWrittenAsTheirPremultipliedForm)
{
    const QImage source = translucentGradient(QSize(45, 31));
    const QImage::Format formats[] = {QImage::Format_ARGB32, QImage::Format_RGB32, QImage::Format_RGB888,
                                      QImage::Format_Grayscale8, QImage::Format_RGBA8888, QImage::Format_Indexed8};
    for (const QImage::Format format : formats) {
        const QImage foreign = source.convertToFormat(format);
        const QByteArray png = PngEncoder::encode(foreign);
        const Layout layout = checkedLayout(png, foreign.size());
        // The colour type follows whether the converted image has an alpha channel; RGB32 and
        // Grayscale8, for instance, must come out as RGB.
        EXPECT_EQ(layout.colorType, foreign.hasAlphaChannel() ? kColorTypeRgba : kColorTypeRgb) << format;
        expectSamePixels(decoded(png), foreign.convertToFormat(kPremultiplied), std::to_string(format));
    }
}

// Every filter and deflate setting, on one thread and cut into uneven strips; the filters that look at the
// row above must see the true row above at every strip's first row.
TEST(PngEncoder, EveryFilterAndStripCountRoundTrips)
{
    const QImage images[] = {drawnLayer(QSize(401, 701)), opaqueGradient(QSize(513, 517))};
    const PngEncoder::Filter filters[] = {PngEncoder::Filter::None, PngEncoder::Filter::Sub, PngEncoder::Filter::Up,
                                          PngEncoder::Filter::SmallestOfNoneSubUp};
    for (const QImage& image : images)
        for (const PngEncoder::Filter filter : filters)
            for (const PngEncoder::Matching matching : {PngEncoder::Matching::RunLength, PngEncoder::Matching::General})
                for (const int threads : {1, 3, 7}) {
                    const std::string name = std::to_string(image.width()) + " filter "
                                             + std::to_string(static_cast<int>(filter)) + " matching "
                                             + std::to_string(static_cast<int>(matching)) + " threads "
                                             + std::to_string(threads);
                    SCOPED_TRACE(name);
                    const QByteArray png = PngEncoder::encode(image, {filter, matching, 4, threads});
                    const Layout layout = checkedLayout(png, image.size());
                    const int channels = layout.colorType == kColorTypeRgb ? 3 : 4;
                    const qsizetype rowBytes = qsizetype(image.width()) * channels + 1;
                    // Steps through the inflated data one row at a time and reads each row's
                    // filter byte. None, Sub and Up are compared with that byte as numbers, and
                    // the smallest-of choice may use any of the three, hence at most 2.
                    for (qsizetype at = 0; at < layout.inflated.size(); at += rowBytes) {
                        const int used = layout.inflated.at(at);
                        if (filter != PngEncoder::Filter::SmallestOfNoneSubUp)
                            ASSERT_EQ(used, static_cast<int>(filter)) << "row " << at / rowBytes;
                        else
                            ASSERT_LE(used, 2) << "row " << at / rowBytes;
                    }
                    expectSamePixels(decoded(png), image, name);
                }
}

TEST(PngEncoder, LargePicturesSpanSeveralDataChunks)
{
    // Noise hardly compresses, so the stream outgrows one chunk.
    QImage noise(QSize(1024, 1024), kPremultiplied);
    // A fixed seed makes the noise the same on every run. Setting bit 24 keeps alpha from being 0,
    // so no pixel premultiplies to all zeros.
    QRandomGenerator random(11);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, qPremultiply(random.generate() | 0x01000000));
    const QByteArray png = PngEncoder::encode(noise);
    const std::vector<Chunk> chunks = checkedChunks(png);
    EXPECT_GT(std::count_if(chunks.begin(), chunks.end(), [](const Chunk& chunk) { return chunk.type == "IDAT"; }),
              1);
    // The result is not used; the call is there for its checks on the header and on the stream
    // joined across several chunks.
    checkedLayout(png, noise.size());
    expectSamePixels(decoded(png), noise, "noise");
}

TEST(PngEncoder, NullPictureGivesNoData)
{
    // A null image gives an empty byte array rather than a PNG with no pixels.
    EXPECT_TRUE(PngEncoder::encode(QImage()).isEmpty());
}

}  // namespace
