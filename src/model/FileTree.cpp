#include "model/FileTree.h"

#include "platform/SafePath.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes a descriptor when it goes.
struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// A copy keeps its source's modification time: what is made from pictures is told from them by the files'
// times (DerivedFiles), and copies made in a folder's order would otherwise take the order of the copying. Each
// copy is synced before the next: a project copied is listed only once it is whole on the disk. The error number
// of a failure goes to `error`; nothing of a copy that failed is left.
bool copyFile(const QString& source, const QString& destination, int* error)
{
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(destination);
    const Descriptor in{::open(from.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW)};
    struct stat info {};
    if (in.fd < 0 || ::fstat(in.fd, &info) != 0) {
        *error = errno;
        return false;
    }
    const Descriptor out{::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 0777)};
    if (out.fd < 0) {
        *error = errno;
        return false;
    }
    bool copied = true;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(in.fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            copied = got == 0;
            break;
        }
        for (ssize_t done = 0; copied && done < got;) {
            const ssize_t put = ::write(out.fd, buffer + done, static_cast<size_t>(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            copied = put > 0;
            done += std::max<ssize_t>(put, 0);
        }
        if (!copied)
            break;
    }
    if (copied) {
        const struct timespec times[2] = {{0, UTIME_OMIT}, info.st_mtim};
        ::futimens(out.fd, times);
        copied = ::fdatasync(out.fd) == 0;
    }
    if (!copied) {
        *error = errno;
        ::unlink(to.constData());
    }
    return copied;
}

}  // namespace

bool FileTree::copy(const QString& source, const QString& destination, int* error)
{
    int failure = 0;
    int* const told = error ? error : &failure;
    *told = 0;
    const QFileInfo info(source);
    if (info.isSymLink() || QFileInfo::exists(destination)) {
        *told = EEXIST;
        return false;
    }
    if (info.isFile())
        return copyFile(source, destination, told);
    const auto makeFolder = [told](const QString& path) {
        if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0)
            return true;
        *told = errno;
        return false;
    };
    // The folders it goes in are made too.
    QDir().mkpath(QFileInfo(destination).path());
    if (!info.isDir() || !makeFolder(destination)) {
        if (*told == 0)
            *told = ENOENT;
        return false;
    }
    const QDir from(source);
    const QDir to(destination);
    QDirIterator walk(source, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QFileInfo entry(walk.next());
        const QString target = to.filePath(from.relativeFilePath(entry.filePath()));
        if (entry.isSymLink())
            continue;
        // Parents come before their children in the walk.
        const bool copied = entry.isDir() ? makeFolder(target) : copyFile(entry.filePath(), target, told);
        if (!copied)
            return false;
    }
    return true;
}

namespace {

FileTree::MoveFault& moveFault()
{
    static FileTree::MoveFault fault;
    return fault;
}

}  // namespace

void FileTree::setMoveFault(MoveFault fault)
{
    moveFault() = std::move(fault);
}

bool FileTree::move(const QString& source, const QString& destination, const QString& sourceRoot)
{
    if (!QFileInfo::exists(source) || QFileInfo::exists(destination) || (moveFault() && moveFault()(source)))
        return false;
    if (QDir().rename(source, destination))
        return true;
    if (!copy(source, destination))
        return false;
    SafePath::removeRecursively(sourceRoot, source);
    return true;
}
