/*
 * Builds zip archives byte by byte for tests. Each entry's payload is taken as given, stored raw
 * or deflated, then its local header, name and payload are appended to the archive. A central
 * directory record that reuses the same block of header fields is built alongside. The directory
 * and an end record pointing at it follow the last entry, and the whole buffer goes to the file in
 * one write. zeros() makes a huge zero-filled entry cheaply by repeating one compressed block and
 * combining CRCs instead of deflating every byte.
 */
#include "ZipTestArchive.h"

#include <QFile>
#include <QtEndian>

#include <zlib.h>

namespace {

constexpr quint32 kLocalSignature = 0x04034b50;
constexpr quint32 kCentralSignature = 0x02014b50;
constexpr quint32 kEndSignature = 0x06054b50;
constexpr quint16 kVersionNeeded = 20;
// 1 January 2020, as a DOS date.
constexpr quint16 kDosDate = ((2020 - 1980) << 9) | (1 << 5) | 1;

// `flush` Z_FULL_FLUSH ends the data with a block that does not reach back into it: the same bytes then
// follow any earlier data as well, and a last block (Z_FINISH) is still to come.
QByteArray rawDeflate(const QByteArray& data, int flush = Z_FINISH)
{
    z_stream stream{};
    // Negative window bits give raw deflate, with no zlib header or trailer, which is the form zip
    // entries hold.
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // The buffer is sized up front because deflate is called only once and its output is never
    // drained.
    QByteArray out(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(data.size()))) + 16, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, flush);
    out.resize(static_cast<qsizetype>(stream.total_out));
    deflateEnd(&stream);
    return out;
}

template <typename T>
void put(QByteArray& out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian<T>(value, bytes);
    out.append(bytes, sizeof(T));
}

}  // namespace

ZipTestArchive::Entry ZipTestArchive::file(const QByteArray& name, const QByteArray& data)
{
    Entry entry;
    entry.name = name;
    entry.data = data;
    return entry;
}

ZipTestArchive::Entry ZipTestArchive::zeros(const QByteArray& name, qint64 size)
{
    // Example: size 2.5 MiB runs the loop twice, at 0 and 1 MiB, and leaves a 0.5 MiB rest. When
    // size is an exact multiple, the rest is empty but is still deflated, so the stream always
    // gets its final block.
    constexpr qint64 kBlock = qint64(1) << 20;
    const auto crcOf = [](const QByteArray& data) {
        return crc32(0, reinterpret_cast<const Bytef*>(data.constData()), static_cast<uInt>(data.size()));
    };
    // One block of zeros deflated stands for every block of them.
    const QByteArray zeros(kBlock, '\0');
    const QByteArray block = rawDeflate(zeros, Z_FULL_FLUSH);
    const uLong blockCrc = crcOf(zeros);
    QByteArray deflated;
    uLong crc = crc32(0, nullptr, 0);
    for (qint64 done = 0; done + kBlock <= size; done += kBlock) {
        deflated += block;
        // crc32_combine appends the CRC of kBlock more bytes to the running CRC, giving the CRC of
        // the whole concatenation.
        crc = crc32_combine(crc, blockCrc, static_cast<z_off_t>(kBlock));
    }
    const QByteArray rest(static_cast<qsizetype>(size % kBlock), '\0');
    deflated += rawDeflate(rest);
    crc = crc32_combine(crc, crcOf(rest), static_cast<z_off_t>(rest.size()));
    Entry entry;
    entry.name = name;
    entry.deflated = deflated;
    entry.crc = static_cast<uint32_t>(crc);
    entry.declaredSize = static_cast<uint32_t>(size);
    return entry;
}

bool ZipTestArchive::write(const QString& path, const QList<Entry>& entries)
{
    QByteArray archive;
    QByteArray directory;
    for (const Entry& entry : entries) {
        // A given deflated payload wins over stored, and stored wins over deflating data.
        const QByteArray payload = entry.deflated ? *entry.deflated : entry.stored ? entry.data : rawDeflate(entry.data);
        // Without overrides, the CRC and size describe data, so an entry with deflated set needs
        // crc and declaredSize to be accurate.
        const auto crc = entry.crc.value_or(static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(entry.data.constData()), static_cast<uInt>(entry.data.size()))));
        const auto size = entry.declaredSize.value_or(static_cast<uint32_t>(entry.data.size()));
        // The offset is taken before the local header is appended, so the central record points at
        // that header.
        const auto offset = static_cast<quint32>(archive.size());
        // The fields from "version needed" to the extra field's length, alike in both headers.
        QByteArray common;
        put<quint16>(common, kVersionNeeded);
        put<quint16>(common, 0);  // flags
        put<quint16>(common, entry.stored ? 0 : Z_DEFLATED);
        put<quint16>(common, 0);  // time
        put<quint16>(common, kDosDate);
        put<quint32>(common, crc);
        put<quint32>(common, static_cast<quint32>(payload.size()));
        // The compressed size is the real payload length, while the uncompressed size may be the
        // override.
        put<quint32>(common, size);
        put<quint16>(common, static_cast<quint16>(entry.name.size()));
        put<quint16>(common, 0);  // extra field

        put<quint32>(archive, kLocalSignature);
        archive += common + entry.name + payload;

        put<quint32>(directory, kCentralSignature);
        // The upper byte of versionMadeBy carries the host, and the low byte is forced to 20, e.g.
        // 0x0300 gives 0x0314.
        put<quint16>(directory, static_cast<quint16>(entry.versionMadeBy | kVersionNeeded));
        directory += common;
        put<quint16>(directory, 0);  // comment
        put<quint16>(directory, 0);  // disk
        put<quint16>(directory, 0);  // internal attributes
        put<quint32>(directory, entry.externalAttributes);
        put<quint32>(directory, offset);
        directory += entry.name;
    }
    const auto directoryOffset = static_cast<quint32>(archive.size());
    archive += directory;
    // End record: two zero disk numbers, the entry count twice, then the directory's size and
    // offset.
    put<quint32>(archive, kEndSignature);
    put<quint16>(archive, 0);
    put<quint16>(archive, 0);
    put<quint16>(archive, static_cast<quint16>(entries.size()));
    put<quint16>(archive, static_cast<quint16>(entries.size()));
    put<quint32>(archive, static_cast<quint32>(directory.size()));
    put<quint32>(archive, directoryOffset);
    put<quint16>(archive, 0);  // comment

    QFile file(path);
    // Reports success only if the file opened, every byte was written and the flush succeeded.
    return file.open(QIODevice::WriteOnly) && file.write(archive) == archive.size() && file.flush();
}
