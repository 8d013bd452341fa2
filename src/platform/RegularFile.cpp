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
    if (error)
        *error = reason;
    return false;
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace

int RegularFile::open(const QString& path, struct stat* status, QString* error)
{
    const QByteArray encoded = QFile::encodeName(path);
    const int fd = ::open(encoded.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        failed(error, QStringLiteral("it cannot be opened: %1").arg(systemReason(errno)));
        return -1;
    }
    struct stat own {};
    struct stat& checked = status ? *status : own;
    if (::fstat(fd, &checked) != 0 || !S_ISREG(checked.st_mode)) {
        ::close(fd);
        failed(error, QStringLiteral("it is not a regular file (a folder, a pipe or a device)"));
        return -1;
    }
    return fd;
}

std::optional<QByteArray> RegularFile::readAll(const QString& path, qint64 maxBytes, QString* error, bool* tooLarge)
{
    if (tooLarge)
        *tooLarge = false;
    struct stat status {};
    const int fd = open(path, &status, error);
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
            data.resize(std::min<qint64>(std::max<qsizetype>(data.size() * 2, 4096), maxBytes + 1));
        }
        const ssize_t got = ::read(fd, data.data() + filled, static_cast<size_t>(data.size() - filled));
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
    data.resize(filled);
    return data;
}
