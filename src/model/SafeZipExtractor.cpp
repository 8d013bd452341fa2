/*
 * Unpacks a ZIP archive, from a file or from memory, into a folder by way of a staging folder
 * beside it. extractArchive makes that staging folder. unpackAll plans every entry with planEntry,
 * refusing the archive at the first broken rule, checks the room on the disk, then hands the
 * lead's entries and then the rest to unpackFiles, which shares them among threads that each read
 * through a handle of their own. moveIntoPlace renames or merges the result into the destination
 * only when every entry is out and the optional check passes. Each failure sets m_error through
 * fail and returns false.
 */
#include "model/SafeZipExtractor.h"

#include "model/PkwareCipher.h"
#include "model/ZipLibrary.h"
#include "platform/RegularFile.h"
#include "platform/RenameHook.h"
#include "platform/SafePath.h"
#include "platform/ScratchName.h"
#include "platform/Settings.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QThread>

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Size of each read buffer, 256 KiB; one buffer for each entry being unpacked.
constexpr qint64 kChunkSize = 256 * 1024;
// Unix file-type bits of a mode, as kept in the upper 16 bits of an entry's external attributes;
// 0120000 is the symbolic-link type.
constexpr zip_uint32_t kFileTypeMask = 0170000;
constexpr zip_uint32_t kSymbolicLinkType = 0120000;

using Entry = std::unique_ptr<zip_file_t, int (*)(zip_file_t*)>;

// Extractions unpack into a hidden sibling of their destination, a ScratchName whose subject is
// "<destination>-unpack" (earlier versions named it ".<destination>-unpack-XXXXXX": EarlierStaging).
const QString kStagingSuffix = QStringLiteral("-unpack");

// The C locale keeps the figure the same whatever the user's locale; one decimal, in units of
// 1024.
QString sizeText(qint64 bytes)
{
    return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

std::optional<SafeZipExtractor::DiskRoom> diskRoomOf(const QString& folder)
{
    struct statvfs disk {};
    // A zero fragment size would make the block arithmetic below meaningless, so it counts as no
    // answer, as does a failing statvfs.
    if (::statvfs(QFile::encodeName(folder).constData(), &disk) != 0 || disk.f_frsize == 0)
        return std::nullopt;
    const auto block = static_cast<qint64>(disk.f_frsize);
    // Available blocks are capped at max / block so that blocks * block cannot overflow qint64;
    // with 4096-byte blocks the cap is about 2^51 blocks.
    const auto blocks =
        static_cast<qint64>(std::min<fsblkcnt_t>(disk.f_bavail, std::numeric_limits<qint64>::max() / block));
    return SafeZipExtractor::DiskRoom{blocks * block, block};
}

qint64 positiveSetting(const char* key, qint64 fallback)
{
    // A missing key converts to 0, and zero or negative values are refused likewise, so all of
    // them keep the fallback.
    const qint64 value = Settings::value(QString::fromLatin1(key)).toLongLong();
    return value > 0 ? value : fallback;
}

// Entry names are UTF-8 in the program's archives; a name that is not is taken byte for byte.
QString decodeName(const QByteArray& raw)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString name = utf8(raw);
    // Latin-1 maps each byte to one character, so an undecodable name still yields a name and no
    // byte is lost.
    return utf8.hasError() ? QString::fromLatin1(raw) : name;
}

// An archive read from a file descriptor, which it takes over; null when it is no archive.
zip_t* openArchiveFile(int fd, int flags)
{
    // Ownership passes in steps: the fd until fdopen succeeds, then the FILE until a source
    // exists, then the source until the archive opens; each failure releases what is held at that
    // point.
    FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        ::close(fd);
        return nullptr;
    }
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_filep_create(file, 0, -1, &error);
    zip_t* archive = source ? zip_open_from_source(source, flags, &error) : nullptr;
    zip_error_fini(&error);
    // libzip does not free the source when zip_open_from_source fails, so it is freed here; after
    // success the archive owns it.
    if (!source)
        std::fclose(file);
    else if (!archive)
        zip_source_free(source);
    return archive;
}

// An archive read from memory that outlives it; null when it is no archive.
zip_t* openArchiveData(const QByteArray& data, int flags)
{
    zip_error_t error;
    zip_error_init(&error);
    // The last argument 0 tells libzip not to free the buffer, so the QByteArray must stay alive
    // as long as the archive does.
    zip_source_t* source = zip_source_buffer_create(data.constData(), static_cast<zip_uint64_t>(data.size()), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, flags, &error) : nullptr;
    zip_error_fini(&error);
    if (source && !archive)
        zip_source_free(source);
    return archive;
}

}  // namespace

qint64 SafeZipExtractor::Limits::maxEntryBytes(ArchiveEntryBounds::Kind kind) const
{
    // Any kind without its own limit, Other included, gets maxOtherEntryBytes.
    switch (kind) {
    case ArchiveEntryBounds::Kind::Picture:
        return maxImageEntryBytes;
    case ArchiveEntryBounds::Kind::Sound:
        return maxSoundEntryBytes;
    case ArchiveEntryBounds::Kind::PropertyList:
        return maxPropertyListEntryBytes;
    case ArchiveEntryBounds::Kind::Other:
        break;
    }
    return maxOtherEntryBytes;
}

SafeZipExtractor::SafeZipExtractor(QByteArray password) : m_password(std::move(password))
{
    // Only three limits come from the settings; the sound, property-list and other entry limits
    // keep their defaults until setLimits.
    const Limits defaults;
    m_limits.maxEntries = positiveSetting(kMaxEntriesSetting, defaults.maxEntries);
    m_limits.maxTotalBytes = positiveSetting(kMaxTotalBytesSetting, defaults.maxTotalBytes);
    m_limits.maxImageEntryBytes = positiveSetting(kMaxImageEntryBytesSetting, defaults.maxImageEntryBytes);
}

std::optional<QString> SafeZipExtractor::relativePathOf(const QString& entryName)
{
    QString name = entryName;
    // Backslashes count as separators before any check, so "a\\..\\b" is refused like "a/../b".
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.startsWith(QLatin1Char('/')) || name.contains(QChar(u'\0')))
        return std::nullopt;
    // A drive prefix such as "C:" is refused whether or not a separator follows it.
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':') && name.at(0).isLetter() && name.at(0).unicode() < 128)
        return std::nullopt;
    QStringList parts;
    // Empty parts from "//" or a trailing "/" vanish and "." parts are dropped: "./a//b/" becomes
    // "a/b", while "./" leaves nothing and is refused.
    for (const QString& part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            return std::nullopt;
        if (part != QLatin1String("."))
            parts.append(part);
    }
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QLatin1Char('/'));
}

bool SafeZipExtractor::extract(const QString& archivePath, const QString& destination)
{
    m_error.clear();
    // The library is loaded at run time; without it nothing is opened.
    if (QString why; !ZipLibrary::load(&why))
        return fail(why);
    struct stat status {};
    QString why;
    // The status filled here is what a helper thread's reopen compares against.
    const int fd = RegularFile::open(archivePath, &status, &why);
    if (fd < 0)
        return fail(QStringLiteral("Cannot open %1: %2").arg(archivePath, why));
    const QByteArray encodedPath = QFile::encodeName(archivePath);
    // The stricter checks compare every local header with its entry in the central directory.
    zip_t* archive = openArchiveFile(fd, ZIP_RDONLY | ZIP_CHECKCONS);
    if (!archive)
        return fail(QStringLiteral("The file is not a ZIP archive or is damaged"));
    // More unpacking threads read the file through handles of their own; opened again, it must still be
    // the file checked above.
    const Reopen reopen = [encodedPath, device = status.st_dev, inode = status.st_ino]() -> zip_t* {
        // O_NONBLOCK keeps open from waiting if the path now names a FIFO; the device and inode
        // comparison then refuses anything but the file checked first, and a helper given null
        // fails the unpacking with "The archive changed while it was read".
        const int again = ::open(encodedPath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        struct stat reopened {};
        if (again >= 0 && (::fstat(again, &reopened) != 0 || reopened.st_dev != device || reopened.st_ino != inode)) {
            ::close(again);
            return nullptr;
        }
        // Helpers open without ZIP_CHECKCONS, since the directory was already checked through the
        // first handle.
        return again < 0 ? nullptr : openArchiveFile(again, ZIP_RDONLY);
    };
    return extractArchive(archive, reopen, destination);
}

bool SafeZipExtractor::extractData(const QByteArray& archive, const QString& destination)
{
    m_error.clear();
    if (QString why; !ZipLibrary::load(&why))
        return fail(why);
    zip_t* opened = openArchiveData(archive, ZIP_RDONLY | ZIP_CHECKCONS);
    if (!opened)
        return fail(QStringLiteral("The data is not a ZIP archive or is damaged"));
    // The helpers' handles read the same buffer, which outlives them because every thread is
    // joined before this call returns.
    return extractArchive(opened, [&archive] { return openArchiveData(archive, ZIP_RDONLY); }, destination);
}

bool SafeZipExtractor::extractArchive(zip_t* opened, const Reopen& reopen, const QString& destination)
{
    // From here the archive is owned, so every early return discards it.
    Archive archive(opened, zip_discard);
    const QFileInfo target(QFileInfo(destination).absoluteFilePath());
    // A missing destination is made later; an existing file in its place is refused before
    // anything is written.
    if (target.exists() && !target.isDir())
        return fail(QStringLiteral("%1 is not a folder").arg(destination));
    const QString parent = target.absolutePath();
    if (!QDir().mkpath(parent))
        return fail(QStringLiteral("Cannot create the folder %1").arg(parent));
    // A sibling, so that moving the unpacked entries into place is a rename on one file system.
    QTemporaryDir staging(QDir(parent).filePath(ScratchName::pattern(target.fileName() + kStagingSuffix)));
    // The private temporary folder only holds the unpacked one, which is made as any other folder is, so a
    // project opened from a file gets the same rights as one created here.
    const QString unpacked = QDir(staging.path()).filePath(QStringLiteral("unpacked"));
    // The staging folder is removed with everything in it when this function returns, so a failure
    // anywhere below leaves nothing beside the destination.
    if (!staging.isValid() || !QDir().mkdir(unpacked))
        return fail(QStringLiteral("Cannot create a temporary folder beside %1").arg(destination));
    // Short-circuit order: nothing is checked before all entries are out, and nothing moves before
    // the check passes.
    return unpackAll(archive, reopen, unpacked) && passesCheck(unpacked) && moveIntoPlace(unpacked, target.filePath());
}

bool SafeZipExtractor::unpackAll(Archive& archive, const Reopen& reopen, const QString& folder)
{
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0)
        return fail(QStringLiteral("The archive is damaged"));
    // The count includes folder entries and those the filter will skip.
    if (count > m_limits.maxEntries)
        return fail(QStringLiteral("The archive holds more than %1 entries").arg(m_limits.maxEntries));
    // The whole directory passes the rules before any entry's data is read.
    std::vector<Planned> plan;
    QHash<QString, size_t> planned;
    qint64 declaredBytes = 0;
    for (zip_int64_t index = 0; index < count; ++index) {
        std::optional<Planned> entry;
        // planEntry fails the whole archive at the first broken rule, so no entry's data is read
        // from an archive with one bad entry.
        if (!planEntry(archive.get(), static_cast<quint64>(index), folder, declaredBytes, entry))
            return false;
        if (!entry)
            continue;
        // A name that comes again replaces the earlier entry, as it would unpacked one after the other.
        if (const auto it = planned.constFind(entry->relative); it != planned.cend()) {
            // The later entry takes the earlier one's slot, so the plan keeps one item per path
            // and the disk estimate counts it once; declaredBytes has already counted both.
            plan[*it] = std::move(*entry);
        } else {
            planned.insert(entry->relative, plan.size());
            plan.push_back(std::move(*entry));
        }
    }
    if (!fitsOnDisk(plan, folder))
        return false;
    // done counts across the lead's rounds and the rest, so progress climbs to 1 over the whole
    // plan.
    std::atomic<size_t> done{0};
    // out marks entries already scheduled, so a name the lead repeats is unpacked only once.
    std::vector<bool> out(plan.size(), false);
    // Without a lead the loop never runs; with one, each round unpacks the named entries before
    // the lead is asked again with them on disk.
    for (QStringList wanted = m_lead ? m_lead(folder) : QStringList(); !wanted.isEmpty(); wanted = m_lead(folder)) {
        std::vector<size_t> stage;
        for (const QString& name : std::as_const(wanted)) {
            if (const auto it = planned.constFind(name); it != planned.cend() && !out[*it]) {
                out[*it] = true;
                stage.push_back(*it);
            }
        }
        if (!unpackFiles(archive, reopen, folder, plan, stage, done))
            return false;
    }
    // Everything the lead did not name, in directory order.
    std::vector<size_t> rest;
    for (size_t i = 0; i < plan.size(); ++i) {
        if (!out[i])
            rest.push_back(i);
    }
    return unpackFiles(archive, reopen, folder, plan, rest, done);
}

bool SafeZipExtractor::planEntry(zip_t* archive, quint64 index, const QString& folder, qint64& declaredBytes,
                                 std::optional<Planned>& planned)
{
    zip_stat_t info;
    zip_stat_init(&info);
    // The raw name: the program's archives hold UTF-8, but one that is not is taken byte for byte.
    const char* rawName = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
    constexpr zip_uint64_t kNeeded =
        ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD | ZIP_STAT_CRC;
    // Sizes, methods and CRC must all be present: the rules below and the unpacking depend on each
    // of them.
    if (!rawName || zip_stat_index(archive, index, ZIP_FL_ENC_RAW, &info) != 0 || (info.valid & kNeeded) != kNeeded)
        return fail(QStringLiteral("The archive's directory is damaged"));
    const QString name = decodeName(QByteArray(rawName));
    const std::optional<QString> relative = relativePathOf(name);
    if (!relative)
        return fail(QStringLiteral("The archive holds an entry that would be written outside its folder: \"%1\"").arg(name));
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return fail(QStringLiteral("The archive's directory is damaged"));
    // The upper 16 bits of the external attributes hold a Unix mode for archives made on Unix; a
    // link type there refuses the whole archive.
    if (((attributes >> 16) & kFileTypeMask) == kSymbolicLinkType)
        return fail(QStringLiteral("The archive holds a symbolic link: \"%1\"").arg(name));

    const QString path = QDir(folder).filePath(*relative);
    // A folder entry is known by its trailing separator, "/" or "\\".
    const bool isFolder = name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\'));
    // With a filter set, every folder entry is skipped too; the folders that its files need are
    // made below from their paths.
    if (m_entryFilter && (isFolder || !m_entryFilter(*relative)))
        return true;
    if (isFolder)
        return QDir().mkpath(path) || fail(QStringLiteral("Cannot create the folder %1").arg(*relative));
    // Refused before anything is inflated; the output is held to the size the header gives.
    const ArchiveEntryBounds::Kind kind = ArchiveEntryBounds::kindOf(*relative);
    // The declared size serves only as an upper bound here; the copy later enforces it byte by
    // byte.
    if (info.size > static_cast<zip_uint64_t>(m_limits.maxEntryBytes(kind)))
        return fail(QStringLiteral("\"%1\" is larger than any %2 can be (more than %3)")
                        .arg(name, ArchiveEntryBounds::nameOf(kind), sizeText(m_limits.maxEntryBytes(kind))));

    if (info.comp_method != ZIP_CM_STORE && info.comp_method != ZIP_CM_DEFLATE)
        return fail(QStringLiteral("\"%1\" uses a compression method that is not supported").arg(name));
    const bool encrypted = info.encryption_method != ZIP_EM_NONE;
    if (encrypted && info.encryption_method != ZIP_EM_TRAD_PKWARE)
        return fail(QStringLiteral("\"%1\" uses an encryption that is not supported").arg(name));
    if (encrypted && m_password.isEmpty())
        return fail(QStringLiteral("\"%1\" is encrypted").arg(name));
    // Subtracting avoids overflow in declaredBytes + size: with a 4 GiB total, 3 GiB already
    // declared and a 1.5 GiB entry, 1.5 GiB exceeds the 1 GiB left and the archive is refused.
    if (info.size > static_cast<zip_uint64_t>(m_limits.maxTotalBytes - declaredBytes))
        return fail(QStringLiteral("The archive unpacks to more than %1 bytes").arg(m_limits.maxTotalBytes));
    declaredBytes += static_cast<qint64>(info.size);

    // Parent folders are made now, so the unpacking threads only create files.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return fail(QStringLiteral("Cannot create the folder for %1").arg(*relative));
    planned = Planned{index,
                      name,
                      *relative,
                      static_cast<qint64>(info.size),
                      static_cast<qint64>(info.comp_size),
                      info.crc,
                      encrypted,
                      info.comp_method == ZIP_CM_STORE,
                      (info.valid & ZIP_STAT_MTIME) ? std::optional<qint64>(info.mtime) : std::nullopt};
    return true;
}

bool SafeZipExtractor::fitsOnDisk(const std::vector<Planned>& plan, const QString& folder)
{
    const std::optional<DiskRoom> room = m_roomOf ? m_roomOf(folder) : diskRoomOf(folder);
    // No answer about the disk means no refusal.
    if (!room)
        return true;
    // Each file takes whole blocks: a thousand small entries need far more than their bytes.
    const qint64 block = std::max<qint64>(room->blockSize, 1);
    // Each size is rounded up to whole blocks: with 4096-byte blocks, 1000 entries of 100 bytes
    // need 4,096,000 bytes, not 100,000; an empty entry needs none.
    qint64 needed = 0;
    for (const Planned& entry : plan)
        needed += (entry.size + block - 1) / block * block;
    if (needed <= room->freeBytes)
        return true;
    return fail(QStringLiteral("There is not enough room on the disk: the archive unpacks to %1, and only %2 are free")
                    .arg(sizeText(needed), sizeText(std::max<qint64>(room->freeBytes, 0))));
}

// The thread count is idealThreadCount clamped to between 1 and the size of `which`: 8 cores and 3
// entries give 3 threads, the caller's and two helpers; no entries leave only the caller's, which
// finds nothing to do.
bool SafeZipExtractor::unpackFiles(Archive& archive, const Reopen& reopen, const QString& folder,
                                   const std::vector<Planned>& plan, const std::vector<size_t>& which,
                                   std::atomic<size_t>& done)
{
    // Every entry is held to the size its header declares, and those sizes were held to the limit: the
    // threads need not count the total.
    const int threads = static_cast<int>(std::clamp<qsizetype>(QThread::idealThreadCount(), 1,
                                                                std::max<qsizetype>(static_cast<qsizetype>(which.size()), 1)));
    // Each fetch_add gives one position in `which` to exactly one thread.
    std::atomic<size_t> next{0};
    // Once any thread fails, every thread's loop ends after its current entry.
    std::atomic<bool> stopped{false};
    std::mutex errorMutex;
    QString firstError;
    const auto work = [&](zip_t* handle) {
        QString error;
        // A helper whose reopen failed reports that instead of unpacking.
        if (!handle)
            error = QStringLiteral("The archive changed while it was read");
        while (error.isEmpty() && !stopped.load()) {
            const size_t index = next.fetch_add(1);
            if (index >= which.size())
                break;
            // The stop callback is asked once per entry on every thread, before that entry's data
            // is read.
            if (m_stop && m_stop()) {
                error = QStringLiteral("The reading was stopped");
                break;
            }
            if (!unpackFile(handle, plan[which[index]], folder, &error))
                break;
            // A fraction of the whole plan: the 5th entry out of 10 gives 0.5, whichever thread
            // finishes it.
            if (m_progress)
                m_progress(static_cast<double>(done.fetch_add(1) + 1) / static_cast<double>(plan.size()));
        }
        if (!error.isEmpty()) {
            const std::lock_guard lock(errorMutex);
            // Under the mutex, only the thread that first sets stopped stores its message; later
            // errors are dropped.
            if (!stopped.exchange(true))
                firstError = error;
        }
    };
    std::vector<std::thread> helpers;
    for (int i = 1; i < threads; ++i) {
        helpers.emplace_back([&] {
            // Each helper works through a handle of its own and discards it when its work ends.
            const Archive own(reopen(), zip_discard);
            work(own.get());
        });
    }
    // The caller's thread works on the original handle, then waits for every helper before the
    // shared locals go out of scope.
    work(archive.get());
    for (std::thread& helper : helpers)
        helper.join();
    // True when no thread stopped; otherwise the first error becomes m_error.
    return !stopped.load() || fail(firstError);
}

bool SafeZipExtractor::unpackFile(zip_t* archive, const Planned& entry, const QString& folder, QString* error) const
{
    QFile out(QDir(folder).filePath(entry.relative));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = QStringLiteral("Cannot write %1: %2").arg(entry.relative, out.errorString());
        return false;
    }
    // The fast path is tried only for stored, encrypted entries; nullopt means it declined before
    // writing anything, and libzip's reader then starts from the beginning of the file.
    const std::optional<bool> fast =
        entry.stored && entry.encrypted ? copyStoredEncrypted(archive, entry, out, error) : std::nullopt;
    if (!(fast ? *fast : copyEntryData(archive, entry, out, error)))
        return false;
    // The data is flushed first so that no later write changes the modification time again; the
    // time is set only when the archive gave one.
    if (entry.mtime && out.flush())
        out.setFileTime(QDateTime::fromSecsSinceEpoch(*entry.mtime), QFileDevice::FileModificationTime);
    out.close();
    // Closing writes out buffered data and can fail, so the error is checked after it.
    if (out.error() != QFileDevice::NoError) {
        *error = QStringLiteral("Cannot write %1").arg(entry.relative);
        return false;
    }
    return true;
}

bool SafeZipExtractor::copyEntryData(zip_t* archive, const Planned& entry, QFile& out, QString* error) const
{
    // Unencrypted entries are opened with a null password; only encrypted ones get the
    // extractor's.
    const Entry data(zip_fopen_index_encrypted(archive, entry.index, 0, entry.encrypted ? m_password.constData() : nullptr),
                     zip_fclose);
    if (!data) {
        // Only libzip's wrong-password code gets its own message; any other failure to open counts
        // as damage.
        const bool wrongPassword = zip_error_code_zip(zip_get_error(archive)) == ZIP_ER_WRONGPASSWD;
        *error = wrongPassword ? QStringLiteral("Wrong password for \"%1\"").arg(entry.name)
                               : QStringLiteral("\"%1\" is damaged").arg(entry.name);
        return false;
    }
    QByteArray buffer(kChunkSize, Qt::Uninitialized);
    qint64 produced = 0;
    // Sizes are counted as the data comes out: the sizes in the archive's headers may lie. libzip checks
    // the CRC when it reaches the end of the data and fails that last read on a mismatch.
    zip_int64_t got = 0;
    while ((got = zip_fread(data.get(), buffer.data(), static_cast<zip_uint64_t>(kChunkSize))) > 0) {
        produced += got;
        // A stream longer than declared stops before the extra chunk is written, and is then
        // reported as damaged because produced no longer equals size.
        if (produced > entry.size)
            break;
        if (out.write(buffer.constData(), got) != got) {
            *error = QStringLiteral("Cannot write %1: %2").arg(entry.name, out.errorString());
            return false;
        }
    }
    // A negative read covers libzip's CRC failure at the end of the data, and a short stream fails
    // the size comparison.
    if (got < 0 || produced != entry.size) {
        *error = entry.encrypted ? QStringLiteral("\"%1\" is damaged or the password is wrong").arg(entry.name)
                                 : QStringLiteral("\"%1\" is damaged").arg(entry.name);
        return false;
    }
    return true;
}

std::optional<bool> SafeZipExtractor::copyStoredEncrypted(zip_t* archive, const Planned& entry, QFile& out,
                                                          QString* error) const
{
    // A stored entry's raw data is the encryption header followed by exactly size bytes; any other
    // layout goes to libzip.
    if (entry.compressedSize != entry.size + PkwareCipher::kHeaderSize)
        return std::nullopt;
    // libzip hands the data over as it lies in the archive, and the cipher here decrypts it. libzip would
    // check the CRC of those encrypted bytes when a read reaches their end: no read asks past it.
    const Entry data(zip_fopen_index(archive, entry.index, ZIP_FL_ENCRYPTED), zip_fclose);
    // ZIP_FL_ENCRYPTED hands out the raw bytes; a failure to open also declines.
    if (!data)
        return std::nullopt;
    std::array<unsigned char, PkwareCipher::kHeaderSize> header{};
    if (zip_fread(data.get(), header.data(), header.size()) != static_cast<zip_int64_t>(header.size()))
        return std::nullopt;
    PkwareCipher cipher(m_password);
    // The header's last decrypted byte must equal the CRC's top byte; a mismatch, from a wrong
    // password or a header checked against the time, declines instead of failing.
    cipher.decrypt(header.data(), static_cast<qsizetype>(header.size()));
    // A header checked against the CRC: the writer knew it before it wrote the data. Entries whose header
    // is checked against their time instead, and wrong passwords, are left to libzip, which tells them.
    if (header.back() != static_cast<unsigned char>(entry.crc >> 24))
        return std::nullopt;
    QByteArray buffer(kChunkSize, Qt::Uninitialized);
    auto* bytes = reinterpret_cast<unsigned char*>(buffer.data());
    uLong crc = crc32_z(0, nullptr, 0);
    qint64 produced = 0;
    zip_int64_t got = 0;
    // Each read asks for no more than what remains, so the raw stream is never read to its end;
    // the CRC of the decrypted bytes is computed here instead.
    while (produced < entry.size
           && (got = zip_fread(data.get(), bytes, static_cast<zip_uint64_t>(std::min(kChunkSize, entry.size - produced)))) > 0) {
        produced += got;
        cipher.decrypt(bytes, got);
        crc = crc32_z(crc, bytes, static_cast<z_size_t>(got));
        if (out.write(buffer.constData(), got) != got) {
            *error = QStringLiteral("Cannot write %1: %2").arg(entry.name, out.errorString());
            return false;
        }
    }
    // All three must hold: no read error, exactly size bytes, and a CRC equal to the directory's.
    if (got < 0 || produced != entry.size || static_cast<quint32>(crc) != entry.crc) {
        *error = QStringLiteral("\"%1\" is damaged or the password is wrong").arg(entry.name);
        return false;
    }
    return true;
}

bool SafeZipExtractor::passesCheck(const QString& unpacked)
{
    QString message;
    // Without a check, every unpacked folder passes.
    if (!m_check || m_check(unpacked, &message))
        return true;
    // A refusal without a message still gets one, so errorString is never empty after a failed
    // check.
    return fail(message.isEmpty() ? QStringLiteral("The archive does not hold what was expected") : message);
}

bool SafeZipExtractor::moveIntoPlace(const QString& unpacked, const QString& destination)
{
    // A new destination is the unpacked folder itself, renamed; a rename never replaces a folder that
    // appeared meanwhile, which is then merged into like any existing one.
    if (!QFileInfo(destination).exists() && QDir().rename(unpacked, destination)) {
        RenameHook::renamed(destination);
        return true;
    }

    // The merge lists every file and folder below the unpacked folder, by relative path.
    QStringList items;
    const QDir from(unpacked);
    QDirIterator it(unpacked, QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        items.append(from.relativeFilePath(it.next()));
    items.sort();  // parents before their contents

    // Sorting put "a" before "a/b", so each folder is made before anything moves into it.
    const QDir to(destination);
    // This first pass only checks: a target outside the destination, or a file where a folder must
    // go or the reverse, refuses before anything moves.
    for (const QString& item : std::as_const(items)) {
        const QString target = to.filePath(item);
        if (!SafePath::isInside(destination, target))
            return fail(QStringLiteral("%1 would be written outside %2").arg(item, destination));
        const QFileInfo existing(target);
        if (existing.exists() && existing.isDir() != QFileInfo(from.filePath(item)).isDir())
            return fail(QStringLiteral("%1 is in the way of an entry of the archive").arg(target));
    }
    // Folders are made and files renamed over any existing file of the same name; other files in
    // the destination stay.
    for (const QString& item : std::as_const(items)) {
        const QString source = from.filePath(item);
        const QString target = to.filePath(item);
        const bool moved = QFileInfo(source).isDir()
            ? QDir().mkpath(target)
            : std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0;
        if (!moved)
            return fail(QStringLiteral("Cannot move %1 into %2").arg(item, destination));
    }
    return true;
}

bool SafeZipExtractor::fail(const QString& message)
{
    // Returning false lets callers write return fail(...) and ok || fail(...); the last message
    // set is the one kept.
    m_error = message;
    return false;
}
