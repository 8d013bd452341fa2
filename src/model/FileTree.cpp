#include "model/FileTree.h"

#include "platform/RegularFile.h"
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

enum class Copied { Whole, Link, Special, Failed };

// A copy keeps its source's modification time: what is made from pictures is told from them by the files'
// times (DerivedFiles), and copies made in a folder's order would otherwise take the order of the copying. Each
// copy is synced before the next: a project copied is listed only once it is whole on the disk. The error number
// of a failure goes to `error`; nothing of a copy that failed is left. The source was looked at as a regular
// file, but may have been replaced since: it is opened without following a link and without waiting, and
// copied only when what was opened is a regular file still.
Copied copyFile(const QString& source, const QString& destination, int* error)
{
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(destination);
    const Descriptor in{::open(from.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY)};
    if (in.fd < 0 && errno == ELOOP)
        return Copied::Link;
    struct stat info {};
    if (in.fd < 0 || ::fstat(in.fd, &info) != 0) {
        *error = errno;
        return Copied::Failed;
    }
    if (!S_ISREG(info.st_mode))
        return Copied::Special;
    const Descriptor out{::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 0777)};
    if (out.fd < 0) {
        *error = errno;
        return Copied::Failed;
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
    return copied ? Copied::Whole : Copied::Failed;
}

}  // namespace

bool FileTree::copy(const QString& source, const QString& destination, int* error, QStringList* leftOut)
{
    int failure = 0;
    int* const told = error ? error : &failure;
    *told = 0;
    const RegularFile::Kind kind = RegularFile::kindOf(source);
    if (kind == RegularFile::Kind::Link || QFileInfo::exists(destination) || QFileInfo(destination).isSymLink()) {
        *told = EEXIST;
        return false;
    }
    if (kind == RegularFile::Kind::Regular) {
        const Copied copied = copyFile(source, destination, told);
        if (copied == Copied::Whole)
            return true;
        if (*told == 0)
            *told = ENOENT;
        return false;
    }
    const auto makeFolder = [told](const QString& path) {
        if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0)
            return true;
        *told = errno;
        return false;
    };
    // The folders it goes in are made too.
    QDir().mkpath(QFileInfo(destination).path());
    if (kind != RegularFile::Kind::Folder || !makeFolder(destination)) {
        if (*told == 0)
            *told = ENOENT;
        return false;
    }
    const QDir from(source);
    const QDir to(destination);
    // The walk never enters a link; each entry is looked at on its own, without following it.
    QDirIterator walk(source, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        const QString relative = from.relativeFilePath(path);
        const QString target = to.filePath(relative);
        Copied copied = Copied::Failed;
        switch (RegularFile::kindOf(path)) {
        case RegularFile::Kind::Link: copied = Copied::Link; break;
        case RegularFile::Kind::Special: copied = Copied::Special; break;
        // Parents come before their children in the walk.
        case RegularFile::Kind::Folder: copied = makeFolder(target) ? Copied::Whole : Copied::Failed; break;
        case RegularFile::Kind::Regular: copied = copyFile(path, target, told); break;
        case RegularFile::Kind::Missing: *told = ENOENT; break;
        }
        if (copied == Copied::Failed)
            return false;
        if (copied == Copied::Special && leftOut)
            leftOut->append(relative);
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
    QStringList leftOut;
    if (!copy(source, destination, nullptr, &leftOut))
        return false;
    // What the copy left out (a FIFO, a socket, a device) would go with the source: nothing moves then.
    if (!leftOut.isEmpty()) {
        SafePath::removeRecursively(QFileInfo(destination).absolutePath(), destination);
        return false;
    }
    SafePath::removeRecursively(sourceRoot, source);
    return true;
}
