/*
 * Tests PngDecoder::decode against PNGs from PngEncoder, from Qt's writer and built by hand from
 * chunks, sorting each result into Decoded, Unsupported or Failed. A decoded image must be
 * premultiplied and equal to its source or to what Qt's reader gives; Unsupported marks data the
 * decoder leaves to Qt; Failed marks damaged data and carries a reason. The helpers build chunks
 * with their CRCs, IHDR data, zlib streams and raw filtered rows, and filtersUsed inflates a
 * file's rows to see which filters its writer chose.
 */
#include "model/PngDecoder.h"

#include "TestPictures.h"
#include "model/PngEncoder.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QtEndian>

#include <gtest/gtest.h>

#include <zlib.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace TestPictures;

using Outcome = PngDecoder::Outcome;

// Every built file starts with these eight bytes; data shorter than them is expected to be
// Unsupported rather than Failed.
const QByteArray kSignature("\x89PNG\r\n\x1a\n", 8);

QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray chunk(const QByteArray& type, const QByteArray& data)
{
    // A chunk is laid out as PNG requires: the big-endian data length, then type and data, then
    // the CRC-32 of type and data, so hand-built chunks pass the decoder's checks unless a case
    // damages them on purpose.
    const QByteArray typed = type + data;
    const auto crc = crc32_z(0, reinterpret_cast<const Bytef*>(typed.constData()), static_cast<z_size_t>(typed.size()));
    return bigEndian(static_cast<quint32>(data.size())) + typed + bigEndian(static_cast<quint32>(crc));
}

QByteArray header(quint32 width, quint32 height, char colorType = 6, char depth = 8, char interlace = 0)
{
    // IHDR data in order: width, height, bit depth, colour type, zero compression and filter
    // methods, then interlace. Bytes 10 and 11 are the two methods, which the damaged cases
    // replace; the defaults give 8-bit RGBA.
    return bigEndian(width) + bigEndian(height) + depth + colorType + QByteArray(2, '\0') + interlace;
}

QByteArray zlibOf(const QByteArray& raw)
{
    // The buffer starts at compressBound, the most compress can need for this input, and is cut to
    // the length compress reports.
    QByteArray out(static_cast<qsizetype>(compressBound(static_cast<uLong>(raw.size()))), '\0');
    auto length = static_cast<uLongf>(out.size());
    compress(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(raw.constData()),
             static_cast<uLong>(raw.size()));
    out.truncate(static_cast<qsizetype>(length));
    return out;
}

// A PNG of the given header and zlib stream, with `before` and `after` chunks around a single IDAT.
QByteArray pngOf(const QByteArray& ihdr, const QByteArray& stream, const QByteArray& before = {},
                 const QByteArray& after = {})
{
    return kSignature + chunk("IHDR", ihdr) + before + chunk("IDAT", stream) + after + chunk("IEND", {});
}

// Filtered rows of a width x height RGBA picture: filter byte `filter`, then bytes counting up.
QByteArray rawRows(int width, int height, char filter = 0)
{
    // Each row takes 1 + width * 4 bytes, so a 3x2 picture gives 26 bytes with the second row's
    // filter byte at index 13; the counting values wrap past 255.
    QByteArray raw;
    for (int y = 0; y < height; ++y) {
        raw += filter;
        for (int i = 0; i < width * 4; ++i)
            raw += static_cast<char>(y * 31 + i);
    }
    return raw;
}

// The row filters a PNG's image data uses (the file is assumed sound).
std::set<int> filtersUsed(const QByteArray& png, int channels)
{
    QByteArray stream;
    // Width and height sit at bytes 16 and 20, after the 8-byte signature and the IHDR chunk's
    // 4-byte length and 4-byte type; 8-bit samples are assumed.
    const int width = static_cast<int>(qFromBigEndian<quint32>(png.constData() + 16));
    const int height = static_cast<int>(qFromBigEndian<quint32>(png.constData() + 20));
    // Each chunk adds 12 bytes of length, type and CRC around its data; the data of every IDAT is
    // joined into one zlib stream.
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const qsizetype length = qFromBigEndian<quint32>(png.constData() + at);
        if (png.mid(at + 4, 4) == "IDAT")
            stream += png.mid(at + 8, length);
        at += 12 + length;
    }
    const qsizetype lineBytes = qsizetype(width) * channels + 1;
    QByteArray raw(lineBytes * height, '\0');
    auto length = static_cast<uLongf>(raw.size());
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(raw.data()), &length,
                         reinterpret_cast<const Bytef*>(stream.constData()), static_cast<uLong>(stream.size())),
              Z_OK);
    std::set<int> filters;
    // The first byte of each inflated row is that row's filter type.
    for (qsizetype at = 0; at < raw.size(); at += lineBytes)
        filters.insert(raw.at(at));
    return filters;
}

QImage noise(QSize size)
{
    // A fixed seed gives the same pixels each run, and premultiplying each random value keeps
    // every pixel valid in the premultiplied format.
    QRandomGenerator random(9);
    QImage image(size, kPremultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qPremultiply(random.generate()));
    return image;
}

struct Picture {
    const char* name;
    QImage image;
};

std::vector<Picture> pictures()
{
    QImage translucentPixel(QSize(1, 1), kPremultiplied);
    translucentPixel.fill(QColor(200, 100, 50, 77));
    QImage transparent(QSize(64, 48), kPremultiplied);
    transparent.fill(Qt::transparent);
    return {
        {"transparent", transparent},
        {"opaque", opaqueGradient(QSize(300, 200))},
        {"translucent", translucentGradient(QSize(300, 200))},
        {"every premultiplied value", everyPremultipliedValue()},
        {"one opaque pixel", opaqueGradient(QSize(1, 1))},
        {"one translucent pixel", translucentPixel},
        {"odd width", translucentGradient(QSize(37, 5))},
        {"one column", translucentGradient(QSize(1, 40))},
        {"drawn layer", drawnLayer(QSize(640, 480))},
        {"noise", noise(QSize(200, 150))},
    };
}

void expectDecodesTo(const QByteArray& png, const QImage& expected, const std::string& name)
{
    const PngDecoder::Result result = PngDecoder::decode(png);
    // The ASSERT ends the helper on any other outcome, printing the decoder's reason, so format
    // and pixel checks run only on a decoded image.
    ASSERT_EQ(result.outcome, Outcome::Decoded) << name << ": " << result.reason.toStdString();
    EXPECT_EQ(result.image.format(), kPremultiplied) << name;
    EXPECT_TRUE(result.image == expected) << name;
}

QByteArray qtPng(const QImage& image, int quality)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(quality);
    EXPECT_TRUE(writer.write(image));
    return data;
}

QImage qtDecoded(const QByteArray& png)
{
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    // Qt's result is converted to the same premultiplied format so the two images can be compared
    // directly.
    return QImageReader(&buffer, "png").read().convertToFormat(kPremultiplied);
}

TEST(PngDecoder, OurPngsDecodeToTheBytesTheyWereWrittenFrom)
{
    const PngEncoder::Filter filters[] = {PngEncoder::Filter::None, PngEncoder::Filter::Sub, PngEncoder::Filter::Up,
                                          PngEncoder::Filter::SmallestOfNoneSubUp};
    for (const Picture& picture : pictures()) {
        // Each picture is decoded from the encoder's default output and from each single filter
        // choice, covering every way the encoder can filter rows.
        expectDecodesTo(PngEncoder::encode(picture.image), picture.image, picture.name);
        for (const PngEncoder::Filter filter : filters)
            expectDecodesTo(PngEncoder::encode(picture.image, {filter, PngEncoder::Matching::General, 6, 3}),
                            picture.image, std::string(picture.name) + " filter " + std::to_string(int(filter)));
    }
}

// Qt's writer chooses among all five filters row by row, and writes straight ARGB32 and RGB32 pictures as
// RGBA and RGB; what we read must be what Qt reads, to the byte.
TEST(PngDecoder, QtsPngsDecodeAsQtDecodesThem)
{
    std::set<int> rgbaFilters;
    std::set<int> rgbFilters;
    for (const Picture& picture : pictures())
        for (const QImage::Format format : {QImage::Format_ARGB32, QImage::Format_RGB32})
            for (const int quality : {-1, 0, 90}) {
                const QByteArray png = qtPng(picture.image.convertToFormat(format), quality);
                const std::string name = std::string(picture.name) + " format " + std::to_string(format)
                                         + " quality " + std::to_string(quality);
                expectDecodesTo(png, qtDecoded(png), name);
                // Byte 25 is IHDR's colour type; 6 means RGBA, and any other value is taken here
                // as three-channel RGB.
                const bool rgba = png.at(25) == 6;
                for (const int filter : filtersUsed(png, rgba ? 4 : 3))
                    (rgba ? rgbaFilters : rgbFilters).insert(filter);
            }
    // The union over all pictures, formats and qualities must reach all five filters for both
    // layouts, so the comparisons above have met each of them.
    EXPECT_EQ(rgbaFilters, (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(rgbFilters, (std::set<int>{0, 1, 2, 3, 4}));
}

// Chunks that a reader may skip are skipped; chunks that change the pixels, and layouts read only by Qt,
// leave the picture to Qt's reader.
TEST(PngDecoder, OtherLayoutsAreLeftToQt)
{
    const QByteArray stream = zlibOf(rawRows(3, 2));
    // tEXt is an ancillary chunk a reader may skip, and PLTE in a truecolour picture is only a
    // suggested palette, so neither stops decoding.
    const QByteArray text = chunk("tEXt", QByteArray("Software\0Peltra", 15));
    const QImage grey = translucentGradient(QSize(9, 7)).convertToFormat(QImage::Format_Grayscale8);
    const struct {
        const char* name;
        QByteArray data;
        Outcome outcome;
    } cases[] = {
        {"text before and after the image data", pngOf(header(3, 2), stream, text, text), Outcome::Decoded},
        {"suggested palette", pngOf(header(3, 2), stream, chunk("PLTE", QByteArray(6, '\1'))), Outcome::Decoded},
        {"bytes after the end", pngOf(header(3, 2), stream) + "trailing", Outcome::Decoded},
        {"bytes after the zlib stream", pngOf(header(3, 2), stream + "xyz"), Outcome::Decoded},
        {"not a PNG", QByteArray("GIF89a and more"), Outcome::Unsupported},
        {"empty", QByteArray(), Outcome::Unsupported},
        {"grey", qtPng(grey, -1), Outcome::Unsupported},
        {"palette", qtPng(grey.convertToFormat(QImage::Format_Indexed8), -1), Outcome::Unsupported},
        {"16-bit", qtPng(translucentGradient(QSize(9, 7)).convertToFormat(QImage::Format_RGBA64), -1),
         Outcome::Unsupported},
        {"interlaced", pngOf(header(3, 2, 6, 8, 1), stream), Outcome::Unsupported},
        {"colour key", pngOf(header(3, 2, 2), stream, chunk("tRNS", QByteArray(6, '\0'))), Outcome::Unsupported},
        {"gamma", pngOf(header(3, 2), stream, chunk("gAMA", bigEndian(45455))), Outcome::Unsupported},
        {"unknown critical chunk", pngOf(header(3, 2), stream, chunk("ZZZZ", "x")), Outcome::Unsupported},
    };
    for (const auto& c : cases) {
        const PngDecoder::Result result = PngDecoder::decode(c.data);
        EXPECT_EQ(result.outcome, c.outcome) << c.name << ": " << result.reason.toStdString();
        // Only a decoded result holds an image; every other outcome returns a null one.
        EXPECT_EQ(result.image.isNull(), c.outcome != Outcome::Decoded) << c.name;
    }
}

void expectFails(const QByteArray& data, const std::string& name)
{
    // A failure must come with a null image and a non-empty reason.
    const PngDecoder::Result result = PngDecoder::decode(data);
    EXPECT_EQ(result.outcome, Outcome::Failed) << name;
    EXPECT_TRUE(result.image.isNull()) << name;
    EXPECT_FALSE(result.reason.isEmpty()) << name;
}

TEST(PngDecoder, DamagedDataFailsWithAReason)
{
    const QByteArray rows = rawRows(3, 2);
    const QByteArray stream = zlibOf(rows);
    QByteArray badAdler = stream;
    // Flipping the low bit of the last byte spoils the Adler-32 checksum that ends a zlib stream
    // while leaving the compressed data itself intact.
    badAdler[badAdler.size() - 1] = static_cast<char>(badAdler.back() ^ 1);
    QByteArray badFilter = rows;
    // Index 13 is the second row's filter byte, and 5 lies past the filter types 0 to 4.
    badFilter[13] = 5;
    const QByteArray idat = chunk("IDAT", stream);
    const QByteArray ihdr = kSignature + chunk("IHDR", header(3, 2));
    // "one row short" holds only the first 13-byte row, and "RGB rows in an RGBA header" claims a
    // 4x2 RGBA picture, which needs 34 bytes, over the 26 of a 3x2 stream.
    const struct {
        const char* name;
        QByteArray data;
    } cases[] = {
        {"zero width", pngOf(header(0, 2), stream)},
        {"zero height", pngOf(header(3, 0), stream)},
        {"width past PNG's limit", pngOf(header(0x80000000, 2), stream)},
        {"huge picture", pngOf(header(100000, 100000), stream)},
        {"picture just over the allocation limit", pngOf(header(16385, 4096), stream)},
        {"unknown compression", pngOf(header(3, 2).replace(10, 1, "\1"), stream)},
        {"unknown filter method", pngOf(header(3, 2).replace(11, 1, "\1"), stream)},
        {"unknown interlace", pngOf(header(3, 2, 6, 8, 2), stream)},
        {"short header", kSignature + chunk("IHDR", header(3, 2).left(12)) + idat + chunk("IEND", {})},
        {"header not first", kSignature + chunk("tEXt", "a\0b") + chunk("IHDR", header(3, 2)) + idat},
        {"second header", pngOf(header(3, 2), stream, chunk("IHDR", header(3, 2)))},
        {"no image data", ihdr + chunk("IEND", {})},
        {"no end", ihdr + idat},
        {"image data split", ihdr + chunk("IDAT", stream.left(5)) + chunk("tEXt", "a\0b")
                                 + chunk("IDAT", stream.mid(5)) + chunk("IEND", {})},
        {"one row short", pngOf(header(3, 2), zlibOf(rows.left(13)))},
        {"one byte short", pngOf(header(3, 2), zlibOf(rows.chopped(1)))},
        {"one byte long", pngOf(header(3, 2), zlibOf(rows + 'x'))},
        {"one row long", pngOf(header(3, 2), zlibOf(rows + rows.left(13)))},
        {"zlib stream without its checksum", pngOf(header(3, 2), stream.chopped(4))},
        {"zlib stream cut short", pngOf(header(3, 2), stream.chopped(6))},
        {"wrong checksum", pngOf(header(3, 2), badAdler)},
        {"not a zlib stream", pngOf(header(3, 2), rows)},
        {"unknown row filter", pngOf(header(3, 2), zlibOf(badFilter))},
        {"RGB rows in an RGBA header", pngOf(header(4, 2), stream)},
        {"chunk length past PNG's limit", ihdr + bigEndian(0x80000000) + "IDAT" + QByteArray(20, '\0')},
    };
    for (const auto& c : cases)
        expectFails(c.data, c.name);
}

// Cut anywhere or with any one byte changed, a small PNG never decodes: lengths, CRCs and the stream's own
// checksum catch every case, without reading outside the data.
TEST(PngDecoder, EveryCutAndEveryChangedByteIsCaught)
{
    for (const QImage& image : {translucentGradient(QSize(13, 9)), opaqueGradient(QSize(11, 6))}) {
        const QByteArray png = PngEncoder::encode(image);
        ASSERT_EQ(PngDecoder::decode(png).outcome, Outcome::Decoded);
        // Every prefix of the file is tried: shorter than the signature it is not recognised as
        // PNG at all, from the signature on it must fail.
        for (qsizetype cut = 0; cut < png.size(); ++cut) {
            const PngDecoder::Result result = PngDecoder::decode(png.left(cut));
            EXPECT_EQ(result.outcome, cut < kSignature.size() ? Outcome::Unsupported : Outcome::Failed) << cut;
        }
        for (qsizetype at = 0; at < png.size(); ++at) {
            QByteArray changed = png;
            // XOR with 0x10 changes one bit of each byte in turn; only a Decoded outcome is ruled
            // out, since a change inside the signature gives Unsupported instead of Failed.
            changed[at] = static_cast<char>(changed.at(at) ^ 0x10);
            EXPECT_NE(PngDecoder::decode(changed).outcome, Outcome::Decoded) << at;
        }
    }
}

}  // namespace
