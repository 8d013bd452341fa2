#include "model/SafeZipExtractor.h"

#include "model/ZipCrypto.h"
#include "model/ZipDate.h"
#include "model/ZipDeviceIo.h"
#include "platform/SafePath.h"
#include "platform/Settings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <unzip.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 kChunkSize = 256 * 1024;
constexpr uLong kEncryptedFlag = 0x0001;
constexpr uLong kDataDescriptorFlag = 0x0008;
constexpr uLong kStrongEncryptionFlag = 0x0040;
constexpr uLong kFileTypeMask = 0170000;
constexpr uLong kSymbolicLinkType = 0120000;

using ZipReader = std::unique_ptr<void, int (*)(unzFile)>;

// Extractions unpack into a hidden sibling of their destination named ".<destination>-unpack-XXXXXX".
const QString kStagingInfix = QStringLiteral("-unpack-");

bool isImageEntry(const QString& name)
{
    static const QStringList extensions = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg")};
    return extensions.contains(QFileInfo(name).suffix(), Qt::CaseInsensitive);
}

qint64 positiveSetting(const char* key, qint64 fallback)
{
    const qint64 value = Settings::value(QString::fromLatin1(key)).toLongLong();
    return value > 0 ? value : fallback;
}

// Entry names are UTF-8 in the program's archives; a name that is not is taken byte for byte.
QString decodeName(const QByteArray& raw)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString name = utf8(raw);
    return utf8.hasError() ? QString::fromLatin1(raw) : name;
}

// The entry's path below the extraction folder, "/"-separated and free of "." parts; empty when the name
// could reach outside that folder.
std::optional<QString> safeRelativePath(QString name)
{
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.startsWith(QLatin1Char('/')) || name.contains(QChar(u'\0')))
        return std::nullopt;
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':') && name.at(0).isLetter() && name.at(0).unicode() < 128)
        return std::nullopt;
    QStringList parts;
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

}  // namespace

SafeZipExtractor::SafeZipExtractor(QByteArray password) : m_password(std::move(password))
{
    const Limits defaults;
    m_limits.maxEntries = positiveSetting(kMaxEntriesSetting, defaults.maxEntries);
    m_limits.maxTotalBytes = positiveSetting(kMaxTotalBytesSetting, defaults.maxTotalBytes);
    m_limits.maxImageEntryBytes = positiveSetting(kMaxImageEntryBytesSetting, defaults.maxImageEntryBytes);
}

bool SafeZipExtractor::extract(const QString& archivePath, const QString& destination)
{
    // Opened without waiting, so that a FIFO without a writer cannot hold the opening; then only a regular
    // file is read.
    const int fd = ::open(QFile::encodeName(archivePath).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(QStringLiteral("Cannot open %1: %2").arg(archivePath, QString::fromLocal8Bit(std::strerror(errno))));
    struct stat status {};
    QFile archive;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return fail(QStringLiteral("%1 is not a regular file").arg(archivePath));
    }
    if (!archive.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(QStringLiteral("Cannot open %1: %2").arg(archivePath, archive.errorString()));
    }
    return extract(archive, destination);
}

bool SafeZipExtractor::extract(QIODevice& archive, const QString& destination)
{
    m_error.clear();
    const QFileInfo target(QFileInfo(destination).absoluteFilePath());
    if (target.exists() && !target.isDir())
        return fail(QStringLiteral("%1 is not a folder").arg(destination));
    const QString parent = target.absolutePath();
    if (!QDir().mkpath(parent))
        return fail(QStringLiteral("Cannot create the folder %1").arg(parent));
    // A sibling, so that moving the unpacked entries into place is a rename on one file system.
    QTemporaryDir staging(QDir(parent).filePath(QLatin1Char('.') + target.fileName() + kStagingInfix + QStringLiteral("XXXXXX")));
    // The private temporary folder only holds the unpacked one, which is made as any other folder is, so a
    // project opened from a file gets the same rights as one created here.
    const QString unpacked = QDir(staging.path()).filePath(QStringLiteral("unpacked"));
    if (!staging.isValid() || !QDir().mkdir(unpacked))
        return fail(QStringLiteral("Cannot create a temporary folder beside %1").arg(destination));
    return unpackAll(archive, unpacked) && passesCheck(unpacked) && moveIntoPlace(unpacked, target.filePath());
}

bool SafeZipExtractor::unpackAll(QIODevice& archive, const QString& folder)
{
    zlib_filefunc64_def io = ZipDeviceIo::functions(&archive);
    const ZipReader zip(unzOpen2_64("archive", &io), unzClose);
    if (!zip)
        return fail(QStringLiteral("The file is not a ZIP archive or is damaged"));
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(zip.get(), &global) != UNZ_OK)
        return fail(QStringLiteral("The archive is damaged"));
    if (global.number_entry > static_cast<ZPOS64_T>(m_limits.maxEntries))
        return fail(QStringLiteral("The archive holds more than %1 entries").arg(m_limits.maxEntries));
    if (global.number_entry == 0)
        return true;
    qint64 totalBytes = 0;
    int step = unzGoToFirstFile(zip.get());
    while (step == UNZ_OK) {
        if (!unpackCurrent(zip.get(), folder, totalBytes))
            return false;
        step = unzGoToNextFile(zip.get());
    }
    return step == UNZ_END_OF_LIST_OF_FILE || fail(QStringLiteral("The archive's directory is damaged"));
}

bool SafeZipExtractor::unpackCurrent(unzFile zip, const QString& folder, qint64& totalBytes)
{
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return fail(QStringLiteral("The archive's directory is damaged"));
    QByteArray rawName(static_cast<qsizetype>(info.size_filename) + 1, '\0');
    if (unzGetCurrentFileInfo64(zip, &info, rawName.data(), static_cast<uLong>(rawName.size()), nullptr, 0,
                                nullptr, 0)
        != UNZ_OK)
        return fail(QStringLiteral("The archive's directory is damaged"));
    rawName.chop(1);
    const QString name = decodeName(rawName);
    const std::optional<QString> relative = rawName.contains('\0') ? std::nullopt : safeRelativePath(name);
    if (!relative)
        return fail(QStringLiteral("The archive holds an entry that would be written outside its folder: \"%1\"").arg(name));
    if (((info.external_fa >> 16) & kFileTypeMask) == kSymbolicLinkType)
        return fail(QStringLiteral("The archive holds a symbolic link: \"%1\"").arg(name));

    const QString path = QDir(folder).filePath(*relative);
    const bool isFolder = name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\'));
    if (m_entryFilter && (isFolder || !m_entryFilter(*relative)))
        return true;
    if (isFolder)
        return QDir().mkpath(path) || fail(QStringLiteral("Cannot create the folder %1").arg(*relative));
    // Refused before anything is inflated; the output is held to the size the header gives.
    if (isImageEntry(*relative) && info.uncompressed_size > static_cast<ZPOS64_T>(m_limits.maxImageEntryBytes))
        return fail(QStringLiteral("\"%1\" is larger than any picture can be (more than %2 bytes)")
                        .arg(name)
                        .arg(m_limits.maxImageEntryBytes));

    if (info.compression_method != 0 && info.compression_method != Z_DEFLATED)
        return fail(QStringLiteral("\"%1\" uses a compression method that is not supported").arg(name));
    const bool encrypted = (info.flag & kEncryptedFlag) != 0;
    if (encrypted && (info.flag & kStrongEncryptionFlag))
        return fail(QStringLiteral("\"%1\" uses an encryption that is not supported").arg(name));
    if (encrypted && m_password.isEmpty())
        return fail(QStringLiteral("\"%1\" is encrypted").arg(name));
    if (info.uncompressed_size > static_cast<ZPOS64_T>(m_limits.maxTotalBytes - totalBytes))
        return fail(QStringLiteral("The archive unpacks to more than %1 bytes").arg(m_limits.maxTotalBytes));

    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return fail(QStringLiteral("Cannot create the folder for %1").arg(*relative));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(QStringLiteral("Cannot write %1: %2").arg(*relative, out.errorString()));
    if (!copyCurrentData(zip, info, name, out, totalBytes))
        return false;
    const QDateTime modified = ZipDate::timeFromField(static_cast<uint32_t>(info.dosDate));
    if (modified.isValid() && out.flush())
        out.setFileTime(modified, QFileDevice::FileModificationTime);
    out.close();
    return out.error() == QFileDevice::NoError || fail(QStringLiteral("Cannot write %1").arg(*relative));
}

bool SafeZipExtractor::copyCurrentData(unzFile zip, const unz_file_info64& info, const QString& name, QFile& out,
                                       qint64& totalBytes)
{
    // Raw mode hands over the stored bytes as they are; decryption, inflation and the checks are ours.
    int method = 0;
    int level = 0;
    if (unzOpenCurrentFile2(zip, &method, &level, 1) != UNZ_OK)
        return fail(QStringLiteral("\"%1\" is damaged").arg(name));
    const std::unique_ptr<void, int (*)(unzFile)> entry(zip, unzCloseCurrentFile);

    QByteArray input(kChunkSize, Qt::Uninitialized);
    const bool encrypted = (info.flag & kEncryptedFlag) != 0;
    std::optional<ZipCrypto> cipher;
    if (encrypted) {
        cipher.emplace(m_password);
        // With a data descriptor the CRC was not known when the header was made; writers then check
        // against the high byte of the DOS time instead.
        const auto check = static_cast<uint8_t>((info.flag & kDataDescriptorFlag) ? (info.dosDate >> 8) & 0xffu
                                                                                   : (info.crc >> 24) & 0xffu);
        if (unzReadCurrentFile(zip, input.data(), ZipCrypto::kHeaderSize) != ZipCrypto::kHeaderSize)
            return fail(QStringLiteral("\"%1\" is damaged").arg(name));
        if (!cipher->decryptHeader(input.data(), check))
            return fail(QStringLiteral("Wrong password for \"%1\"").arg(name));
    }

    const bool deflated = info.compression_method == Z_DEFLATED;
    z_stream stream{};
    if (deflated && inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return fail(QStringLiteral("Out of memory while unpacking \"%1\"").arg(name));
    const std::unique_ptr<z_stream, int (*)(z_streamp)> inflater(deflated ? &stream : nullptr, inflateEnd);

    QByteArray output(kChunkSize, Qt::Uninitialized);
    uLong crc = crc32(0, nullptr, 0);
    qint64 produced = 0;
    bool ended = !deflated;
    bool sound = true;
    // Sizes are counted as the data comes out: the sizes in the archive's headers may lie.
    const auto take = [&](const char* data, qint64 count) {
        produced += count;
        totalBytes += count;
        crc = crc32_z(crc, reinterpret_cast<const Bytef*>(data), static_cast<z_size_t>(count));
        sound = sound && produced <= static_cast<qint64>(info.uncompressed_size) && totalBytes <= m_limits.maxTotalBytes
            && out.write(data, count) == count;
    };
    while (sound && !(deflated && ended)) {
        const int got = unzReadCurrentFile(zip, input.data(), static_cast<unsigned>(kChunkSize));
        sound = got >= 0;
        if (got <= 0)
            break;
        if (cipher)
            cipher->decrypt(input.data(), got);
        if (!deflated) {
            take(input.constData(), got);
            continue;
        }
        stream.next_in = reinterpret_cast<Bytef*>(input.data());
        stream.avail_in = static_cast<uInt>(got);
        do {
            stream.next_out = reinterpret_cast<Bytef*>(output.data());
            stream.avail_out = static_cast<uInt>(kChunkSize);
            const int status = inflate(&stream, Z_NO_FLUSH);
            sound = status == Z_OK || status == Z_STREAM_END || status == Z_BUF_ERROR;
            ended = status == Z_STREAM_END;
            take(output.constData(), kChunkSize - stream.avail_out);
        } while (sound && !ended && stream.avail_out == 0);
    }
    if (totalBytes > m_limits.maxTotalBytes)
        return fail(QStringLiteral("The archive unpacks to more than %1 bytes").arg(m_limits.maxTotalBytes));
    if (!sound || !ended || produced != static_cast<qint64>(info.uncompressed_size) || crc != info.crc)
        return fail(encrypted ? QStringLiteral("\"%1\" is damaged or the password is wrong").arg(name)
                              : QStringLiteral("\"%1\" is damaged").arg(name));
    return true;
}

bool SafeZipExtractor::passesCheck(const QString& unpacked)
{
    QString message;
    if (!m_check || m_check(unpacked, &message))
        return true;
    return fail(message.isEmpty() ? QStringLiteral("The archive does not hold what was expected") : message);
}

bool SafeZipExtractor::moveIntoPlace(const QString& unpacked, const QString& destination)
{
    // A new destination is the unpacked folder itself, renamed; a rename never replaces a folder that
    // appeared meanwhile, which is then merged into like any existing one.
    if (!QFileInfo(destination).exists() && QDir().rename(unpacked, destination))
        return true;

    QStringList items;
    const QDir from(unpacked);
    QDirIterator it(unpacked, QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        items.append(from.relativeFilePath(it.next()));
    items.sort();  // parents before their contents

    const QDir to(destination);
    for (const QString& item : std::as_const(items)) {
        const QString target = to.filePath(item);
        if (!SafePath::isInside(destination, target))
            return fail(QStringLiteral("%1 would be written outside %2").arg(item, destination));
        const QFileInfo existing(target);
        if (existing.exists() && existing.isDir() != QFileInfo(from.filePath(item)).isDir())
            return fail(QStringLiteral("%1 is in the way of an entry of the archive").arg(target));
    }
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

void SafeZipExtractor::removeLeftovers(const QString& folder)
{
    static const QRegularExpression staging(QStringLiteral("^\\..+%1[A-Za-z0-9]{6}$").arg(kStagingInfix));
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (!entry.isSymLink() && staging.match(entry.fileName()).hasMatch())
            SafePath::removeRecursively(folder, entry.filePath());
    }
}

bool SafeZipExtractor::fail(const QString& message)
{
    m_error = message;
    return false;
}
