/*
 * Installs built-in library folders in three passes. First, each folder is built in a ScratchName
 * staging folder beside its destination. Second, the parents are flushed with syncfs. Third, each
 * staging folder is renamed over its destination, and the parents are fsynced. A build failure
 * drops only that folder; a failed flush drops them all.
 */
#include "model/LibraryInstaller.h"

#include "model/EarlierStaging.h"

#include "platform/SafePath.h"
#include "platform/ScratchName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A folder is built in a hidden sibling, a ScratchName whose subject is "<destination>-install" (earlier
// versions named it ".<destination>.install-XXXXXX": EarlierStaging).
const QString kStagingSuffix = QStringLiteral("-install");

// Runs `sync` on an open descriptor of the folder.
bool syncFolder(const QString& path, int (*sync)(int))
{
    // O_DIRECTORY makes the open fail when the path is not a folder, and that counts as a sync
    // failure.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = sync(fd) == 0;
    ::close(fd);
    return synced;
}

bool writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    // A short write counts as failure. flush only hands the bytes to the system; the later syncfs
    // makes them durable.
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.flush();
}

// On false, errno is what the step that failed met.
bool build(const QString& staged, const LibraryInstaller::Folder& folder)
{
    // Cleared so that a failure which sets no errno is reported as 0.
    errno = 0;
    for (const LibraryInstaller::File& file : folder.files) {
        const QString target = QDir(staged).filePath(file.path);
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            return false;
        if (file.source.isEmpty()) {
            if (!writeFile(target, file.data))
                return false;
        } else if (QFileInfo(file.source).isFile()) {
            QFile source(file.source);
            if (!source.open(QIODevice::ReadOnly) || !writeFile(target, source.readAll()))
                return false;
        }
    }
    return true;
}

// The hidden folders an earlier install of `folder` left when it was cut short.
void removeLeftovers(const QString& parent, const LibraryInstaller::Folder& folder)
{
    const QString name = QFileInfo(folder.destination).fileName();
    QSet<QString> files;
    for (const LibraryInstaller::File& file : folder.files)
        files.insert(file.path);
    const QFileInfoList entries = QDir(parent).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString found = entry.fileName();
        // A leftover is either this destination's staging folder from another run, or an
        // older-form folder that EarlierStaging matches against this folder's file list. This
        // run's own staging folders are kept.
        const bool left = (ScratchName::subjectOf(found) == name + kStagingSuffix && !ScratchName::isOfThisRun(found))
            || EarlierStaging::isInstalling(entry.filePath(), name, files);
        if (!entry.isSymLink() && left)
            SafePath::removeRecursively(parent, entry.filePath());
    }
}

}  // namespace

QStringList LibraryInstaller::install(const QList<Folder>& folders, QHash<QString, int>* failures)
{
    struct Staged {
        const Folder* folder;
        QString parent;
        std::unique_ptr<QTemporaryDir> dir;
    };
    std::vector<Staged> built;
    QSet<QString> parents;
    for (const Folder& folder : folders) {
        const QFileInfo destination(folder.destination);
        const QString parent = destination.absolutePath();
        const auto failed = [&](int error) {
            if (failures)
                failures->insert(folder.destination, error);
        };
        errno = 0;
        if (!QDir().mkpath(parent)) {
            failed(errno);
            continue;
        }
        removeLeftovers(parent, folder);
        const QString stagingName = ScratchName::pattern(destination.fileName() + kStagingSuffix);
        errno = 0;
        auto dir = std::make_unique<QTemporaryDir>(QDir(parent).filePath(stagingName));
        // The partly built staging folder is deleted with dir when the loop moves on, since
        // QTemporaryDir removes its folder by default.
        if (!dir->isValid() || !build(dir->path(), folder)) {
            failed(errno);
            qWarning("LibraryInstaller: cannot build %s", qUtf8Printable(folder.destination));
            continue;
        }
        parents.insert(parent);
        built.push_back({&folder, parent, std::move(dir)});
    }
    // Nothing may be renamed into place before its bytes are on disk, or a crash could leave a folder that
    // looks whole and holds empty files. One syncfs per file system flushes the journal once.
    for (const QString& parent : parents) {
        if (!syncFolder(parent, ::syncfs)) {
            const int error = errno;
            qWarning("LibraryInstaller: cannot sync %s", qUtf8Printable(parent));
            for (const Staged& staged : built) {
                if (failures)
                    failures->insert(staged.folder->destination, error);
            }
            // Returning destroys built, which removes every staged folder; no destination has been
            // touched yet.
            return {};
        }
    }

    QStringList installed;
    for (Staged& staged : built) {
        const QString& destination = staged.folder->destination;
        // rename cannot replace a non-empty folder, so the old destination is removed first.
        SafePath::removeRecursively(staged.parent, destination);
        errno = 0;
        if (!QDir().rename(staged.dir->path(), destination)) {
            if (failures)
                failures->insert(destination, errno);
            qWarning("LibraryInstaller: cannot move %s into place", qUtf8Printable(destination));
            continue;
        }
        // The folder now lives at its destination, so auto-removal is turned off to keep the
        // destructor away from it.
        staged.dir->setAutoRemove(false);
        installed.append(destination);
    }
    for (const QString& parent : parents) {
        // fsync on each parent makes the renames durable. A failure here only warns, because the
        // folders are already in place and are still answered.
        if (!syncFolder(parent, ::fsync))
            qWarning("LibraryInstaller: cannot sync %s", qUtf8Printable(parent));
    }
    return installed;
}
