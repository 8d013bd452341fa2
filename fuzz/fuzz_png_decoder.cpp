// Feeds arbitrary bytes to the PNG reader. Besides crashes and sanitizer reports it looks for a decoded
// picture that is not what the reader promises: premultiplied pixels (no channel above its alpha) at the
// size the header gives, and never a picture together with a refusal.

#include "model/PngDecoder.h"

#include <QCoreApplication>
#include <QtEndian>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fault(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const PngDecoder::Result result = PngDecoder::decode(bytes);
    if (result.outcome != PngDecoder::Outcome::Decoded) {
        if (!result.image.isNull())
            fault("a picture came with a refusal");
        if (result.outcome == PngDecoder::Outcome::Failed && result.reason.isEmpty())
            fault("a refusal without a reason");
        return 0;
    }
    const QImage& image = result.image;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        fault("decoded in another format");
    if (quint32(image.width()) != qFromBigEndian<quint32>(data + 16)
        || quint32(image.height()) != qFromBigEndian<quint32>(data + 20))
        fault("decoded at another size than the header's");
    for (int y = 0; y < image.height(); ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(pixels[x]);
            if (qRed(pixels[x]) > alpha || qGreen(pixels[x]) > alpha || qBlue(pixels[x]) > alpha)
                fault("a channel above its alpha");
        }
    }
    return 0;
}
