#include "model/LeftoverSweep.h"

#include "model/ProjectJournal.h"
#include "model/SafeZipExtractor.h"

#include "platform/AppPaths.h"
#include "platform/SafePath.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>

namespace {

std::atomic<bool> g_enabled{true};

// A sweep's criterion for a file or folder: left by an earlier run.
bool olderThan(const QFileInfo& entry, const QDateTime& before)
{
    return !before.isValid() || entry.lastModified() < before;
}

void removeTemporarySiblings(const QString& folder, const QDateTime& before)
{
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        files.next();
        const QFileInfo entry = files.fileInfo();
        if (LeftoverSweep::isTemporarySibling(entry.fileName()) && !entry.isSymLink() && olderThan(entry, before)) {
            if (!QFile::remove(entry.filePath()))
                qWarning("LeftoverSweep: cannot remove %s", qUtf8Printable(entry.filePath()));
        }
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

QFuture<void> LeftoverSweep::start(const QStringList& staging, const QDateTime& before)
{
    if (!enabled())
        return {};
    const QStringList roots = {AppPaths::libraryDir(), AppPaths::configDir()};
    return QtConcurrent::run([roots, staging, before] { sweep(roots, staging, before); });
}

void LeftoverSweep::sweep(const QStringList& roots, const QStringList& staging, const QDateTime& before)
{
    // The staging folders first: what is in them goes with them.
    const QString projects = AppPaths::projectsDir();
    const QFileInfoList entries = QDir(projects).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        const bool stagingFolder = ProjectJournal::isStagingName(name) || SafeZipExtractor::isStagingName(name);
        if (stagingFolder && !staging.contains(name) && !entry.isSymLink() && olderThan(entry, before))
            SafePath::removeRecursively(projects, entry.filePath());
    }
    for (const QString& root : roots) {
        if (!root.isEmpty())
            ::removeTemporarySiblings(root, before);
    }
}

bool LeftoverSweep::isTemporarySibling(const QString& fileName)
{
    static const QRegularExpression sibling(
        QStringLiteral("^.+\\.(png|jpe?g|plist|json|caf|wav|aiff?|zip|pt2?)\\.[A-Za-z0-9]{6}$"),
        QRegularExpression::CaseInsensitiveOption);
    return sibling.match(fileName).hasMatch();
}

void LeftoverSweep::removeTemporarySiblings(const QString& folder)
{
    ::removeTemporarySiblings(folder, QDateTime());
}
