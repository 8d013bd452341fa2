#include "model/ZipArchiveWriter.h"

#include "model/PkwareCipher.h"
#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// zlib's default level: the best levels take much longer for a few bytes on a property list.
constexpr int kDeflateLevel = 6;
constexpr quint16 kStored = 0;
constexpr quint16 kDeflated = 8;
constexpr quint16 kEncryptedFlag = 1 << 0;
constexpr quint16 kUtf8NameFlag = 1 << 11;
// Made on Unix (the external attributes hold the mode), by a writer of ZIP 2.0, which deflate and
// encryption need to read.
constexpr quint16 kVersionMadeBy = (3 << 8) | 20;
constexpr quint16 kVersionNeeded = 20;
constexpr quint32 kRegularFileMode = 0100644;
constexpr quint64 kMaxOffset = std::numeric_limits<quint32>::max();
constexpr qsizetype kMaxEntries = std::numeric_limits<quint16>::max();

void put16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void put32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// DOS date and time, in local time as Info-ZIP and libzip write them; anything before 1980 is 1980.
std::pair<quint16, quint16> dosDateTime(const QDateTime& modified)
{
    const QDateTime local = modified.toLocalTime();
    if (!local.isValid() || local.date().year() < 1980)
        return {(0 << 9) | (1 << 5) | 1, 0};
    const QDate date = local.date();
    const QTime time = local.time();
    return {static_cast<quint16>(((std::min(date.year(), 2107) - 1980) << 9) | (date.month() << 5) | date.day()),
            static_cast<quint16>((time.hour() << 11) | (time.minute() << 5) | (time.second() / 2))};
}

// A raw deflate stream (no zlib header), as ZIP entries hold it; empty on failure.
std::optional<QByteArray> deflated(const QByteArray& data)
{
    z_stream stream{};
    if (deflateInit2(&stream, kDeflateLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    QByteArray out(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(static_cast<qsizetype>(stream.total_out));
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        return std::nullopt;
    return out;
}

bool isPng(const QString& path)
{
    return path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive);
}

}  // namespace

// An entry ready to go into the archive: its local header (with the encryption header) and its data as
// stored, and what its record in the central directory repeats.
struct ZipArchiveWriter::Packed {
    QByteArray local;
    QByteArray payload;
    QByteArray centralFields;  // from "version needed" to the external attributes, less the offset
};

ZipArchiveWriter::ZipArchiveWriter(QString targetPath, QByteArray password)
    : m_targetPath(std::move(targetPath)), m_password(std::move(password))
{
}

// Without a commit the temporary sibling goes, and the target never changes.
ZipArchiveWriter::~ZipArchiveWriter() = default;

bool ZipArchiveWriter::open()
{
    m_file = std::make_unique<AtomicFile>(m_targetPath);
    if (!m_file->open()) {
        fail(QStringLiteral("Cannot create %1: %2").arg(m_targetPath, m_file->errorString()));
        m_file.reset();
        return false;
    }
    return true;
}

bool ZipArchiveWriter::addFile(const QString& filePath, const QString& entryName)
{
    if (!m_file)
        return fail(QStringLiteral("The archive is not open"));
    if (entryName.isEmpty() || entryName.startsWith(QLatin1Char('/')))
        return fail(QStringLiteral("Invalid entry name \"%1\"").arg(entryName));
    if (m_entries.size() >= kMaxEntries)
        return fail(QStringLiteral("An archive holds at most %1 files").arg(kMaxEntries));
    struct stat status {};
    QString why;
    const int fd = RegularFile::open(filePath, &status, &why, RegularFile::Links::Refused);
    if (fd < 0)
        return fail(QStringLiteral("Cannot read %1: %2").arg(filePath, why));
    ::close(fd);
    m_entries.append({filePath, entryName.toUtf8(), QDateTime::fromSecsSinceEpoch(status.st_mtim.tv_sec),
                      static_cast<quint32>(status.st_mode) & 0xffff});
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
        // Regular files only: a link is no file of the folder's, wherever it points, and a pipe or a device is
        // never opened.
        if (RegularFile::kindOf(path) != RegularFile::Kind::Regular)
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

std::optional<ZipArchiveWriter::Packed> ZipArchiveWriter::pack(const Entry& entry, QString* error) const
{
    const bool encrypted = !m_password.isEmpty();
    const qint64 overhead = encrypted ? PkwareCipher::kHeaderSize : 0;
    QString why;
    bool tooLarge = false;
    std::optional<QByteArray> read = RegularFile::readAll(entry.filePath, static_cast<qint64>(kMaxOffset) - overhead,
                                                          &why, &tooLarge, RegularFile::Links::Refused);
    if (!read) {
        *error = tooLarge ? QStringLiteral("%1 is too large for an archive").arg(entry.filePath)
                          : QStringLiteral("Cannot read %1: %2").arg(entry.filePath, why);
        return std::nullopt;
    }
    QByteArray data = std::move(*read);
    const auto crc = static_cast<quint32>(
        crc32_z(0, reinterpret_cast<const Bytef*>(data.constData()), static_cast<z_size_t>(data.size())));
    const qint64 size = data.size();
    const quint16 method = isPng(entry.filePath) ? kStored : kDeflated;
    if (method == kDeflated) {
        std::optional<QByteArray> packed = deflated(data);
        if (!packed) {
            *error = QStringLiteral("Cannot compress %1").arg(entry.filePath);
            return std::nullopt;
        }
        data = std::move(*packed);
    }

    // Eleven random bytes and the CRC's high byte, by which a reader tells a wrong password at once.
    QByteArray encryptionHeader;
    if (encrypted) {
        encryptionHeader.resize(PkwareCipher::kHeaderSize);
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(encryptionHeader.data()), 3);
        encryptionHeader[PkwareCipher::kHeaderSize - 1] = static_cast<char>(crc >> 24);
        PkwareCipher cipher(m_password);
        cipher.encrypt(reinterpret_cast<unsigned char*>(encryptionHeader.data()), encryptionHeader.size());
        cipher.encrypt(reinterpret_cast<unsigned char*>(data.data()), data.size());
    }
    const qint64 storedSize = encryptionHeader.size() + data.size();

    const bool asciiName = std::all_of(entry.name.cbegin(), entry.name.cend(), [](char c) { return c > 0; });
    const quint16 flags = (encrypted ? kEncryptedFlag : 0) | (asciiName ? 0 : kUtf8NameFlag);
    const auto [dosDate, dosTime] = dosDateTime(entry.modified);
    // What the local header and the central record share, from "version needed" to the name's length.
    QByteArray shared;
    put16(shared, kVersionNeeded);
    put16(shared, flags);
    put16(shared, method);
    put16(shared, dosTime);
    put16(shared, dosDate);
    put32(shared, crc);
    put32(shared, static_cast<quint32>(storedSize));
    put32(shared, static_cast<quint32>(size));
    put16(shared, static_cast<quint16>(entry.name.size()));
    put16(shared, 0);  // no extra field

    Packed out;
    put32(out.local, 0x04034b50);
    out.local += shared;
    out.local += entry.name;
    out.local += encryptionHeader;
    out.payload = std::move(data);

    out.centralFields = shared;
    put16(out.centralFields, 0);  // no comment
    put16(out.centralFields, 0);  // disk
    put16(out.centralFields, 0);  // internal attributes
    put32(out.centralFields, (entry.mode != 0 ? entry.mode : kRegularFileMode) << 16);
    return out;
}

bool ZipArchiveWriter::commit()
{
    if (!m_file)
        return fail(QStringLiteral("The archive is not open"));
    const bool written = writeAll();
    if (!written)
        m_file->cancel();
    m_file.reset();
    return written;
}

bool ZipArchiveWriter::writeAll()
{
    // Workers read, compress and encrypt entries ahead of the writer, at most a few per worker, so the
    // memory held stays small whatever the size of the project.
    const qsizetype count = m_entries.size();
    const int threads = static_cast<int>(std::clamp<qsizetype>(QThread::idealThreadCount(), 1, std::max<qsizetype>(count, 1)));
    const qsizetype ahead = 2 * threads;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::optional<Packed>> ready(static_cast<size_t>(count));
    qsizetype next = 0;
    qsizetype taken = 0;
    bool stopped = false;
    QString packError;

    const auto work = [&] {
        for (;;) {
            qsizetype index = 0;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return stopped || next >= count || next < taken + ahead; });
                if (stopped || next >= count)
                    return;
                index = next++;
            }
            QString error;
            std::optional<Packed> packed = pack(m_entries.at(index), &error);
            {
                const std::lock_guard lock(mutex);
                if (!packed && !stopped)
                    packError = error;
                stopped = stopped || !packed;
                ready[static_cast<size_t>(index)] = std::move(packed);
            }
            changed.notify_all();
        }
    };
    std::vector<std::thread> workers;
    for (int i = 0; i < threads && count > 0; ++i)
        workers.emplace_back(work);

    const auto stopWorkers = [&] {
        {
            const std::lock_guard lock(mutex);
            stopped = true;
        }
        changed.notify_all();
        for (std::thread& worker : workers)
            worker.join();
    };

    QByteArray central;
    quint64 offset = 0;
    for (qsizetype index = 0; index < count; ++index) {
        Packed packed;
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return stopped || ready[static_cast<size_t>(index)].has_value(); });
            if (!ready[static_cast<size_t>(index)]) {
                lock.unlock();
                stopWorkers();
                return fail(packError);
            }
            packed = std::move(*ready[static_cast<size_t>(index)]);
            ready[static_cast<size_t>(index)].reset();
            taken = index + 1;
        }
        changed.notify_all();
        const quint64 end = offset + static_cast<quint64>(packed.local.size() + packed.payload.size());
        if (end > kMaxOffset) {
            stopWorkers();
            return fail(QStringLiteral("The files are too large for one archive (more than 4 GiB)"));
        }
        if (!m_file->write(packed.local) || !m_file->write(packed.payload)) {
            stopWorkers();
            return fail(QStringLiteral("Cannot write %1: %2").arg(m_targetPath, m_file->errorString()));
        }
        put32(central, 0x02014b50);
        put16(central, kVersionMadeBy);
        central += packed.centralFields;
        put32(central, static_cast<quint32>(offset));
        central += m_entries.at(index).name;
        offset = end;
        if (m_progress)
            m_progress(static_cast<double>(index + 1) / static_cast<double>(count));
    }
    stopWorkers();

    if (offset + static_cast<quint64>(central.size()) > kMaxOffset)
        return fail(QStringLiteral("The files are too large for one archive (more than 4 GiB)"));
    QByteArray end;
    put32(end, 0x06054b50);
    put16(end, 0);  // this disk
    put16(end, 0);  // the disk where the directory starts
    put16(end, static_cast<quint16>(count));
    put16(end, static_cast<quint16>(count));
    put32(end, static_cast<quint32>(central.size()));
    put32(end, static_cast<quint32>(offset));
    put16(end, 0);  // no comment
    if (!m_file->write(central + end) || !m_file->commit())
        return fail(QStringLiteral("Cannot write %1: %2").arg(m_targetPath, m_file->errorString()));
    return true;
}

bool ZipArchiveWriter::fail(const QString& message)
{
    m_error = message;
    return false;
}
