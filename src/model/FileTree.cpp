#include "model/FileTree.h"

#include "platform/SafePath.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

bool FileTree::copy(const QString& source, const QString& destination)
{
    const QFileInfo info(source);
    if (info.isSymLink() || QFileInfo::exists(destination))
        return false;
    if (info.isFile())
        return QFile::copy(source, destination);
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
            ok = QFile::copy(entry.filePath(), target) && ok;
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
