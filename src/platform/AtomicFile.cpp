#include "platform/AtomicFile.h"

#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/RegularFile.h"
#include "platform/ScratchName.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

AtomicFile::Failure failureOf(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return AtomicFile::Failure::NoSpace;
    case EACCES:
    case EPERM: return AtomicFile::Failure::NoPermission;
    case EROFS: return AtomicFile::Failure::ReadOnly;
    default: return AtomicFile::Failure::Other;
    }
}

// A writer that streams through the device leaves no error number behind; the folder tells the likely cause.
AtomicFile::Failure failureOfFolder(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    struct statvfs disk {};
    if (::statvfs(folder.constData(), &disk) == 0) {
        if ((disk.f_flag & ST_RDONLY) != 0)
            return AtomicFile::Failure::ReadOnly;
        if (disk.f_bavail == 0)
            return AtomicFile::Failure::NoSpace;
    }
    if (::access(folder.constData(), W_OK) != 0)
        return failureOf(errno);
    return AtomicFile::Failure::Other;
}

thread_local AtomicFile::LastFailure t_lastFailure;

}  // namespace

AtomicFile::AtomicFile(const QString& path) : m_path(path) {}

AtomicFile::~AtomicFile()
{
    discard();
}

bool AtomicFile::open()
{
    QFileInfo existing(m_path);
    if (existing.isDir())
        return fail(EISDIR, {});
    // Written where a link points, as QSaveFile did: a settings file kept elsewhere and linked stays a link.
    m_target = m_path;
    for (int depth = 0; existing.isSymLink() && depth < 40; ++depth) {
        existing.setFile(existing.symLinkTarget());
        m_target = existing.filePath();
    }
    const QByteArray target = QFile::encodeName(m_target);
    struct stat earlier {};
    const bool replacing = ::stat(target.constData(), &earlier) == 0;
    // A file the user made read-only is not replaced behind its back.
    if (replacing && ::access(target.constData(), W_OK) != 0)
        return fail(errno, {});
    // A new file gets the rights any file made here gets; until a replaced one's rights are copied, nobody
    // else may open the sibling.
    const mode_t mode = replacing ? 0600 : 0666;
    int descriptor = -1;
    for (int attempt = 0; attempt < 16 && descriptor < 0; ++attempt) {
        m_temporary = ScratchName::sibling(m_target);
        descriptor = ::open(QFile::encodeName(m_temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (descriptor < 0 && errno != EEXIST)
            break;
    }
    if (descriptor < 0) {
        const int error = errno;
        m_temporary.clear();
        return fail(error, {});
    }
    if (replacing && ::fchmod(descriptor, earlier.st_mode & 07777) != 0)
        qWarning("AtomicFile: cannot give %s the rights of %s", qUtf8Printable(m_temporary), qUtf8Printable(m_target));
    if (!m_file.open(descriptor, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        const QString message = m_file.errorString();
        discard();
        return fail(0, message);
    }
    return true;
}

bool AtomicFile::write(const QByteArray& data)
{
    if (!m_file.isOpen())
        return fail(0, m_error.isEmpty() ? QStringLiteral("the file is not open") : m_error);
    errno = 0;
    if (m_file.write(data) != data.size() || !m_file.flush())
        return fail(errno, m_file.errorString());
    return true;
}

bool AtomicFile::commit()
{
    if (!m_file.isOpen())
        return fail(0, m_error.isEmpty() ? QStringLiteral("the file is not open") : m_error);
    errno = 0;
    if (!m_file.flush() || m_file.error() != QFileDevice::NoError) {
        const int error = errno;
        const QString message = m_file.errorString();
        discard();
        return fail(error, message);
    }
    // Some file systems (network ones, quotas) report a lost write only when the data go to the disk.
    if (::fdatasync(m_file.handle()) != 0 && errno != EINVAL && errno != EROFS) {
        const int error = errno;
        discard();
        return fail(error, {});
    }
    m_file.close();
    errno = 0;
    if (::rename(QFile::encodeName(m_temporary).constData(), QFile::encodeName(m_target).constData()) != 0) {
        const int error = errno;
        discard();
        return fail(error, {});
    }
    m_temporary.clear();
    return true;
}

void AtomicFile::cancel()
{
    discard();
}

void AtomicFile::deviceWriteFailed(int error)
{
    const QString message = m_file.errorString();
    discard();
    fail(error, message);
}

void AtomicFile::discard()
{
    if (m_file.isOpen())
        m_file.close();
    if (!m_temporary.isEmpty())
        ::unlink(QFile::encodeName(std::exchange(m_temporary, QString())).constData());
}

bool AtomicFile::write(const QString& path, const QByteArray& data, Failure* failure)
{
    AtomicFile file(path);
    const bool written = file.open() && file.write(data) && file.commit();
    if (!written)
        qWarning("Cannot write %s: %s", qUtf8Printable(path), qUtf8Printable(file.errorString()));
    if (failure)
        *failure = file.failure();
    return written;
}

bool AtomicFile::holds(const QString& path, const QByteArray& data)
{
    const std::optional<QByteArray> held = RegularFile::readAll(path, data.size());
    return held && *held == data;
}

bool AtomicFile::fail(int error, const QString& message)
{
    const bool firstFailure = m_failure == Failure::None;
    m_failure = error != 0 && failureOfError(error) != Failure::Other ? failureOfError(error) : failureOfFolder(m_path);
    // The system's own words, when it gave them, say more than Qt's "Unknown error" after a failed flush.
    m_error = error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : message;
    // Every writer's callers ignore or only log some failures (the earlier file is still there); the person
    // at the desk still has to learn that the change is not on disk.
    if (firstFailure)
        post(m_toldPath.isEmpty() ? m_path : m_toldPath, m_failure, m_error, QString());
    t_lastFailure = {m_failure, m_error};
    return false;
}

void AtomicFile::tellFailure(const QString& path, int error, const QString& subject)
{
    const Failure failure =
        error != 0 && failureOfError(error) != Failure::Other ? failureOfError(error) : failureOfFolder(path);
    post(path, failure, error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : QString(), subject);
}

void AtomicFile::tellFailure(const QString& path, Failure failure, const QString& reason, const QString& subject)
{
    post(path, failure, reason, subject);
}

AtomicFile::LastFailure AtomicFile::lastFailureOnThisThread()
{
    return t_lastFailure;
}

void AtomicFile::forgetLastFailureOnThisThread()
{
    t_lastFailure = {};
}

AtomicFile::Failure AtomicFile::failureOfError(int error)
{
    return failureOf(error);
}

void AtomicFile::post(const QString& path, Failure failure, const QString& reason, const QString& subject)
{
    QVariantMap info{{QStringLiteral("Path"), path},
                     {QStringLiteral("Failure"), static_cast<int>(failure)},
                     {QStringLiteral("Reason"), reason}};
    if (!subject.isEmpty())
        info.insert(QStringLiteral("Subject"), subject);
    // Also a write made before anything listens (while the program starts) is told.
    NotificationCenter::defaultCenter().postNotificationKeptUntilHeard(kFileWriteFailedNotification, nullptr, info);
}
