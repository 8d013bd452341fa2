// PTUndoManager: the shared instance, the binding to a project, the two histories with their folders, and
// undo and redo of the kinds that change one setting (page change, new page, visibility, repeat count).

#include "model/PTUndoManager.h"

#include "model/ProjectDataModel.h"

#include "platform/AppPaths.h"
#include "platform/UniqueName.h"

#include <QDir>

#include <algorithm>

// Holds the process-wide undo manager, binds it to a project, keeps the undo and redo histories
// with their folders, and applies the steps that change one setting. Every public member takes the
// one mutex and calls the Locked helpers, which expect it held. A recording builds an UndoEntry
// and hands it to addTempLocked, which stamps the pages shown before and after and empties the
// redo history. undo and redo apply the newest entry through applyLocked, set the page to show,
// ask the project to save in the background, and only then move the entry to the other history.
PTUndoManager& PTUndoManager::sharedManager()
{
    // A function-local static: built once, on the first call, with the default directory.
    static PTUndoManager manager;
    return manager;
}

QString PTUndoManager::extendString()
{
    return UniqueName::next();
}

QString PTUndoManager::defaultDirectory()
{
    const QString temporary = AppPaths::temporaryDir();
    // With no temporary folder the directory is an empty string.
    return temporary.isEmpty() ? QString() : QDir(temporary).filePath(QStringLiteral("TempUndoDirectory"));
}

PTUndoManager::PTUndoManager(const QString& directory) : m_folders(directory)
{
    // Taken even in the constructor, because the clear helpers are written to run with the mutex
    // held.
    const Lock lock(m_mutex);
    clearUndoLocked();
    clearRedoLocked();
}

// --- Binding ---

void PTUndoManager::setCurrentJobName(const QString& name, std::shared_ptr<ProjectDataModel> project)
{
    const Lock lock(m_mutex);
    // Unlike resetWithJobName, entries recorded for the project bound before stay in both
    // histories.
    m_currentJobName = name;
    m_prjModel = std::move(project);
}

void PTUndoManager::resetWithJobName(const QString& name, std::shared_ptr<ProjectDataModel> project)
{
    const Lock lock(m_mutex);
    clearUndoLocked();
    clearRedoLocked();
    m_currentJobName = name;
    m_prjModel = std::move(project);
}

QString PTUndoManager::currentJobName() const
{
    const Lock lock(m_mutex);
    return m_currentJobName;
}

std::shared_ptr<ProjectDataModel> PTUndoManager::prjModel() const
{
    const Lock lock(m_mutex);
    return m_prjModel;
}

// --- Histories ---

void PTUndoManager::addTempLocked(UndoEntry entry, qint64 shownBefore)
{
    entry.shownBefore = shownBefore;
    // Each recorder sets m_cuPage before this call, so it holds the page the step ends on.
    // Example: addTempWithPageSet(3, 7) gives shownBefore 3 and shownAfter 7.
    entry.shownAfter = m_cuPage;
    // A new step makes the redo history unreachable, so it is dropped with its files.
    clearRedoLocked();
    m_undoArray.append(entry);
}

void PTUndoManager::clearUndoLocked()
{
    m_undoArray.clear();
    m_folders.reset(Folder::Undo);
}

void PTUndoManager::clearRedoLocked()
{
    // An undone import keeps its pages' files in the undo folder until it is redone; dropped, they go too.
    for (const UndoEntry& entry : std::as_const(m_redoArray)) {
        // Only an import keeps extra page files that must go with its redo entry.
        if (entry.type == UndoTypeLoadPages)
            removeKeptPagesLocked(entry.pages);
    }
    m_redoArray.clear();
    m_folders.reset(Folder::Redo);
}

bool PTUndoManager::keepFilesLocked(const QList<KeptFile>& files, Folder folder)
{
    // All or nothing: with three files and the second failing, the first is removed again and
    // false is returned.
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (!UndoFolders::keep(files[i].path, m_folders.path(folder, files[i].name))) {
            for (qsizetype j = 0; j < i; ++j)
                UndoFolders::remove(m_folders.path(folder, files[j].name));
            return false;
        }
    }
    return true;
}

void PTUndoManager::clearUndoArray()
{
    const Lock lock(m_mutex);
    clearUndoLocked();
}

void PTUndoManager::clearRedoArray()
{
    const Lock lock(m_mutex);
    clearRedoLocked();
}

bool PTUndoManager::canUndo() const
{
    const Lock lock(m_mutex);
    return !m_undoArray.isEmpty();
}

bool PTUndoManager::canRedo() const
{
    const Lock lock(m_mutex);
    return !m_redoArray.isEmpty();
}

QList<UndoEntry> PTUndoManager::undoArray() const
{
    const Lock lock(m_mutex);
    return m_undoArray;
}

QList<UndoEntry> PTUndoManager::redoArray() const
{
    const Lock lock(m_mutex);
    return m_redoArray;
}

qint64 PTUndoManager::cuPage() const
{
    const Lock lock(m_mutex);
    return m_cuPage;
}

void PTUndoManager::setCuPage(qint64 page)
{
    const Lock lock(m_mutex);
    m_cuPage = page;
}

void PTUndoManager::setCuPageAfterStep(qint64 page)
{
    const Lock lock(m_mutex);
    m_cuPage = page;
    // The newest entry's shownAfter is changed too, so a redo of it shows the same page.
    if (!m_undoArray.isEmpty())
        m_undoArray.last().shownAfter = page;
}

QString PTUndoManager::undoPathWithFileName(const QString& name) const
{
    return m_folders.path(Folder::Undo, name);
}

QString PTUndoManager::redoPathWithFileName(const QString& name) const
{
    return m_folders.path(Folder::Redo, name);
}

// --- Recording of settings ---

bool PTUndoManager::addTempWithPageSet(qint64 page, qint64 newPage)
{
    const Lock lock(m_mutex);
    UndoEntry entry;
    entry.type = UndoTypePageChange;
    entry.page = page;
    entry.newPage = newPage;
    m_cuPage = newPage;
    addTempLocked(entry, page);
    return true;
}

bool PTUndoManager::addTempWithPageNew(qint64 page)
{
    const Lock lock(m_mutex);
    UndoEntry entry;
    entry.type = UndoTypePageNew;
    entry.page = page;
    // The new page follows the one shown: on page 4, shownBefore is 4 and the manager moves to 5,
    // which becomes shownAfter.
    const qint64 shown = m_cuPage++;
    addTempLocked(entry, shown);
    return true;
}

bool PTUndoManager::addTempWithLayposition(qint64 layPosition, bool open, qint64 page)
{
    const Lock lock(m_mutex);
    UndoEntry entry;
    entry.type = UndoTypeLayOpen;
    entry.layPosition = layPosition;
    entry.page = page;
    entry.open = open;
    addTempLocked(entry, m_cuPage);
    return true;
}

bool PTUndoManager::addTempWithKeyFrameDupCountChange(qint64 count, qint64 page)
{
    const Lock lock(m_mutex);
    UndoEntry entry;
    entry.type = UndoTypeKeyFrameDupCount;
    entry.page = page;
    entry.keyFrameNewDupCount = count;
    // The count before the change is read from the model now; with no project bound it is recorded
    // as 0.
    entry.keyFrameDupCount = m_prjModel ? m_prjModel->keyFrameDupCountWithPage(page) : 0;
    addTempLocked(entry, m_cuPage);
    return true;
}

bool PTUndoManager::addTempWithBackgroundOpen(bool open)
{
    const Lock lock(m_mutex);
    UndoEntry entry;
    entry.type = UndoTypeBackgroundOpen;
    entry.open = open;
    addTempLocked(entry, m_cuPage);
    return true;
}

// --- Undo and redo ---

bool PTUndoManager::undo()
{
    const Lock lock(m_mutex);
    // The entry is applied before it moves, so a failed apply leaves both histories and the shown
    // page as they were.
    if (m_undoArray.isEmpty() || !applyLocked(m_undoArray.last(), true))
        return false;
    m_cuPage = m_undoArray.last().shownBefore;
    if (m_prjModel)
        m_prjModel->saveDataInBackground();
    m_redoArray.append(m_undoArray.takeLast());
    return true;
}

bool PTUndoManager::redo()
{
    const Lock lock(m_mutex);
    if (m_redoArray.isEmpty() || !applyLocked(m_redoArray.last(), false))
        return false;
    // A redo shows the page the step ended on, where an undo shows the page it began from.
    m_cuPage = m_redoArray.last().shownAfter;
    if (m_prjModel)
        m_prjModel->saveDataInBackground();
    m_undoArray.append(m_redoArray.takeLast());
    return true;
}

bool PTUndoManager::applyLocked(const UndoEntry& entry, bool undo)
{
    switch (entry.type) {
    case UndoTypeDraw:
        // Undo keeps the current images in the redo folder and brings back those kept in the undo
        // folder; redo does the same the other way.
        return undo ? swapDrawingLocked(entry, Folder::Redo, Folder::Undo)
                    : swapDrawingLocked(entry, Folder::Undo, Folder::Redo);
    case UndoTypePagesDelete:
        if (!undo)
            return redoPagesDeleteLocked(entry);
        // Undoing a delete restores the pages from their records and always counts as done.
        recoverPagesWithArray(entry.pages);
        return true;
    case UndoTypePagesCopy:
        undo ? undoPagesCopyLocked(entry) : redoPagesCopyLocked(entry);
        return true;
    case UndoTypePagesMove:
        if (!undo)
            return redoPagesMoveLocked(entry);
        undoPagesMoveLocked(entry);
        return true;
    case UndoTypeLoadPages:
        if (undo)
            return undoLoadPagesLocked(entry);
        redoLoadPagesLocked(entry);
        return true;
    case UndoTypePageChange:
    case UndoTypePageNew:
    case UndoTypeLayOpen:
    case UndoTypeKeyFrameDupCount:
    case UndoTypeBackgroundOpen:
        applySettingLocked(entry, undo);
        return true;
    }
    // A kind not handled here returns false, so undo and redo leave the entry where it is.
    return false;
}

void PTUndoManager::applySettingLocked(const UndoEntry& entry, bool undo)
{
    // With no project bound, the setting steps change only the page shown.
    ProjectDataModel* model = m_prjModel.get();
    switch (entry.type) {
    case UndoTypePageChange:
        // Only the page shown changes, as every step's does.
        break;
    case UndoTypePageNew:
        if (model) {
            if (undo)
                model->deleteImageAtPage(entry.page, false);
            else
                model->createImageAtPage(entry.page);
        }
        break;
    case UndoTypeLayOpen:
        if (model)
            model->setPage(entry.page, entry.layPosition, undo ? !entry.open : entry.open);
        break;
    case UndoTypeKeyFrameDupCount:
        if (model)
            model->setKeyFrameDupCount(undo ? entry.keyFrameDupCount : entry.keyFrameNewDupCount, entry.page);
        break;
    case UndoTypeBackgroundOpen:
        if (model)
            model->setBackgroundOpen(undo ? !entry.open : entry.open);
        break;
    default:
        break;
    }
}
