#include "model/UndoFolders.h"

#include "model/FileTree.h"

#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"
#include "platform/SafePath.h"
#include "platform/ScratchName.h"
#include "platform/SerialQueue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Folders set aside for deletion are ScratchNames of this subject (earlier versions named them with this
// prefix); no file the history keeps starts with a dot.
const QString kSetAsideSubject = QStringLiteral("deleting");
const QString kEarlierSetAsidePrefix = QStringLiteral(".deleting-");

bool exists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Calls `visit` with the name of every entry of the folder but "." and "..", hidden ones included, while it
// answers true; nothing when the folder cannot be read. Read straight from the system: every history step
// that clears the redo folder lists two folders, on the main thread.
template <typename Visit>
void forEachEntry(const QString& folder, Visit visit)
{
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name != QLatin1String(".") && name != QLatin1String("..") && !visit(name))
            break;
    }
    ::closedir(dir);
}

// A folder of its own, not a link to one, with nothing in it.
bool isEmptyFolder(const QString& path)
{
    struct stat entry {};
    if (::lstat(QFile::encodeName(path).constData(), &entry) != 0 || !S_ISDIR(entry.st_mode))
        return false;
    bool empty = true;
    forEachEntry(path, [&empty](const QString&) { return empty = false; });
    return empty;
}

// Never destroyed: quitting does not wait for a deletion, which the next session finishes.
SerialQueue& deleter()
{
    static SerialQueue* const queue = new SerialQueue(QStringLiteral("Undo folder deleter"));
    return *queue;
}

// Deletes on the worker whatever is set aside in `root`, this session's and any an earlier one left.
void deleteSetAside(const QString& root)
{
    QStringList names;
    forEachEntry(root, [&names](const QString& name) {
        if (ScratchName::subjectOf(name) == kSetAsideSubject || name.startsWith(kEarlierSetAsidePrefix))
            names.append(name);
        return true;
    });
    if (names.isEmpty())
        return;
    deleter().async([root, names] {
        for (const QString& name : names)
            SafePath::removeRecursively(root, QDir(root).filePath(name));
    });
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
    SafePath::makeOwnerOnly(m_root);
    if (isEmptyFolder(dir)) {
        deleteSetAside(m_root);
        return true;
    }
    if (exists(dir)) {
        // A link is set aside as a link; what it points to is never entered.
        const QString aside = QDir(m_root).filePath(ScratchName::make(kSetAsideSubject));
        if (std::rename(QFile::encodeName(dir).constData(), QFile::encodeName(aside).constData()) != 0 &&
            !SafePath::removeRecursively(m_root, dir))
            return false;
    }
    deleteSetAside(m_root);
    return QDir().mkpath(dir);
}

void UndoFolders::waitForSetAside()
{
    deleter().waitForIdle();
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
    if (FileTree::copy(source, target))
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
    const std::optional<QByteArray> data =
        RegularFile::readAll(kept, RegularFile::kAnySize, nullptr, nullptr, RegularFile::Links::Refused);
    if (!data || !AtomicFile::write(target, *data))
        return false;
    remove(kept);
    return true;
}

void UndoFolders::remove(const QString& path)
{
    if (!path.isEmpty() && exists(path))
        QFile::remove(path);
}
