#include "ZipTestArchive.h"

#include <QFile>

#include <zip.h>
#include <zlib.h>

namespace {

QByteArray rawDeflate(const QByteArray& data)
{
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(data.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(static_cast<qsizetype>(stream.total_out));
    deflateEnd(&stream);
    return out;
}

}  // namespace

ZipTestArchive::Entry ZipTestArchive::file(const QByteArray& name, const QByteArray& data)
{
    Entry entry;
    entry.name = name;
    entry.data = data;
    return entry;
}

bool ZipTestArchive::write(const QString& path, const QList<Entry>& entries)
{
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool ok = true;
    for (const Entry& entry : entries) {
        zip_fileinfo info{};
        info.external_fa = entry.externalAttributes;
        info.tmz_date.tm_year = 2020;
        info.tmz_date.tm_mday = 1;
        const QByteArray payload = entry.stored ? entry.data : rawDeflate(entry.data);
        const uLong crc = entry.crc.value_or(
            crc32(0, reinterpret_cast<const Bytef*>(entry.data.constData()), static_cast<uInt>(entry.data.size())));
        ok = ok
            && zipOpenNewFileInZip4_64(zip, entry.name.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                       entry.stored ? 0 : Z_DEFLATED, Z_DEFAULT_COMPRESSION, 1, -MAX_WBITS, 8,
                                       Z_DEFAULT_STRATEGY, nullptr, 0, entry.versionMadeBy, 0, 0)
                == ZIP_OK
            && zipWriteInFileInZip(zip, payload.constData(), static_cast<unsigned>(payload.size())) == ZIP_OK
            && zipCloseFileInZipRaw64(zip, entry.declaredSize.value_or(static_cast<uint64_t>(entry.data.size())), crc)
                == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}
