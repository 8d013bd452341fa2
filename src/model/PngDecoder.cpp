#include "model/PngDecoder.h"

#include <QImageReader>
#include <QScopeGuard>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Outcome = PngDecoder::Outcome;
using Result = PngDecoder::Result;

constexpr QImage::Format kDecodedFormat = QImage::Format_ARGB32_Premultiplied;
constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
constexpr qsizetype kSignatureLength = 8;
// Length, type and CRC around every chunk's data.
constexpr qsizetype kChunkOverhead = 12;
constexpr quint32 kMaxPngValue = 0x7FFFFFFF;
constexpr quint32 kHeaderLength = 13;
constexpr uchar kBitDepth = 8;
constexpr uchar kColorTypeRgb = 2;
constexpr uchar kColorTypeRgba = 6;
constexpr uchar kLastInterlaceMethod = 1;
// Rows are inflated this many bytes at a time, or one row when rows are longer: large enough that zlib
// copies long matches in its fast loop, small enough to stay in cache while the rows are unfiltered.
constexpr qsizetype kBatchBytes = 128 * 1024;

enum RowFilter : uchar { None = 0, Sub = 1, Up = 2, Average = 3, Paeth = 4 };

struct Chunk {
    QByteArrayView type;
    const uchar* data = nullptr;
    quint32 length = 0;

    // Ancillary chunks (lower-case first letter) may be skipped by a reader that does not know them.
    bool isCritical() const { return (type.front() & 0x20) == 0; }
};

struct Header {
    int width = 0;
    int height = 0;
    int channels = 0;

    qsizetype rowBytes() const { return qsizetype(width) * channels; }
};

Result unsupported()
{
    return {Outcome::Unsupported, {}, {}};
}

Result failed(const QString& reason)
{
    return {Outcome::Failed, {}, reason};
}

quint32 bigEndianAt(const uchar* at)
{
    return qFromBigEndian<quint32>(at);
}

// The chunk at `at`, which then moves past it; false with the reason when the chunk does not lie inside the
// data or its CRC does not match.
bool readChunk(const QByteArray& data, qsizetype& at, Chunk& chunk, QString& reason)
{
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    if (data.size() - at < kChunkOverhead) {
        reason = QStringLiteral("the PNG data is truncated");
        return false;
    }
    const quint32 length = bigEndianAt(bytes + at);
    if (length > kMaxPngValue || data.size() - at - kChunkOverhead < qsizetype(length)) {
        reason = QStringLiteral("the PNG data is truncated");
        return false;
    }
    const uchar* typed = bytes + at + 4;
    if (crc32_z(0, typed, length + 4) != bigEndianAt(typed + 4 + length)) {
        reason = QStringLiteral("a PNG chunk is damaged (its CRC does not match)");
        return false;
    }
    chunk = {QByteArrayView(typed, 4), typed + 4, length};
    at += kChunkOverhead + length;
    return true;
}

// Paeth's predictor: whichever of left, above and upper left is nearest to left + above - upper left.
uchar paeth(int left, int above, int upperLeft)
{
    const int estimate = left + above - upperLeft;
    const int toLeft = std::abs(estimate - left);
    const int toAbove = std::abs(estimate - above);
    const int toUpperLeft = std::abs(estimate - upperLeft);
    if (toLeft <= toAbove && toLeft <= toUpperLeft)
        return static_cast<uchar>(left);
    return static_cast<uchar>(toAbove <= toUpperLeft ? above : upperLeft);
}

// The four bytes of each word added byte by byte, without carries from one byte into the next.
quint32 addBytes(quint32 a, quint32 b)
{
    constexpr quint32 kLow7 = 0x7F7F7F7F;
    return ((a & kLow7) + (b & kLow7)) ^ ((a ^ b) & ~kLow7);
}

// Sub on RGBA rows, a pixel at a time: the byte-wise sum has a chain of dependencies four times shorter.
void unfilterSubRgba(uchar* row, qsizetype bytes)
{
    quint32 left = 0;
    for (qsizetype i = 0; i < bytes; i += 4) {
        quint32 residual = 0;
        std::memcpy(&residual, row + i, 4);
        left = addBytes(residual, left);
        std::memcpy(row + i, &left, 4);
    }
}

// Undoes the row's filter in place; `above` is the row above, unfiltered (zeros above the first row).
bool unfilter(uchar filter, uchar* row, const uchar* above, qsizetype bytes, int bpp)
{
    switch (filter) {
    case None:
        return true;
    case Sub:
        if (bpp == 4) {
            unfilterSubRgba(row, bytes);
            return true;
        }
        for (qsizetype i = bpp; i < bytes; ++i)
            row[i] = static_cast<uchar>(row[i] + row[i - bpp]);
        return true;
    case Up:
        for (qsizetype i = 0; i < bytes; ++i)
            row[i] = static_cast<uchar>(row[i] + above[i]);
        return true;
    case Average:
        for (qsizetype i = 0; i < bpp; ++i)
            row[i] = static_cast<uchar>(row[i] + above[i] / 2);
        for (qsizetype i = bpp; i < bytes; ++i)
            row[i] = static_cast<uchar>(row[i] + (row[i - bpp] + above[i]) / 2);
        return true;
    case Paeth:
        for (qsizetype i = 0; i < bpp; ++i)
            row[i] = static_cast<uchar>(row[i] + above[i]);
        for (qsizetype i = bpp; i < bytes; ++i)
            row[i] = static_cast<uchar>(row[i] + paeth(row[i - bpp], above[i], above[i - bpp]));
        return true;
    default:
        return false;
    }
}

// A straight pixel read as R, G, B, A bytes, premultiplied and rounded as Qt's conversion from ARGB32 rounds,
// so that the picture equals what Qt's reader gives.
QRgb premultipliedOf(quint32 rgba)
{
    const quint32 alpha = rgba >> 24;
    if (alpha == 0)
        return 0;
    const QRgb argb = (rgba & 0xFF00FF00) | ((rgba & 0xFF) << 16) | ((rgba >> 16) & 0xFF);
    return alpha == 255 ? argb : qPremultiply(argb);
}

// One unfiltered row of straight R, G, B[, A] bytes as premultiplied pixels.
void storeRow(const uchar* in, int width, int channels, QRgb* out)
{
    if (channels == 3) {
        for (int x = 0; x < width; ++x, in += 3)
            out[x] = qRgb(in[0], in[1], in[2]);
        return;
    }
    for (int x = 0; x < width; ++x, in += 4)
        out[x] = premultipliedOf(qFromLittleEndian<quint32>(in));
}

// The image data inflated a batch of rows at a time, each row unfiltered and stored as soon as it is whole.
struct RowInflater {
    Header header;
    QImage* image = nullptr;
    z_stream stream{};
    qsizetype lineBytes = 0;  // the filter byte and the row
    std::vector<uchar> batch;
    std::vector<uchar> lastRow;  // the unfiltered row above the batch's first
    qsizetype capacity = 0;      // bytes of whole rows this batch takes
    qsizetype filled = 0;
    qsizetype unfiltered = 0;
    int row = 0;
    bool ended = false;
    QString error;

    void startBatch()
    {
        const qsizetype rows = std::max<qsizetype>(1, kBatchBytes / lineBytes);
        capacity = std::min<qsizetype>(rows, header.height - row) * lineBytes;
        filled = 0;
        unfiltered = 0;
    }

    bool storeWholeRows()
    {
        for (; unfiltered + lineBytes <= filled; unfiltered += lineBytes, ++row) {
            uchar* line = batch.data() + unfiltered;
            const uchar* above = unfiltered == 0 ? lastRow.data() : line - lineBytes;
            if (!unfilter(line[0], line + 1, above + 1, header.rowBytes(), header.channels)) {
                error = QStringLiteral("the PNG image data has a row with an unknown filter");
                return false;
            }
            storeRow(line + 1, header.width, header.channels, reinterpret_cast<QRgb*>(image->scanLine(row)));
        }
        if (filled == capacity && row < header.height) {
            std::memcpy(lastRow.data(), batch.data() + filled - lineBytes, static_cast<size_t>(lineBytes));
            startBatch();
        }
        return true;
    }

    // Inflates one IDAT chunk's data. Bytes after the end of the zlib stream are ignored, as libpng does.
    bool feed(const uchar* data, quint32 length)
    {
        stream.next_in = const_cast<Bytef*>(data);
        stream.avail_in = length;
        while (stream.avail_in > 0 && !ended) {
            // Past the last row any output at all is too much: one byte of room shows it.
            uchar spare = 0;
            const bool pastLastRow = row == header.height;
            stream.next_out = pastLastRow ? &spare : batch.data() + filled;
            stream.avail_out = pastLastRow ? 1U : static_cast<uInt>(capacity - filled);
            const uInt room = stream.avail_out;
            const int status = inflate(&stream, Z_NO_FLUSH);
            if (status != Z_OK && status != Z_STREAM_END) {
                error = status == Z_MEM_ERROR ? QStringLiteral("out of memory")
                                              : QStringLiteral("the PNG image data is damaged");
                return false;
            }
            ended = status == Z_STREAM_END;
            const qsizetype produced = room - stream.avail_out;
            if (pastLastRow && produced > 0) {
                error = QStringLiteral("the PNG image data is longer than the picture");
                return false;
            }
            filled += produced;
            if (!pastLastRow && !storeWholeRows())
                return false;
        }
        return true;
    }

    bool finish()
    {
        if (row < header.height || !ended) {
            error = QStringLiteral("the PNG image data is shorter than the picture");
            return false;
        }
        return true;
    }
};

// Colour types and depths this reader knows, and no chunk that changes what the pixels mean.
bool isSupportedHeader(const uchar* fields)
{
    const uchar colorType = fields[9];
    return fields[8] == kBitDepth && (colorType == kColorTypeRgb || colorType == kColorTypeRgba) && fields[12] == 0;
}

bool changesThePixels(const Chunk& chunk)
{
    static const QByteArrayView kColourChunks[] = {"tRNS", "gAMA", "cHRM", "sRGB", "iCCP"};
    return std::find(std::begin(kColourChunks), std::end(kColourChunks), chunk.type) != std::end(kColourChunks);
}

// The header's own sanity, whatever the layout: a non-empty picture within the size QImageReader allows.
QString headerFault(const Chunk& chunk)
{
    if (chunk.type != "IHDR" || chunk.length != kHeaderLength)
        return QStringLiteral("the PNG data does not start with its header");
    const quint32 width = bigEndianAt(chunk.data);
    const quint32 height = bigEndianAt(chunk.data + 4);
    if (width == 0 || height == 0 || width > kMaxPngValue || height > kMaxPngValue || chunk.data[10] != 0
        || chunk.data[11] != 0 || chunk.data[12] > kLastInterlaceMethod)
        return QStringLiteral("the PNG header is invalid");
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    if (limit > 0 && qint64(width) * height * 4 > limit)
        return QStringLiteral("the PNG picture is too large (%1 x %2)").arg(width).arg(height);
    return {};
}

}  // namespace

PngDecoder::Result PngDecoder::decode(const QByteArray& data)
{
    if (!data.startsWith(QByteArrayView(kSignature, kSignatureLength)))
        return unsupported();
    qsizetype at = kSignatureLength;
    Chunk chunk;
    QString reason;
    if (!readChunk(data, at, chunk, reason))
        return failed(reason);
    reason = headerFault(chunk);
    if (!reason.isEmpty())
        return failed(reason);
    if (!isSupportedHeader(chunk.data))
        return unsupported();
    const Header header{static_cast<int>(bigEndianAt(chunk.data)), static_cast<int>(bigEndianAt(chunk.data + 4)),
                        chunk.data[9] == kColorTypeRgb ? 3 : 4};

    QImage image(header.width, header.height, kDecodedFormat);
    if (image.isNull())
        return failed(QStringLiteral("out of memory"));
    RowInflater rows;
    rows.header = header;
    rows.image = &image;
    rows.lineBytes = header.rowBytes() + 1;
    rows.lastRow.assign(static_cast<size_t>(rows.lineBytes), 0);
    rows.startBatch();
    rows.batch.resize(static_cast<size_t>(rows.capacity));
    if (inflateInit(&rows.stream) != Z_OK)
        return failed(QStringLiteral("out of memory"));
    const auto end = qScopeGuard([&rows] { inflateEnd(&rows.stream); });

    enum { BeforeImageData, InImageData, AfterImageData } place = BeforeImageData;
    for (;;) {
        if (!readChunk(data, at, chunk, reason))
            return failed(reason);
        if (chunk.type == "IEND")
            break;
        if (chunk.type == "IDAT") {
            if (place == AfterImageData)
                return failed(QStringLiteral("the PNG image data is split by other chunks"));
            place = InImageData;
            if (!rows.feed(chunk.data, chunk.length))
                return failed(rows.error);
            continue;
        }
        if (place == InImageData)
            place = AfterImageData;
        if (chunk.type == "IHDR")
            return failed(QStringLiteral("the PNG data has a second header"));
        if (changesThePixels(chunk) || (chunk.isCritical() && chunk.type != "PLTE"))
            return unsupported();
    }
    if (!rows.finish())
        return failed(rows.error);
    return {Outcome::Decoded, image, {}};
}
