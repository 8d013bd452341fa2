#include "model/FileTree.h"

#include "platform/SafePath.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// A copy keeps its source's modification time: what is made from pictures is told from them by the files'
// times (DerivedFiles), and copies made in a folder's order would otherwise take the order of the copying.
bool copyFile(const QString& source, const QString& destination)
{
    if (!QFile::copy(source, destination))
        return false;
    struct stat info {};
    if (::stat(QFile::encodeName(source).constData(), &info) == 0) {
        const struct timespec times[2] = {{0, UTIME_OMIT}, info.st_mtim};
        ::utimensat(AT_FDCWD, QFile::encodeName(destination).constData(), times, 0);
    }
    return true;
}

}  // namespace

bool FileTree::copy(const QString& source, const QString& destination)
{
    const QFileInfo info(source);
    if (info.isSymLink() || QFileInfo::exists(destination))
        return false;
    if (info.isFile())
        return copyFile(source, destination);
    if (!info.isDir() || !QDir().mkpath(destination))
        return false;
    bool ok = true;
    const QDir from(source);
    const QDir to(destination);
    QDirIterator walk(source, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QFileInfo entry(walk.next());
        const QString target = to.filePath(from.relativeFilePath(entry.filePath()));
        if (entry.isSymLink())
            continue;
        if (entry.isDir())
            ok = QDir().mkpath(target) && ok;
        else
            ok = copyFile(entry.filePath(), target) && ok;
    }
    return ok;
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
