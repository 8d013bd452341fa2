#pragma once

#include "model/UndoEntry.h"
#include "model/UndoFolders.h"

#include <QList>
#include <QString>

#include <memory>
#include <mutex>
#include <optional>

class ProjectDataModel;

// The project history: an undo history and a redo history of UndoEntry records, bound to one project (or,
// while a background is edited, to no project), and beside them the images an undo or a redo brings back,
// kept in "TempUndoDirectory" of the private temporary folder. Every editing command records its entry;
// `undo` and `redo` apply the newest one, write "Project.plist" and leave the page to show in `cuPage`: the page
// the desk showed when the step was made after an undo, the page it showed once the step was made after a redo.
//
// Drawings are recorded before the new images are written, and recording keeps the old lay, icon and
// snapshot by a second link: the project files stay in place, so a failure between recording and writing
// leaves the page as it was. Page changes are undone through the project's own page operations.
//
// Threads: one mutex covers the whole manager; a recording, an undo and a redo each run whole, one at a
// time, whichever threads call them. The manager calls into the project, never the reverse.
class PTUndoManager {
public:
    static constexpr int extendStringLength() { return 17; }

    static PTUndoManager& sharedManager();
    // A fresh 17-digit name from the process-wide issuer, so that undo files and lay names never collide.
    static QString extendString();
    // "TempUndoDirectory" inside the private temporary folder.
    static QString defaultDirectory();

    // Empties both folders (files of an earlier run are discarded). Unbound, with the page at 0.
    explicit PTUndoManager(const QString& directory = defaultDirectory());
    PTUndoManager(const PTUndoManager&) = delete;
    PTUndoManager& operator=(const PTUndoManager&) = delete;

    // --- Binding ---

    // Binds the project named `name` (null when no project has that name, as while a background is edited);
    // the histories stay.
    void setCurrentJobName(const QString& name, std::shared_ptr<ProjectDataModel> project);
    // Empties both histories and both folders, then binds.
    void resetWithJobName(const QString& name, std::shared_ptr<ProjectDataModel> project);
    QString currentJobName() const;
    std::shared_ptr<ProjectDataModel> prjModel() const;

    // --- Recording: true when an entry was added ---

    bool addTempWithPageSet(qint64 page, qint64 newPage);
    // A drawing about to be written to `target`. False, with no file touched, for a page form that does not
    // name the bound project or names a page or layer position it does not have, for a background form
    // without both paths, and when an old image could not be kept.
    bool addTempWithDrawingTarget(const UndoDrawingTarget& target);
    // A drawing on a page of the bound project.
    bool addTempWithPage(qint64 page, qint64 layPosition);
    bool addTempWithPageNew(qint64 page);
    bool addTempWithLayposition(qint64 layPosition, bool open, qint64 page);
    bool addTempWithKeyFrameDupCountChange(qint64 count, qint64 page);
    bool addTempWithBackgroundOpen(bool open);
    // Key frames of the page list and of the set-aside list about to be deleted: their files are kept.
    bool addTempWithPagesDelete(const QList<qint64>& pages, const QList<qint64>& tempPages);
    bool addTempWithPagesCopy(const QList<qint64>& pages);
    // A finished move: the pages or marks as the model's move answered them, and where the first of them
    // stands now.
    bool addTempWithMovePages(const QList<qint64>& pages, bool fromTemporary, qint64 toPage, bool toTemporary);
    // Pictures about to be imported after `page`.
    bool addTempWithLoadBeginPage(qint64 page, qint64 count);

    // --- Undo and redo ---

    bool canUndo() const;
    bool canRedo() const;
    // Apply the newest entry of that history and move it to the other one; false when the history is empty
    // or the entry's files could not be kept (nothing is changed then).
    bool undo();
    bool redo();

    qint64 cuPage() const;
    // The page the desk shows: the next step recorded starts from it.
    void setCuPage(qint64 page);
    // The page the desk shows once the newest step is made, where its record could not know it (the page an
    // editor's command went to, or where the desk followed its drawing through a change of the frame manager):
    // the manager's page, and the page a redo of that step shows.
    void setCuPageAfterStep(qint64 page);
    QList<UndoEntry> undoArray() const;
    QList<UndoEntry> redoArray() const;
    void clearUndoArray();
    void clearRedoArray();
    QString undoPathWithFileName(const QString& name) const;
    QString redoPathWithFileName(const QString& name) const;

private:
    using Lock = std::lock_guard<std::mutex>;
    using Folder = UndoFolders::Folder;
    using PageRecord = UndoEntry::PageRecord;
    // A project file and the name it is kept under.
    struct KeptFile {
        QString path;
        QString name;
    };

    // Every member below runs with the mutex held.
    // Adds the entry of a step begun on page `shownBefore`, which has left the manager's page where it ends.
    void addTempLocked(UndoEntry entry, qint64 shownBefore);
    void clearUndoLocked();
    void clearRedoLocked();
    bool applyLocked(const UndoEntry& entry, bool undo);
    void applySettingLocked(const UndoEntry& entry, bool undo);
    // Keeps every file in the folder, or none: on a failure the ones kept are removed again.
    bool keepFilesLocked(const QList<KeptFile>& files, Folder folder);

    // Drawings (PTUndoManagerDrawing.cpp).
    QList<KeptFile> drawingFilesLocked(const UndoEntry& entry) const;
    bool swapDrawingLocked(const UndoEntry& entry, Folder keepIn, Folder takeFrom);

    // Page lists (PTUndoManagerPages.cpp).
    QString projectFileLocked(const QString& fileName) const;
    QList<KeptFile> pageFilesLocked(qint64 page, bool mark, const PageRecord& record) const;
    std::optional<QList<PageRecord>> pagesInfoArrayWithPages(const QList<qint64>& pages, bool isTemporary,
                                                             qint64& cursor);
    void recoverPagesWithArray(QList<PageRecord> records);
    void removeKeptPagesLocked(const QList<PageRecord>& records);
    // Keeps the files of every recorded page, then deletes the pages in the order given; nothing when a file
    // could not be kept.
    bool keepAndDeletePagesLocked(const QList<PageRecord>& records);
    bool redoPagesDeleteLocked(const UndoEntry& entry);
    void undoPagesCopyLocked(const UndoEntry& entry);
    void redoPagesCopyLocked(const UndoEntry& entry);
    void undoPagesMoveLocked(const UndoEntry& entry);
    bool redoPagesMoveLocked(const UndoEntry& entry);
    bool undoLoadPagesLocked(const UndoEntry& entry);
    void redoLoadPagesLocked(const UndoEntry& entry);

    mutable std::mutex m_mutex;
    UndoFolders m_folders;
    QString m_currentJobName;
    std::shared_ptr<ProjectDataModel> m_prjModel;
    QList<UndoEntry> m_undoArray;
    QList<UndoEntry> m_redoArray;
    qint64 m_cuPage = 0;
};
