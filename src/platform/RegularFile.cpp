/*
 * Opens and reads files through POSIX calls, refusing anything but a regular file. kindOf
 * classifies a path with lstat alone. open looks at the path first, opens it without blocking and
 * checks the descriptor again with fstat, since the path may name something else by then. readAll
 * builds on open and reads to end of file under a byte limit. Each failure leaves a reason in the
 * caller's error string when one is given.
 */
#include "platform/RegularFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool failed(QString* error, const QString& reason)
{
    // The reason is stored only when the caller asked for one.
    if (error)
        *error = reason;
    return false;
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace

RegularFile::Kind RegularFile::kindOf(const QString& path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return Kind::Missing;
    if (S_ISLNK(status.st_mode))
        return Kind::Link;
    if (S_ISDIR(status.st_mode))
        return Kind::Folder;
    return S_ISREG(status.st_mode) ? Kind::Regular : Kind::Special;
}

int RegularFile::open(const QString& path, struct stat* status, QString* error, Links links)
{
    const QByteArray encoded = QFile::encodeName(path);
    const bool followed = links == Links::Followed;
    struct stat seen {};
    // Followed uses stat, so a link resolves to its target and the link test below can only match
    // when links are refused.
    if ((followed ? ::stat(encoded.constData(), &seen) : ::lstat(encoded.constData(), &seen)) != 0) {
        failed(error, QStringLiteral("it cannot be opened: %1").arg(systemReason(errno)));
        return -1;
    }
    if (S_ISLNK(seen.st_mode)) {
        failed(error, QStringLiteral("it is a link, which is not followed"));
        return -1;
    }
    if (!S_ISREG(seen.st_mode)) {
        failed(error, QStringLiteral("it is not a regular file (a folder, a pipe or a device)"));
        return -1;
    }
    // What the path names may change between the look and the open: the open does not wait either way, and
    // what was opened is looked at again.
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (followed ? 0 : O_NOFOLLOW);
    const int fd = ::open(encoded.constData(), flags);
    if (fd < 0) {
        const int reason = errno;
        // With O_NOFOLLOW, a path that became a link between the look and the open fails with
        // ELOOP and gets the same reason as a link seen earlier.
        failed(error, reason == ELOOP ? QStringLiteral("it is a link, which is not followed")
                                      : QStringLiteral("it cannot be opened: %1").arg(systemReason(reason)));
        return -1;
    }
    struct stat own {};
    // The caller's status, when given, is filled from the opened descriptor, so readAll sizes its
    // buffer from what it actually reads.
    struct stat& checked = status ? *status : own;
    if (::fstat(fd, &checked) != 0 || !S_ISREG(checked.st_mode)) {
        ::close(fd);
        failed(error, QStringLiteral("it is not a regular file (a folder, a pipe or a device)"));
        return -1;
    }
    return fd;
}

std::optional<QByteArray> RegularFile::readAll(const QString& path, qint64 maxBytes, QString* error, bool* tooLarge,
                                               Links links)
{
    if (tooLarge)
        *tooLarge = false;
    struct stat status {};
    const int fd = open(path, &status, error, links);
    if (fd < 0)
        return std::nullopt;
    QByteArray data;
    if (status.st_size > maxBytes) {
        ::close(fd);
        failed(error, QStringLiteral("the file is too large"));
        if (tooLarge)
            *tooLarge = true;
        return std::nullopt;
    }
    // The first guess is the size seen at open; the loop below corrects it either way.
    data.resize(static_cast<qsizetype>(status.st_size));
    qsizetype filled = 0;
    for (;;) {
        // The file may have grown since it was looked at: one byte more than allowed says it is too large.
        if (filled == data.size()) {
            if (data.size() > maxBytes) {
                ::close(fd);
                failed(error, QStringLiteral("the file is too large"));
                if (tooLarge)
                    *tooLarge = true;
                return std::nullopt;
            }
            // Growth doubles, at least to 4096, capped at maxBytes + 1: with maxBytes 10000 and an
            // empty stat size, 0 becomes 4096, then 8192, then 10001, and filling those 10001
            // refuses the file.
            data.resize(std::min<qint64>(std::max<qsizetype>(data.size() * 2, 4096), maxBytes + 1));
        }
        const ssize_t got = ::read(fd, data.data() + filled, static_cast<size_t>(data.size() - filled));
        // A read cut short by a signal is retried rather than treated as a failure.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int reason = errno;
            ::close(fd);
            failed(error, QStringLiteral("it cannot be read: %1").arg(systemReason(reason)));
            return std::nullopt;
        }
        if (got == 0)
            break;
        filled += got;
    }
    ::close(fd);
    // Trims the buffer to the bytes actually read, since the file may have shrunk.
    data.resize(filled);
    return data;
}
