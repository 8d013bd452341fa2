// Feeds arbitrary bytes to the extractor as an archive (with the project-file password, so encrypted
// entries are decrypted and inflated too). Besides crashes and sanitizer reports it looks for the one fault
// that matters most: any file written outside the destination folder.
//
// A change inside an entry's data nearly always breaks its CRC, which ends the extraction. So an input of
// even length first gets the CRC and size of every unencrypted entry put right in both its headers, and
// the changes reach the writing of files; one of odd length is read as it is, which keeps the checks under
// test.

#include "model/SafeZipExtractor.h"
#include "platform/AppPaths.h"
#include "platform/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QtEndian>

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QTemporaryDir* g_work = nullptr;

constexpr quint32 kCentralSignature = 0x02014b50;
constexpr quint32 kLocalSignature = 0x04034b50;
constexpr quint32 kEndSignature = 0x06054b50;
constexpr qint64 kMaxInflated = 64 * 1024 * 1024;

template <typename T>
T le(const QByteArray& zip, qsizetype at)
{
    return qFromLittleEndian<T>(zip.constData() + at);
}

// The CRC and size of `stored` as stored (method 0) or deflated (method 8); false for anything else.
bool contentOf(const QByteArray& stored, int method, quint32* crc, quint32* size)
{
    uLong sum = crc32(0, nullptr, 0);
    if (method == 0) {
        *crc = static_cast<quint32>(crc32(sum, reinterpret_cast<const Bytef*>(stored.constData()), static_cast<uInt>(stored.size())));
        *size = static_cast<quint32>(stored.size());
        return true;
    }
    if (method != Z_DEFLATED)
        return false;
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return false;
    QByteArray out(64 * 1024, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stored.constData()));
    stream.avail_in = static_cast<uInt>(stored.size());
    qint64 total = 0;
    int status = Z_OK;
    while (status == Z_OK && total <= kMaxInflated) {
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = static_cast<uInt>(out.size());
        status = inflate(&stream, Z_NO_FLUSH);
        const auto produced = static_cast<uInt>(out.size() - stream.avail_out);
        sum = crc32(sum, reinterpret_cast<const Bytef*>(out.constData()), produced);
        total += produced;
        if (status == Z_BUF_ERROR && produced == 0)
            break;
        if (status == Z_BUF_ERROR)
            status = Z_OK;
    }
    inflateEnd(&stream);
    *crc = static_cast<quint32>(sum);
    *size = static_cast<quint32>(total);
    return status == Z_STREAM_END;
}

// Puts the right CRC and uncompressed size of each unencrypted entry into its central and local headers.
void fixEntryChecksums(QByteArray& zip)
{
    qsizetype end = -1;
    for (qsizetype at = zip.size() - 22; at >= 0 && at >= zip.size() - 22 - 0xffff; --at) {
        if (le<quint32>(zip, at) == kEndSignature) {
            end = at;
            break;
        }
    }
    if (end < 0)
        return;
    qsizetype central = le<quint32>(zip, end + 16);
    for (int entry = 0; entry < le<quint16>(zip, end + 10) && central + 46 <= end; ++entry) {
        if (le<quint32>(zip, central) != kCentralSignature)
            return;
        const quint16 flags = le<quint16>(zip, central + 8);
        const quint16 method = le<quint16>(zip, central + 10);
        const quint32 compressed = le<quint32>(zip, central + 20);
        const qsizetype local = le<quint32>(zip, central + 42);
        const qsizetype next = central + 46 + le<quint16>(zip, central + 28) + le<quint16>(zip, central + 30)
            + le<quint16>(zip, central + 32);
        if (!(flags & 1) && local + 30 <= zip.size() && le<quint32>(zip, local) == kLocalSignature) {
            const qsizetype data = local + 30 + le<quint16>(zip, local + 26) + le<quint16>(zip, local + 28);
            quint32 crc = 0;
            quint32 size = 0;
            if (data <= zip.size() && compressed <= quint64(zip.size() - data)
                && contentOf(zip.mid(data, compressed), method, &crc, &size)) {
                qToLittleEndian(crc, zip.data() + central + 16);
                qToLittleEndian(size, zip.data() + central + 24);
                qToLittleEndian(crc, zip.data() + local + 14);
                qToLittleEndian(size, zip.data() + local + 22);
            }
        }
        central = next;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    static QTemporaryDir work;
    g_work = &work;
    AppPaths::setConfigDir(work.filePath(QStringLiteral("Config")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (size % 2 == 0)
        fixEntryChecksums(bytes);

    const QString area = g_work->filePath(QStringLiteral("area"));
    const QString destination = area + QStringLiteral("/a/b/out");
    QDir().mkpath(area + QStringLiteral("/a/b"));
    SafeZipExtractor extractor(Settings::string(QString::fromLatin1(Settings::kProjectFilePassword)).toUtf8());
    extractor.setLimits({1000, 64 * 1024 * 1024});
    extractor.extractData(bytes, destination);

    QDirIterator it(area, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path != area + QStringLiteral("/a") && path != area + QStringLiteral("/a/b") && path != destination
            && !path.startsWith(destination + QLatin1Char('/'))) {
            std::fprintf(stderr, "written outside the destination: %s\n", qPrintable(path));
            std::abort();
        }
        if (it.fileInfo().isSymLink()) {
            std::fprintf(stderr, "symbolic link created: %s\n", qPrintable(path));
            std::abort();
        }
    }
    QDir(area).removeRecursively();
    return 0;
}
