#include "model/UndoFolders.h"

#include "platform/AtomicFile.h"

#include "platform/SafePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

#include <unistd.h>

namespace {

bool exists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

}  // namespace

UndoFolders::UndoFolders(QString root) : m_root(std::move(root)) {}

QString UndoFolders::folderPath(Folder folder) const
{
    if (m_root.isEmpty())
        return {};
    return QDir(m_root).filePath(folder == Folder::Undo ? QStringLiteral("UndoDirectory") : QStringLiteral("RedoDirectory"));
}

QString UndoFolders::path(Folder folder, const QString& name) const
{
    const QString dir = folderPath(folder);
    if (dir.isEmpty() || name.isEmpty())
        return {};
    return SafePath::childPath(dir, name + QStringLiteral(".png")).value_or(QString());
}

bool UndoFolders::reset(Folder folder)
{
    const QString dir = folderPath(folder);
    if (dir.isEmpty() || !QDir().mkpath(m_root))
        return false;
    QFile::setPermissions(m_root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return SafePath::removeRecursively(m_root, dir) && QDir().mkpath(dir);
}

bool UndoFolders::keep(const QString& source, const QString& target)
{
    if (target.isEmpty())
        return false;
    remove(target);
    if (source.isEmpty() || !exists(source))
        return true;
    if (::link(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0)
        return true;
    if (QFile::copy(source, target))
        return true;
    remove(target);
    return false;
}

bool UndoFolders::bringBack(const QString& kept, const QString& target)
{
    if (target.isEmpty())
        return false;
    if (kept.isEmpty() || !exists(kept)) {
        remove(target);
        return !exists(target);
    }
    if (std::rename(QFile::encodeName(kept).constData(), QFile::encodeName(target).constData()) == 0) {
        // When both names are links to one file (kept, and never written over since), the rename does
        // nothing: the kept name still has to go.
        remove(kept);
        return true;
    }
    if (errno != EXDEV)
        return false;
    // Another file system: the copy lands whole beside the target before it replaces it.
    QFile file(kept);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError || !AtomicFile::write(target, data))
        return false;
    remove(kept);
    return true;
}

void UndoFolders::remove(const QString& path)
{
    if (!path.isEmpty() && exists(path))
        QFile::remove(path);
}
