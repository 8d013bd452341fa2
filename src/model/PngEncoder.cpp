#include "model/PngEncoder.h"

#include <QScopeGuard>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr QImage::Format kSourceFormat = QImage::Format_ARGB32_Premultiplied;
constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
constexpr int kSignatureLength = 8;
constexpr uchar kBitDepth = 8;
constexpr uchar kColorTypeRgb = 2;
constexpr uchar kColorTypeRgba = 6;
// A zlib stream header: deflate with a 32 KiB window, no preset dictionary (the two bytes are a multiple of 31).
constexpr std::array<uchar, 2> kZlibHeader{0x78, 0x01};
// Below this many filtered bytes a strip is not worth a thread.
constexpr qsizetype kMinStripBytes = 256 * 1024;
// IDAT chunks are cut at this size, which keeps every chunk length far inside PNG's 2^31 - 1.
constexpr qsizetype kMaxChunkBytes = 1024 * 1024;

// 65536 * 255 / alpha, rounded: straight = (premultiplied * factor + 0x8000) >> 16 is within half a step of
// 255 * premultiplied / alpha, close enough that premultiplying it again gives back the stored byte.
constexpr std::array<quint32, 256> kUnpremultiplyFactors = [] {
    std::array<quint32, 256> factors{};
    for (quint32 alpha = 1; alpha < factors.size(); ++alpha)
        factors[alpha] = (255U * 65536U + alpha / 2) / alpha;
    return factors;
}();

// The pixel layout written to the file.
struct RowLayout {
    int width = 0;
    int channels = 0;

    qsizetype bytes() const { return qsizetype(width) * channels; }
};

uchar unpremultiplied(quint32 channel, quint32 factor)
{
    return static_cast<uchar>(std::min<quint32>(255, (channel * factor + 0x8000) >> 16));
}

// One row of the premultiplied picture as straight bytes in the file's order (R, G, B[, A]).
void straightRow(const QImage& source, int y, const RowLayout& layout, uchar* out)
{
    const auto* pixels = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    if (layout.channels == 3) {
        for (int x = 0; x < layout.width; ++x, out += 3) {
            const QRgb pixel = pixels[x];
            out[0] = static_cast<uchar>(pixel >> 16);
            out[1] = static_cast<uchar>(pixel >> 8);
            out[2] = static_cast<uchar>(pixel);
        }
        return;
    }
    for (int x = 0; x < layout.width; ++x, out += 4) {
        const QRgb pixel = pixels[x];
        const quint32 alpha = pixel >> 24;
        if (alpha == 255) {
            out[0] = static_cast<uchar>(pixel >> 16);
            out[1] = static_cast<uchar>(pixel >> 8);
            out[2] = static_cast<uchar>(pixel);
        } else if (alpha == 0) {
            // Nothing shows through an empty pixel; zero colour deflates best.
            out[0] = out[1] = out[2] = 0;
        } else {
            const quint32 factor = kUnpremultiplyFactors[alpha];
            out[0] = unpremultiplied((pixel >> 16) & 0xFF, factor);
            out[1] = unpremultiplied((pixel >> 8) & 0xFF, factor);
            out[2] = unpremultiplied(pixel & 0xFF, factor);
        }
        out[3] = static_cast<uchar>(alpha);
    }
}

// The cost PNG writers commonly compare filters by: the residuals as signed bytes, summed by size.
int residualCost(uchar residual)
{
    return std::abs(static_cast<int>(static_cast<signed char>(residual)));
}

PngEncoder::Filter smallestFilter(const uchar* row, const uchar* previous, qsizetype bytes, int bpp)
{
    long long none = 0;
    long long sub = 0;
    long long up = 0;
    for (qsizetype i = 0; i < bytes; ++i) {
        const uchar left = i >= bpp ? row[i - bpp] : 0;
        none += residualCost(row[i]);
        sub += residualCost(static_cast<uchar>(row[i] - left));
        up += residualCost(static_cast<uchar>(row[i] - previous[i]));
    }
    if (sub <= none && sub <= up)
        return PngEncoder::Filter::Sub;
    return up < none ? PngEncoder::Filter::Up : PngEncoder::Filter::None;
}

// The filter byte and the row's residuals; `previous` is the row above (zeros above the first row).
void filterRow(PngEncoder::Filter filter, const uchar* row, const uchar* previous, const RowLayout& layout,
               uchar* out)
{
    const qsizetype bytes = layout.bytes();
    const int bpp = layout.channels;
    if (filter == PngEncoder::Filter::SmallestOfNoneSubUp)
        filter = smallestFilter(row, previous, bytes, bpp);
    *out++ = static_cast<uchar>(filter);
    switch (filter) {
    case PngEncoder::Filter::Sub:
        std::memcpy(out, row, static_cast<size_t>(bpp));
        for (qsizetype i = bpp; i < bytes; ++i)
            out[i] = static_cast<uchar>(row[i] - row[i - bpp]);
        break;
    case PngEncoder::Filter::Up:
        for (qsizetype i = 0; i < bytes; ++i)
            out[i] = static_cast<uchar>(row[i] - previous[i]);
        break;
    default:
        std::memcpy(out, row, static_cast<size_t>(bytes));
        break;
    }
}

// A run of rows deflated as a raw stream of its own. A strip before the last ends in a sync flush (an empty
// stored block, byte aligned, not final), so the strips laid end to end are one valid deflate stream; its
// Adler-32 is folded from the strips' with adler32_combine.
struct Strip {
    int firstRow = 0;
    int endRow = 0;
    bool last = false;
    QByteArray deflated;
    uLong adler = 1;
    qsizetype filteredBytes = 0;
    bool ok = false;
};

// Runs deflate until it has taken all the input and, for a flush or the finish, written all its output; the
// output grows as needed, and next_out always points just past what has been written.
bool deflateInto(z_stream& stream, QByteArray& out, const uchar* data, qsizetype size, int flush)
{
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);
    for (;;) {
        if (stream.avail_out == 0) {
            const qsizetype used = out.size();
            out.resize(used * 2);
            stream.next_out = reinterpret_cast<Bytef*>(out.data() + used);
            stream.avail_out = static_cast<uInt>(out.size() - used);
        }
        const int status = deflate(&stream, flush);
        if (status == Z_STREAM_END)
            return true;
        if (status != Z_OK && status != Z_BUF_ERROR)
            return false;
        if (stream.avail_in == 0 && stream.avail_out != 0)
            return flush != Z_FINISH;
    }
}

void deflateStrip(const QImage& source, const RowLayout& layout, const PngEncoder::Options& options, Strip& strip)
{
    z_stream stream{};
    const int strategy = options.matching == PngEncoder::Matching::RunLength ? Z_RLE : Z_DEFAULT_STRATEGY;
    if (deflateInit2(&stream, std::clamp(options.level, 1, 9), Z_DEFLATED, -MAX_WBITS, 8, strategy) != Z_OK)
        return;
    const auto end = qScopeGuard([&stream] { deflateEnd(&stream); });

    const qsizetype rowBytes = layout.bytes();
    std::vector<uchar> previous(static_cast<size_t>(rowBytes), 0);
    std::vector<uchar> current(static_cast<size_t>(rowBytes));
    std::vector<uchar> filtered(static_cast<size_t>(rowBytes) + 1);
    const bool looksUp = options.filter == PngEncoder::Filter::Up
                         || options.filter == PngEncoder::Filter::SmallestOfNoneSubUp;
    if (looksUp && strip.firstRow > 0)
        straightRow(source, strip.firstRow - 1, layout, previous.data());

    // About what a drawn layer's rows deflate to; the buffer doubles when a busier picture needs more.
    strip.deflated.resize(std::max<qsizetype>(4096, (rowBytes + 1) * (strip.endRow - strip.firstRow) / 16));
    stream.next_out = reinterpret_cast<Bytef*>(strip.deflated.data());
    stream.avail_out = static_cast<uInt>(strip.deflated.size());
    for (int y = strip.firstRow; y < strip.endRow; ++y) {
        straightRow(source, y, layout, current.data());
        filterRow(options.filter, current.data(), previous.data(), layout, filtered.data());
        strip.adler = adler32_z(strip.adler, filtered.data(), filtered.size());
        if (!deflateInto(stream, strip.deflated, filtered.data(), static_cast<qsizetype>(filtered.size()), Z_NO_FLUSH))
            return;
        std::swap(previous, current);
    }
    if (!deflateInto(stream, strip.deflated, nullptr, 0, strip.last ? Z_FINISH : Z_SYNC_FLUSH))
        return;
    strip.deflated.truncate(strip.deflated.size() - stream.avail_out);
    strip.filteredBytes = (rowBytes + 1) * (strip.endRow - strip.firstRow);
    strip.ok = true;
}

// Deflates the strips, each on a pool thread when one is free and on this thread otherwise, so waiting here
// never depends on a pool that this very call may be running on.
void deflateStrips(const QImage& source, const RowLayout& layout, const PngEncoder::Options& options,
                   std::vector<Strip>& strips)
{
    QSemaphore finished;
    int started = 0;
    std::vector<Strip*> leftOver;
    for (size_t i = 1; i < strips.size(); ++i) {
        Strip* strip = &strips[i];
        const bool onPool = QThreadPool::globalInstance()->tryStart([&source, &layout, &options, &finished, strip] {
            deflateStrip(source, layout, options, *strip);
            finished.release();
        });
        if (onPool)
            ++started;
        else
            leftOver.push_back(strip);
    }
    deflateStrip(source, layout, options, strips.front());
    for (Strip* strip : leftOver)
        deflateStrip(source, layout, options, *strip);
    finished.acquire(started);
}

bool isOpaque(const QImage& source)
{
    if (!source.hasAlphaChannel())
        return true;
    for (int y = 0; y < source.height(); ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        QRgb all = 0xFFFFFFFF;
        for (int x = 0; x < source.width(); ++x)
            all &= pixels[x];
        if ((all >> 24) != 0xFF)
            return false;
    }
    return true;
}

void appendBigEndian(QByteArray& out, quint32 value)
{
    std::array<uchar, 4> bytes{};
    qToBigEndian(value, bytes.data());
    out.append(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

void appendChunk(QByteArray& out, const char (&type)[5], const char* data, qsizetype size)
{
    appendBigEndian(out, static_cast<quint32>(size));
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(data, size);
    const auto* typed = reinterpret_cast<const Bytef*>(out.constData() + start);
    appendBigEndian(out, static_cast<quint32>(crc32_z(0, typed, static_cast<z_size_t>(out.size() - start))));
}

QByteArray header(int width, int height, const RowLayout& layout)
{
    QByteArray data;
    appendBigEndian(data, static_cast<quint32>(width));
    appendBigEndian(data, static_cast<quint32>(height));
    data.append(static_cast<char>(kBitDepth));
    data.append(static_cast<char>(layout.channels == 3 ? kColorTypeRgb : kColorTypeRgba));
    data.append(3, '\0');  // deflate, adaptive filtering, no interlace
    return data;
}

// The strips joined into one zlib stream: header, the deflate data, the Adler-32 of all filtered bytes.
QByteArray zlibStream(const std::vector<Strip>& strips)
{
    qsizetype size = 0;
    for (const Strip& strip : strips)
        size += strip.deflated.size();
    QByteArray stream;
    stream.reserve(qsizetype(kZlibHeader.size()) + size + 4);
    stream.append(reinterpret_cast<const char*>(kZlibHeader.data()), qsizetype(kZlibHeader.size()));
    uLong adler = adler32_z(0, nullptr, 0);
    for (const Strip& strip : strips) {
        stream.append(strip.deflated);
        adler = adler32_combine(adler, strip.adler, static_cast<z_off_t>(strip.filteredBytes));
    }
    appendBigEndian(stream, static_cast<quint32>(adler));
    return stream;
}

int stripCount(qsizetype filteredBytes, int height, int threads)
{
    const int wanted = threads > 0 ? threads : QThread::idealThreadCount();
    const auto bySize = static_cast<int>(std::min<qsizetype>(height, filteredBytes / kMinStripBytes));
    return std::clamp(bySize, 1, std::max(1, wanted));
}

}  // namespace

// Measured on drawn layers and on snapshots over paper: Sub rows under run-length matching are the fastest
// setting and come out smaller than the general search at any level up to 6. Up measures the same; choosing
// per row saves about 3 % for about 15 % more time. Photographs come out about a fifth larger than at level 1.
PngEncoder::Options PngEncoder::defaultOptions()
{
    return {Filter::Sub, Matching::RunLength, 1, 0};
}

QByteArray PngEncoder::encode(const QImage& image)
{
    return encode(image, defaultOptions());
}

QByteArray PngEncoder::encode(const QImage& image, const Options& options)
{
    if (image.isNull())
        return {};
    const QImage source = image.format() == kSourceFormat ? image : image.convertToFormat(kSourceFormat);
    if (source.isNull())
        return {};
    const RowLayout layout{source.width(), isOpaque(source) ? 3 : 4};

    const int height = source.height();
    const int count = stripCount((layout.bytes() + 1) * height, height, options.threads);
    std::vector<Strip> strips(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Strip& strip = strips[static_cast<size_t>(i)];
        strip.firstRow = static_cast<int>(qint64(height) * i / count);
        strip.endRow = static_cast<int>(qint64(height) * (i + 1) / count);
        strip.last = i == count - 1;
    }
    deflateStrips(source, layout, options, strips);
    if (!std::all_of(strips.begin(), strips.end(), [](const Strip& strip) { return strip.ok; }))
        return {};
    const QByteArray stream = zlibStream(strips);

    QByteArray png;
    png.reserve(stream.size() + (stream.size() / kMaxChunkBytes + 3) * 12 + 64);
    png.append(kSignature, kSignatureLength);
    const QByteArray ihdr = header(source.width(), height, layout);
    appendChunk(png, "IHDR", ihdr.constData(), ihdr.size());
    for (qsizetype at = 0; at < stream.size(); at += kMaxChunkBytes)
        appendChunk(png, "IDAT", stream.constData() + at, std::min(kMaxChunkBytes, stream.size() - at));
    appendChunk(png, "IEND", nullptr, 0);
    return png;
}
