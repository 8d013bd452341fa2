#include "model/ZipArchiveWriter.h"

#include "platform/AtomicFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace {

// zlib's default level. libzip's own default is the slowest, best one, which saves little on pictures that
// are deflated already.
constexpr zip_uint32_t kDeflateLevel = 6;

// What libzip leaves of an archive without entries: nothing. An empty archive is this end record alone.
const QByteArray kEmptyArchive = QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');

// A hidden sibling of the target, so that the final rename stays on one file system.
QString stagingPathFor(const QString& targetPath)
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix;
    for (int i = 0; i < 6; ++i)
        suffix.append(QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)]));
    const QFileInfo target(targetPath);
    return target.dir().filePath(QLatin1Char('.') + target.fileName() + QStringLiteral("-save-") + suffix);
}

}  // namespace

ZipArchiveWriter::ZipArchiveWriter(QString targetPath, QByteArray password)
    : m_targetPath(std::move(targetPath)), m_password(std::move(password))
{
}

ZipArchiveWriter::~ZipArchiveWriter()
{
    // Without a commit nothing is written, and the target never changes.
    if (m_zip)
        zip_discard(m_zip);
}

bool ZipArchiveWriter::open()
{
    m_stagingPath = stagingPathFor(m_targetPath);
    int error = 0;
    // libzip creates the file only when the archive is written, under a temporary name of its own.
    m_zip = zip_open(QFile::encodeName(m_stagingPath).constData(), ZIP_CREATE | ZIP_EXCL, &error);
    if (!m_zip) {
        zip_error_t reason;
        zip_error_init_with_code(&reason, error);
        fail(QStringLiteral("Cannot create %1: %2").arg(m_targetPath, QString::fromLocal8Bit(zip_error_strerror(&reason))));
        zip_error_fini(&reason);
        return false;
    }
    return true;
}

bool ZipArchiveWriter::addFile(const QString& filePath, const QString& entryName)
{
    if (!m_zip)
        return fail(QStringLiteral("The archive is not open"));
    if (entryName.isEmpty() || entryName.startsWith(QLatin1Char('/')))
        return fail(QStringLiteral("Invalid entry name \"%1\"").arg(entryName));
    QFile file(filePath);
    if (!QFileInfo(filePath).isFile() || !file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Cannot read %1").arg(filePath));
    file.close();

    zip_source_t* source = zip_source_file(m_zip, QFile::encodeName(filePath).constData(), 0, -1);
    if (!source)
        return failWithArchiveError(QStringLiteral("Cannot read %1").arg(filePath));
    const QByteArray name = entryName.toUtf8();
    const zip_int64_t index = zip_file_add(m_zip, name.constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        return failWithArchiveError(QStringLiteral("Cannot add %1 to the archive").arg(entryName));
    }
    const auto entry = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(m_zip, entry, ZIP_CM_DEFLATE, kDeflateLevel) != 0
        || (!m_password.isEmpty()
            && zip_file_set_encryption(m_zip, entry, ZIP_EM_TRAD_PKWARE, m_password.constData()) != 0)) {
        zip_delete(m_zip, entry);
        return failWithArchiveError(QStringLiteral("Cannot add %1 to the archive").arg(entryName));
    }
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
    if (m_entryNames.isEmpty()) {
        zip_discard(m_zip);
        m_zip = nullptr;
        return writeEmptyArchive();
    }
    // Every entry's data is read, deflated, encrypted and written here; libzip throws its temporary file
    // away when any of it fails, the last buffered bytes included.
    if (zip_close(m_zip) != 0) {
        failWithArchiveError(QStringLiteral("Cannot write %1").arg(m_targetPath));
        zip_discard(m_zip);
        m_zip = nullptr;
        return false;
    }
    m_zip = nullptr;
    const bool moved = moveIntoPlace();
    if (!moved)
        QFile::remove(m_stagingPath);
    return moved;
}

bool ZipArchiveWriter::fail(const QString& message)
{
    m_error = message;
    return false;
}

bool ZipArchiveWriter::failWithArchiveError(const QString& what)
{
    return fail(QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(zip_strerror(m_zip))));
}

bool ZipArchiveWriter::writeEmptyArchive()
{
    AtomicFile file(m_targetPath);
    if (!file.open() || !file.write(kEmptyArchive) || !file.commit())
        return fail(QStringLiteral("Cannot write %1: %2").arg(m_targetPath, file.errorString()));
    return true;
}

bool ZipArchiveWriter::moveIntoPlace()
{
    // libzip closes its file without syncing it: the data must be on the disk before the rename makes it
    // the target, or a crash could leave a short project file where the whole earlier one was.
    QFile staged(m_stagingPath);
    if (!staged.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Cannot write %1: %2").arg(m_targetPath, staged.errorString()));
    if (::fsync(staged.handle()) != 0)
        return fail(QStringLiteral("Cannot write %1: %2").arg(m_targetPath, QString::fromLocal8Bit(std::strerror(errno))));
    staged.close();
    // A file replaced keeps its permissions, as files saved over are expected to.
    if (QFileInfo::exists(m_targetPath))
        QFile::setPermissions(m_stagingPath, QFile::permissions(m_targetPath));
    if (std::rename(QFile::encodeName(m_stagingPath).constData(), QFile::encodeName(m_targetPath).constData()) != 0)
        return fail(QStringLiteral("Cannot replace %1").arg(m_targetPath));
    return true;
}
