// PTDataModel: what a start rebuilds from the folders on disk when a saved list is damaged, lost or short, and
// the sentences that tell the user so, once.

#include "model/ImportCutShort.h"
#include "model/PTDataModel.h"
#include "model/ProjectDataModel.h"
#include "model/ProjectFolderCheck.h"
#include "model/ProjectRecoveryText.h"

#include "platform/AppPaths.h"
#include "platform/SafePath.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMutexLocker>

#include <algorithm>
#include <utility>

// Gathers, under one mutex, the sentences a start tells the user (projects recovered, set aside,
// files missing, projects not opened, changes cut short) and hands them out through
// takeStartReport, which empties the report as it returns it. Each note method appends to one list
// of the report. settleChangesCutShort begins the journal's pending entries again and adds what
// the journal and the import record say was cut short. projectFoldersOnDisk sorts the projects
// folder into folders, links and other entries, and namesOfChangesUnderWay gathers every name an
// open journal entry touches.
PTDataModel::StartReport PTDataModel::takeStartReport()
{
    // The wait comes first, so every model read at start is reported before the report is taken.
    waitForProjects();
    // In the list's order, whichever reading ended first.
    for (const std::shared_ptr<ProjectDataModel>& model : std::exchange(m_readAtStart, {}))
        reportProjectRecovery(model->curProjectName(), *model);
    const QMutexLocker lock(&m_reportMutex);
    // Exchanging with an empty report means a second call returns nothing already told.
    return std::exchange(m_startReport, {});
}

void PTDataModel::noteRecovered(const QString& sentence)
{
    // The same mutex guards every append and the take, so a sentence noted while the report is
    // taken lands either in that report or in the next one.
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

void PTDataModel::noteNotOpened(const QString& sentence)
{
    const QMutexLocker lock(&m_reportMutex);
    m_startReport.notOpened.append(sentence);
}

void PTDataModel::settleChangesCutShort()
{
    // Pending entries are begun again in the journal, so namesOfChangesUnderWay counts them among
    // the changes still under way.
    const ProjectJournal::Settled settled = ProjectJournal::settle(m_defaults);
    for (const ProjectJournal::Entry& entry : settled.pending)
        m_journal.begin(entry);
    const QStringList imports = ImportCutShort::take(m_defaults);
    // Both lists are read before the lock is taken; the lock covers only the appends.
    const QMutexLocker lock(&m_reportMutex);
    m_startReport.cutShort.append(settled.sentences);
    m_startReport.cutShort.append(imports);
}

void PTDataModel::noteImportCutShort(const QString& project, qint64 imported, qint64 pictures)
{
    // Only stored in the defaults here; a later settleChangesCutShort reads it back through
    // ImportCutShort::take.
    ImportCutShort::note(m_defaults, project, imported, pictures);
}

PTDataModel::FoldersOnDisk PTDataModel::projectFoldersOnDisk()
{
    // The kinds come with the names (no look at each entry), and hidden names (staging folders) stay out.
    FoldersOnDisk found;
    // QDir::System lets entries such as broken links be listed; without QDir::Hidden, hidden names
    // are not listed.
    QDirIterator entries(AppPaths::projectsDir(), QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        const QFileInfo entry = entries.fileInfo();
        const QString name = entry.fileName();
        // A name that fails the check goes into none of the three lists.
        if (!SafePath::isSafeComponent(name))
            continue;
        // Links are tested before folders, so a link to a folder counts as linked, not as a
        // folder.
        if (entry.isSymLink())
            found.linked.append(name);
        else if (entry.isDir())
            found.folders.append(name);
        else
            found.notFolders.append(name);
    }
    // Sorted so each list comes back in the same order whatever order the directory gave.
    found.folders.sort();
    found.linked.sort();
    found.notFolders.sort();
    return found;
}

QSet<QString> PTDataModel::namesOfChangesUnderWay() const
{
    // A set, so a name touched by several entries, or as both project and source, appears once.
    QSet<QString> names;
    for (const ProjectJournal::Entry& entry : m_journal.entries()) {
        names.insert(entry.project);
        names.insert(entry.from);
        for (const QString& name : entry.absorbed)
            names.insert(name);
    }
    return names;
}

QString PTDataModel::relistedSentence(const QStringList& names)
{
    // Example: with 12 names, the first 10 are quoted and "and 2 more" is added, giving "12
    // projects found on disk were listed again: “a”, …, and 2 more."
    constexpr qsizetype kNamed = 10;
    QStringList quoted;
    for (qsizetype i = 0; i < std::min(names.size(), kNamed); ++i)
        quoted.append(QStringLiteral("\u201c%1\u201d").arg(names[i]));
    if (names.size() > kNamed)
        quoted.append(QStringLiteral("and %1 more").arg(names.size() - kNamed));
    return names.size() == 1 ? QStringLiteral("1 project found on disk was listed again: %1.").arg(quoted.first())
                             : QStringLiteral("%1 projects found on disk were listed again: %2.")
                                   .arg(names.size())
                                   .arg(quoted.join(QStringLiteral(", ")));
}

void PTDataModel::reportProjectRecovery(const QString& name, const ProjectDataModel& project)
{
    // A project with nothing recovered adds no sentence.
    const std::optional<ProjectDataModel::Recovery> recovery = project.recovery();
    if (!recovery)
        return;
    const ProjectRecoveryText::Sentences told = ProjectRecoveryText::of(name, *recovery);
    // The recovered sentence is always noted; the set-aside one only when it has text.
    noteRecovered(told.recovered);
    if (!told.setAside.isEmpty())
        noteSetAside(told.setAside);
}

qint64 PTDataModel::versionOfLibrary()
{
    // Only the current layout keeps the user's data under Caches; moving UserData there again would replace
    // what is there (the stamp sets, downloaded content) with the user's own backgrounds.
    const bool currentLayout = QFileInfo(QDir(AppPaths::cachesDir()).filePath(QStringLiteral("UserData"))).isDir();
    // With no UserData folder under Caches the answer is 0, whatever layout the library really
    // has.
    return currentLayout ? kCurrentVersion : 0;
}
