// PTDataModel: what a start rebuilds from the folders on disk when a saved list is damaged or lost, and the
// sentences that tell the user so, once.

#include "model/LayRecovery.h"
#include "model/PTDataModel.h"
#include "model/ProjectDataModel.h"
#include "model/ProjectRecoveryText.h"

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
    const ProjectRecoveryText::Sentences told = ProjectRecoveryText::of(name, *recovery);
    noteRecovered(told.recovered);
    if (!told.setAside.isEmpty())
        noteSetAside(told.setAside);
}

qint64 PTDataModel::versionOfLibrary()
{
    // Only the current layout keeps the user's data under Caches; moving UserData there again would replace
    // what is there (the stamp sets, downloaded content) with the user's own backgrounds.
    const bool currentLayout = QFileInfo(QDir(AppPaths::cachesDir()).filePath(QStringLiteral("UserData"))).isDir();
    return currentLayout ? kCurrentVersion : 0;
}
