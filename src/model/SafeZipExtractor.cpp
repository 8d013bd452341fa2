#include "model/SafeZipExtractor.h"

#include "platform/SafePath.h"
#include "platform/Settings.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <zip.h>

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
constexpr zip_uint32_t kFileTypeMask = 0170000;
constexpr zip_uint32_t kSymbolicLinkType = 0120000;

using Archive = std::unique_ptr<zip_t, void (*)(zip_t*)>;
using Entry = std::unique_ptr<zip_file_t, int (*)(zip_file_t*)>;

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
    m_error.clear();
    // Opened without waiting, so that a FIFO without a writer cannot hold the opening; then only a regular
    // file is read.
    const int fd = ::open(QFile::encodeName(archivePath).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(QStringLiteral("Cannot open %1: %2").arg(archivePath, QString::fromLocal8Bit(std::strerror(errno))));
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return fail(QStringLiteral("%1 is not a regular file").arg(archivePath));
    }
    FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        ::close(fd);
        return fail(QStringLiteral("Cannot open %1: %2").arg(archivePath, QString::fromLocal8Bit(std::strerror(errno))));
    }
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_filep_create(file, 0, -1, &error);
    zip_error_fini(&error);
    if (!source) {
        std::fclose(file);
        return fail(QStringLiteral("Cannot open %1").arg(archivePath));
    }
    return extractSource(source, destination);
}

bool SafeZipExtractor::extractData(const QByteArray& archive, const QString& destination)
{
    m_error.clear();
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(archive.constData(), static_cast<zip_uint64_t>(archive.size()), 0, &error);
    zip_error_fini(&error);
    if (!source)
        return fail(QStringLiteral("Out of memory while opening the archive"));
    return extractSource(source, destination);
}

bool SafeZipExtractor::extractSource(zip_source_t* source, const QString& destination)
{
    zip_error_t error;
    zip_error_init(&error);
    // The stricter checks compare every local header with its entry in the central directory.
    const Archive archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error), zip_discard);
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(source);
        return fail(QStringLiteral("The file is not a ZIP archive or is damaged"));
    }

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
    return unpackAll(archive.get(), unpacked) && passesCheck(unpacked) && moveIntoPlace(unpacked, target.filePath());
}

bool SafeZipExtractor::unpackAll(zip_t* archive, const QString& folder)
{
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0)
        return fail(QStringLiteral("The archive is damaged"));
    if (count > m_limits.maxEntries)
        return fail(QStringLiteral("The archive holds more than %1 entries").arg(m_limits.maxEntries));
    qint64 totalBytes = 0;
    for (zip_int64_t index = 0; index < count; ++index) {
        if (!unpackEntry(archive, static_cast<quint64>(index), folder, totalBytes))
            return false;
    }
    return true;
}

bool SafeZipExtractor::unpackEntry(zip_t* archive, quint64 index, const QString& folder, qint64& totalBytes)
{
    zip_stat_t info;
    zip_stat_init(&info);
    // The raw name: the program's archives hold UTF-8, but one that is not is taken byte for byte.
    const char* rawName = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
    constexpr zip_uint64_t kNeeded = ZIP_STAT_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
    if (!rawName || zip_stat_index(archive, index, ZIP_FL_ENC_RAW, &info) != 0 || (info.valid & kNeeded) != kNeeded)
        return fail(QStringLiteral("The archive's directory is damaged"));
    const QString name = decodeName(QByteArray(rawName));
    const std::optional<QString> relative = safeRelativePath(name);
    if (!relative)
        return fail(QStringLiteral("The archive holds an entry that would be written outside its folder: \"%1\"").arg(name));
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return fail(QStringLiteral("The archive's directory is damaged"));
    if (((attributes >> 16) & kFileTypeMask) == kSymbolicLinkType)
        return fail(QStringLiteral("The archive holds a symbolic link: \"%1\"").arg(name));

    const QString path = QDir(folder).filePath(*relative);
    const bool isFolder = name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\'));
    if (m_entryFilter && (isFolder || !m_entryFilter(*relative)))
        return true;
    if (isFolder)
        return QDir().mkpath(path) || fail(QStringLiteral("Cannot create the folder %1").arg(*relative));
    // Refused before anything is inflated; the output is held to the size the header gives.
    if (isImageEntry(*relative) && info.size > static_cast<zip_uint64_t>(m_limits.maxImageEntryBytes))
        return fail(QStringLiteral("\"%1\" is larger than any picture can be (more than %2 bytes)")
                        .arg(name)
                        .arg(m_limits.maxImageEntryBytes));

    if (info.comp_method != ZIP_CM_STORE && info.comp_method != ZIP_CM_DEFLATE)
        return fail(QStringLiteral("\"%1\" uses a compression method that is not supported").arg(name));
    const bool encrypted = info.encryption_method != ZIP_EM_NONE;
    if (encrypted && info.encryption_method != ZIP_EM_TRAD_PKWARE)
        return fail(QStringLiteral("\"%1\" uses an encryption that is not supported").arg(name));
    if (encrypted && m_password.isEmpty())
        return fail(QStringLiteral("\"%1\" is encrypted").arg(name));
    if (info.size > static_cast<zip_uint64_t>(m_limits.maxTotalBytes - totalBytes))
        return fail(QStringLiteral("The archive unpacks to more than %1 bytes").arg(m_limits.maxTotalBytes));

    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return fail(QStringLiteral("Cannot create the folder for %1").arg(*relative));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(QStringLiteral("Cannot write %1: %2").arg(*relative, out.errorString()));
    if (!copyEntryData(archive, index, static_cast<qint64>(info.size), encrypted, name, out, totalBytes))
        return false;
    if ((info.valid & ZIP_STAT_MTIME) && out.flush())
        out.setFileTime(QDateTime::fromSecsSinceEpoch(info.mtime), QFileDevice::FileModificationTime);
    out.close();
    return out.error() == QFileDevice::NoError || fail(QStringLiteral("Cannot write %1").arg(*relative));
}

bool SafeZipExtractor::copyEntryData(zip_t* archive, quint64 index, qint64 declaredSize, bool encrypted,
                                     const QString& name, QFile& out, qint64& totalBytes)
{
    const Entry entry(zip_fopen_index_encrypted(archive, index, 0, encrypted ? m_password.constData() : nullptr),
                      zip_fclose);
    if (!entry) {
        const bool wrongPassword = zip_error_code_zip(zip_get_error(archive)) == ZIP_ER_WRONGPASSWD;
        return fail(wrongPassword ? QStringLiteral("Wrong password for \"%1\"").arg(name)
                                  : QStringLiteral("\"%1\" is damaged").arg(name));
    }
    QByteArray buffer(kChunkSize, Qt::Uninitialized);
    qint64 produced = 0;
    // Sizes are counted as the data comes out: the sizes in the archive's headers may lie. libzip checks
    // the CRC when it reaches the end of the data and fails that last read on a mismatch.
    zip_int64_t got = 0;
    while ((got = zip_fread(entry.get(), buffer.data(), static_cast<zip_uint64_t>(kChunkSize))) > 0) {
        produced += got;
        totalBytes += got;
        if (totalBytes > m_limits.maxTotalBytes)
            return fail(QStringLiteral("The archive unpacks to more than %1 bytes").arg(m_limits.maxTotalBytes));
        if (produced > declaredSize)
            break;
        if (out.write(buffer.constData(), got) != got)
            return fail(QStringLiteral("Cannot write %1: %2").arg(name, out.errorString()));
    }
    if (got < 0 || produced != declaredSize)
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
