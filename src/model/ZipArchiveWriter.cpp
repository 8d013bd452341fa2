#include "model/ZipArchiveWriter.h"

#include "model/ZipCrypto.h"
#include "model/ZipDate.h"
#include "model/ZipDeviceIo.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <zlib.h>

#include <optional>

namespace {

constexpr qint64 kChunkSize = 256 * 1024;
constexpr int kMemLevel = 8;
// "Made by" MS-DOS with no extra attributes, as the program's archives always were.
constexpr int kVersionMadeBy = 0;
constexpr int kEncryptedFlag = 1;

}  // namespace

ZipArchiveWriter::ZipArchiveWriter(QString targetPath, QByteArray password)
    : m_targetPath(std::move(targetPath)), m_password(std::move(password))
{
}

ZipArchiveWriter::~ZipArchiveWriter()
{
    // Without a commit the temporary archive is thrown away and the target never changes.
    if (m_zip)
        zipClose(m_zip, nullptr);
}

bool ZipArchiveWriter::open()
{
    m_file = std::make_unique<AtomicFile>(m_targetPath);
    if (!m_file->open())
        return fail(QStringLiteral("Cannot create %1: %2").arg(m_targetPath, m_file->errorString()));
    m_io = ZipDeviceIo::functions(m_file->device());
    m_zip = zipOpen2_64(QFile::encodeName(m_targetPath).constData(), APPEND_STATUS_CREATE, nullptr, &m_io);
    if (!m_zip)
        return fail(QStringLiteral("Cannot start the archive %1").arg(m_targetPath));
    return true;
}

bool ZipArchiveWriter::addFile(const QString& filePath, const QString& entryName)
{
    if (!m_zip)
        return fail(QStringLiteral("The archive is not open"));
    if (entryName.isEmpty() || entryName.startsWith(QLatin1Char('/')))
        return fail(QStringLiteral("Invalid entry name \"%1\"").arg(entryName));
    QFile file(filePath);
    const QFileInfo info(filePath);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Cannot read %1").arg(filePath));
    if (!writeEntry(file, entryName, info.lastModified()))
        return false;
    m_entryNames.append(entryName);
    return true;
}

bool ZipArchiveWriter::addFolder(const QString& folder,
                                 const std::function<bool(const QString& relativePath)>& accept)
{
    const QDir root(QFileInfo(folder).absoluteFilePath());
    if (!root.exists())
        return fail(QStringLiteral("The folder %1 does not exist").arg(folder));
    QStringList relativePaths;
    QDirIterator it(root.path(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (it.fileInfo().isSymLink())
            continue;
        const QString relative = root.relativeFilePath(path);
        if (accept(relative))
            relativePaths.append(relative);
    }
    relativePaths.sort();
    bool allAdded = true;
    for (const QString& relative : std::as_const(relativePaths))
        allAdded = addFile(root.filePath(relative), relative) && allAdded;
    return allAdded;
}

bool ZipArchiveWriter::commit()
{
    if (!m_zip)
        return fail(QStringLiteral("The archive is not open"));
    const int closed = zipClose(m_zip, nullptr);
    m_zip = nullptr;
    if (closed != ZIP_OK || m_damaged) {
        m_file->cancel();
        return fail(m_damaged ? QStringLiteral("An entry could not be written whole; %1 was left as it was").arg(m_targetPath)
                              : QStringLiteral("Cannot finish the archive %1").arg(m_targetPath));
    }
    if (!m_file->commit())
        return fail(QStringLiteral("Cannot write %1: %2").arg(m_targetPath, m_file->errorString()));
    return true;
}

bool ZipArchiveWriter::fail(const QString& message)
{
    m_error = message;
    return false;
}

bool ZipArchiveWriter::writeEntry(QFile& file, const QString& entryName, const QDateTime& modified)
{
    // The encryption header carries the data's CRC, so the data is read once for it before it is written.
    QByteArray input(kChunkSize, Qt::Uninitialized);
    uLong crc = crc32(0, nullptr, 0);
    qint64 size = 0;
    qint64 got = 0;
    while ((got = file.read(input.data(), kChunkSize)) > 0) {
        crc = crc32_z(crc, reinterpret_cast<const Bytef*>(input.constData()), static_cast<z_size_t>(got));
        size += got;
    }
    if (got < 0 || !file.seek(0))
        return fail(QStringLiteral("Cannot read %1").arg(file.fileName()));

    zip_fileinfo info{};
    info.dosDate = ZipDate::fieldFromTime(modified);
    // minizip falls back to this calendar date when the field is 0; make that a valid DOS date.
    info.tmz_date.tm_year = 1980;
    info.tmz_date.tm_mday = 1;
    const bool encrypted = !m_password.isEmpty();
    const QByteArray name = entryName.toUtf8();
    if (zipOpenNewFileInZip4_64(m_zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                Z_DEFAULT_COMPRESSION, 1, -MAX_WBITS, kMemLevel, Z_DEFAULT_STRATEGY, nullptr, 0,
                                kVersionMadeBy, encrypted ? kEncryptedFlag : 0, size >= 0xffffffffLL ? 1 : 0)
        != ZIP_OK) {
        m_damaged = true;
        return fail(QStringLiteral("Cannot add %1 to the archive").arg(entryName));
    }

    bool written = true;
    std::optional<ZipCrypto> cipher;
    if (encrypted) {
        cipher.emplace(m_password);
        const QByteArray header = cipher->encryptedHeader(static_cast<uint32_t>(crc));
        written = zipWriteInFileInZip(m_zip, header.constData(), ZipCrypto::kHeaderSize) == ZIP_OK;
    }
    const auto put = [&](QByteArray& bytes, int count) {
        if (cipher)
            cipher->encrypt(bytes.data(), count);
        written = written && zipWriteInFileInZip(m_zip, bytes.constData(), static_cast<unsigned>(count)) == ZIP_OK;
    };

    z_stream stream{};
    written = written && deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, kMemLevel,
                                      Z_DEFAULT_STRATEGY) == Z_OK;
    QByteArray output(kChunkSize, Qt::Uninitialized);
    uLong recheck = crc32(0, nullptr, 0);
    qint64 reread = 0;
    int status = Z_OK;
    while (written && status != Z_STREAM_END) {
        got = file.read(input.data(), kChunkSize);
        if (got < 0) {
            written = false;
            break;
        }
        recheck = crc32_z(recheck, reinterpret_cast<const Bytef*>(input.constData()), static_cast<z_size_t>(got));
        reread += got;
        stream.next_in = reinterpret_cast<Bytef*>(input.data());
        stream.avail_in = static_cast<uInt>(got);
        const int flush = got == 0 ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = reinterpret_cast<Bytef*>(output.data());
            stream.avail_out = static_cast<uInt>(kChunkSize);
            status = deflate(&stream, flush);
            put(output, static_cast<int>(kChunkSize - stream.avail_out));
        } while (written && stream.avail_out == 0);
    }
    deflateEnd(&stream);

    // A file that changed between the two readings would leave an entry whose CRC does not match its data.
    written = written && recheck == crc && reread == size;
    const bool closed = zipCloseFileInZipRaw64(m_zip, static_cast<ZPOS64_T>(size), crc) == ZIP_OK;
    if (!written || !closed) {
        m_damaged = true;
        return fail(QStringLiteral("Cannot write %1 into the archive whole").arg(entryName));
    }
    return true;
}
