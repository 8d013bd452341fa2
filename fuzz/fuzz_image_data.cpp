// Feeds arbitrary bytes to the reader of pictures that arrive in project files and packs (Qt's readers and
// our check that a JPEG reaches its end). Besides crashes and sanitizer reports it looks for an answer that
// is not what the reader promises: a picture in the layer format with premultiplied pixels (no channel above
// its alpha), or a null picture with a reason, never both and never neither; and a look that finds whether a
// picture reads (the one an opened project's pages get) that says otherwise than the reader.
//
// Nearly every change the fuzzer makes inside a PNG chunk breaks its CRC, and the reader stops there. So a
// PNG input of even length gets the CRC of every whole chunk put right first and reaches the chunks'
// meaning; one of odd length is read as it is, which keeps the check itself under test.

#include "model/ImageData.h"
#include "model/MyTools.h"

#include <QCoreApplication>
#include <QtEndian>

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fault(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// Writes the right CRC after every whole chunk that follows the 8-byte signature.
void fixChunkChecksums(QByteArray& png)
{
    qsizetype at = 8;
    while (at + 12 <= png.size()) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        if (length > quint32(png.size() - at - 12))
            return;
        const auto* typeAndData = reinterpret_cast<const Bytef*>(png.constData() + at + 4);
        const uLong crc = crc32(crc32(0, nullptr, 0), typeAndData, static_cast<uInt>(length + 4));
        qToBigEndian<quint32>(static_cast<quint32>(crc), png.data() + at + 8 + length);
        at += 12 + qsizetype(length);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (size % 2 == 0 && bytes.startsWith("\x89PNG"))
        fixChunkChecksums(bytes);
    QString reason;
    const QImage image = ImageData::imageWithData(bytes, &reason);
    if (ImageData::isReadable(bytes) == image.isNull())
        fault("the look for pictures that do not read disagrees with the reader");
    if (image.isNull()) {
        if (reason.isEmpty())
            fault("a refusal without a reason");
        return 0;
    }
    if (!reason.isEmpty())
        fault("a picture came with a refusal");
    if (image.format() != MyTools::kLayerFormat)
        fault("decoded in another format");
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
