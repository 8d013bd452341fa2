// PTDataModel: what a start rebuilds from the folders on disk when a saved list is damaged or lost, and the
// sentences that tell the user so, once.

#include "model/LayRecovery.h"
#include "model/PTDataModel.h"
#include "model/ProjectDataModel.h"
#include "model/ProjectPlistBounds.h"

#include "platform/AppPaths.h"
#include "platform/SafePath.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>

#include <algorithm>
#include <utility>

PTDataModel::StartReport PTDataModel::takeStartReport()
{
    waitForProjects();
    // In the list's order, whichever reading ended first.
    for (const std::shared_ptr<ProjectDataModel>& model : std::exchange(m_readAtStart, {}))
        reportProjectRecovery(model->curProjectName(), *model);
    const QMutexLocker lock(&m_reportMutex);
    return std::exchange(m_startReport, {});
}

void PTDataModel::noteRecovered(const QString& sentence)
{
    const QMutexLocker lock(&m_reportMutex);
    m_startReport.recovered.append(sentence);
}

void PTDataModel::noteSetAside(const QString& sentence)
{
    const QMutexLocker lock(&m_reportMutex);
    m_startReport.setAside.append(sentence);
}

void PTDataModel::noteMissingFile(const QString& sentence)
{
    const QMutexLocker lock(&m_reportMutex);
    m_startReport.missingFiles.append(sentence);
}

void PTDataModel::settleChangesCutShort()
{
    const ProjectJournal::Settled settled = ProjectJournal::settle(m_defaults);
    for (const ProjectJournal::Entry& entry : settled.pending)
        m_journal.begin(entry);
    const QMutexLocker lock(&m_reportMutex);
    m_startReport.cutShort.append(settled.sentences);
}

QStringList PTDataModel::projectFoldersOnDisk()
{
    const QString root = AppPaths::projectsDir();
    QStringList names;
    for (const QString& name : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const std::optional<QString> folder = SafePath::childPath(root, name);
        if (!folder || !SafePath::isSafeComponent(name))
            continue;
        const QStringList files = QDir(*folder).entryList(QDir::Files);
        const bool holdsProject = std::any_of(files.cbegin(), files.cend(), [](const QString& file) {
            return file.startsWith(QLatin1String("Project.plist")) || LayRecovery::isLayFileName(file);
        });
        if (holdsProject)
            names.append(name);
    }
    return names;
}

void PTDataModel::reportProjectRecovery(const QString& name, const ProjectDataModel& project)
{
    const std::optional<ProjectDataModel::Recovery> recovery = project.recovery();
    if (!recovery)
        return;
    const QString quoted = QStringLiteral("\u201c%1\u201d").arg(name);
    const QString rebuilt = recovery->pagesRebuilt == 1
                                ? QStringLiteral("1 page was rebuilt")
                                : QStringLiteral("%1 pages were rebuilt").arg(recovery->pagesRebuilt);
    QString what;
    if (recovery->listLost) {
        // A list refused for holding more than a project can says what it held.
        const QString unread = recovery->beyondBounds.isEmpty()
                                   ? QStringLiteral("its list of pages could not be read")
                                   : QStringLiteral("its list of pages could not be read (%1)").arg(recovery->beyondBounds);
        what = recovery->pagesRebuilt > 0
                   ? QStringLiteral("%1: %2; %3 from its pictures.").arg(quoted, unread, rebuilt)
                   : QStringLiteral("%1: %2, and no pictures were found to rebuild it from; it starts again with one "
                                    "empty page.")
                         .arg(quoted, unread);
    } else {
        QStringList repairs;
        if (!recovery->damagedKeys.isEmpty())
            repairs.append(QStringLiteral("its list of pages held values of the wrong kind (%1), which were repaired")
                               .arg(recovery->damagedKeys.join(QStringLiteral(", "))));
        if (recovery->textsCut > 0)
            repairs.append(QStringLiteral("its list held texts longer than a project keeps (%L1 characters), which were cut")
                               .arg(ProjectPlistBounds::kLongestDescription));
        what = QStringLiteral("%1: %2.").arg(quoted, repairs.join(QStringLiteral("; ")));
        if (recovery->pagesRebuilt > 0)
            what += QStringLiteral(" %1 from pictures no page named.").arg(rebuilt);
    }
    noteRecovered(what);
    // A list missing altogether left nothing to keep.
    if (!recovery->keptCopy.isEmpty()) {
        noteSetAside(QStringLiteral("%1: the damaged list of pages is kept as \u201c%2\u201d in its folder.")
                         .arg(quoted, QFileInfo(recovery->keptCopy).fileName()));
    } else if (recovery->copyFailed) {
        noteSetAside(QStringLiteral("%1: no copy of its damaged list of pages could be kept, so the project is not "
                                    "saved over it.").arg(quoted));
    }
}

qint64 PTDataModel::versionOfLibrary()
{
    // Only the current layout keeps the user's data under Caches; moving UserData there again would replace
    // what is there (the stamp sets, downloaded content) with the user's own backgrounds.
    const bool currentLayout = QFileInfo(QDir(AppPaths::cachesDir()).filePath(QStringLiteral("UserData"))).isDir();
    return currentLayout ? kCurrentVersion : 0;
}
