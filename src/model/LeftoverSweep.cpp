#include "model/LeftoverSweep.h"

#include "model/BackgroundLibrary.h"
#include "model/EarlierStaging.h"

#include "platform/AppPaths.h"
#include "platform/RegularFile.h"
#include "platform/SafePath.h"
#include "platform/ScratchName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <functional>

namespace {

std::atomic<bool> g_enabled{true};

// Which names of a folder were left by an earlier run.
using Leftover = std::function<bool(const QFileInfo& entry)>;

// The folders of the library's private temporary folder that earlier versions made there.
bool isEarlierTemporaryFolder(const QString& name)
{
    static const QRegularExpression made(QStringLiteral("^(ContentPack|upload)-[A-Za-z0-9]{6}$"));
    return made.match(name).hasMatch();
}

void remove(const QString& root, const QFileInfo& entry)
{
    // A folder is removed without entering the links inside it; a link of the name is removed as a link.
    const bool removed = entry.isDir() && !entry.isSymLink() ? SafePath::removeRecursively(root, entry.filePath())
                                                             : QFile::remove(entry.filePath());
    if (!removed)
        qWarning("LeftoverSweep: cannot remove %s", qUtf8Printable(entry.filePath()));
}

// Removes the leftovers of `folder`, and of the folders below it when `deep`; never enters a link.
void sweepFolder(const QString& folder, bool deep, const Leftover& leftover)
{
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (leftover(entry))
            remove(folder, entry);
        else if (deep && entry.isDir() && !entry.isSymLink())
            sweepFolder(entry.filePath(), true, leftover);
    }
}

}  // namespace

void LeftoverSweep::setEnabled(bool enabled)
{
    g_enabled = enabled;
}

bool LeftoverSweep::enabled()
{
    return g_enabled;
}

QFuture<void> LeftoverSweep::start(const QStringList& kept)
{
    if (!enabled())
        return {};
    return QtConcurrent::run([kept] { sweep(kept); });
}

void LeftoverSweep::sweep(const QStringList& kept)
{
    const auto ours = [&kept](const QFileInfo& entry) {
        const QString name = entry.fileName();
        return ScratchName::isScratch(name) && !ScratchName::isOfThisRun(name) && !kept.contains(name);
    };
    // The forms of earlier versions, only where they made them and only holding what they put in them.
    const auto unpackedIn = [&](const QFileInfo& entry) {
        return ours(entry) || EarlierStaging::isUnpacking(entry.filePath());
    };
    const auto inProjects = [&](const QFileInfo& entry) {
        return unpackedIn(entry)
            || (EarlierStaging::isProjectChange(entry.filePath()) && !kept.contains(entry.fileName()));
    };
    const auto inTemporary = [&](const QFileInfo& entry) {
        return ours(entry) || (entry.isDir() && !entry.isSymLink() && isEarlierTemporaryFolder(entry.fileName()));
    };

    for (const QString& folder : {AppPaths::configDir(), AppPaths::libraryDir()})
        sweepFolder(folder, false, ours);
    // Not AppPaths::temporaryDir(), which makes the folder it names.
    sweepFolder(QDir(AppPaths::libraryDir()).filePath(QStringLiteral("tmp")), false, inTemporary);
    const QString projects = AppPaths::projectsDir();
    sweepFolder(projects, false, inProjects);
    for (const QFileInfo& project : QDir(projects).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!project.isSymLink())
            sweepFolder(project.filePath(), false, ours);
    }
    for (const QString& backgrounds :
         {BackgroundLibrary::defaultUserBackgroundRoot(), BackgroundLibrary::defaultCachesBackgroundRoot()}) {
        if (RegularFile::kindOf(backgrounds) == RegularFile::Kind::Folder)
            sweepFolder(backgrounds, false, unpackedIn);
    }
    for (const QString& tree : {AppPaths::cachesDir(), AppPaths::userDataDir(), AppPaths::photoGalleryDir()})
        sweepFolder(tree, true, ours);
}

void LeftoverSweep::removeScratch(const QString& folder)
{
    sweepFolder(folder, true, [](const QFileInfo& entry) { return ScratchName::isScratch(entry.fileName()); });
}
