#pragma once

#include "model/BackgroundLibrary.h"
#include "model/LibraryOwner.h"
#include "model/ProjectFolderCheck.h"
#include "model/ProjectChangeQueue.h"
#include "model/ProjectJournal.h"
#include "model/StampLibrary.h"
#include "model/StringListVariant.h"

#include "platform/AtomicFile.h"
#include "platform/MainThread.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <atomic>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>

class CustomPhotoGalleryDataModel;
class ExtenDataModel;
class ProjectDataModel;
class QThreadPool;
class UserDefaults;

// The one application-wide model: the ordered project list with a loaded ProjectDataModel per project,
// the background, stamp and picture libraries, the drawing preferences, the edited layer and the
// background-editing pair. The editor's own state for one run (its pages, zoom, tools and side windows) is
// the editor's EditorSession, not the model's.
//
// Its own persistent state is a handful of user-defaults keys: the project names, their project-file paths
// ("" for none), the current project's index, the layer position, the background and stamp name lists and
// the data version. Everything else lives in the files of the objects it owns.
//
// Project names are working-folder names (Library/Projects/<name>), compared exactly. Every name passes
// SafePath before it becomes a path, and a folder is deleted only when it belongs to a listed project. A
// folder on disk that no listed project owns (a project whose file went missing) is never reused: new and
// copied projects skip names whose folder exists.
//
// Threads: the project list and its current index change on the main thread only: a change asked for on
// another thread is carried out on the main thread while the caller waits (so never ask for one from a
// thread the main thread is waiting for). The libraries' changes come from the main thread too. Lookups
// may come from any thread and answer copies. saveData may run on any thread; saves are ordered.
//
// The changes that copy, move or write files of projects (duplicate, delete, combine) run one after another in
// a ProjectChangeQueue: their files and the lists they write on the store worker, the list in memory on the main
// thread. Each is asked for either without waiting (the window's way: the result comes later, on the main thread)
// or waiting for its end (the bool forms).
class PTDataModel final : public LibraryOwner {
public:
    // The data version written once the migrations have run.
    static constexpr qint64 kCurrentVersion = 140;
    // What the index lookups answer for a name or model that is not listed.
    static constexpr qint64 kNotFound = std::numeric_limits<qint64>::max();
    // The project every empty list gets.
    static const QString kDefaultProjectName;  // "test"

    // The shared model, created at the first call (at launch, on the main thread) with the standard user
    // defaults. It is never destroyed at exit: the shell saves at quit.
    static PTDataModel& sharedModel();
    // Replaces the shared model (start-up and tests); null makes the next sharedModel() build a new one.
    // The model replaced is destroyed, which saves it.
    static void setSharedModel(std::unique_ptr<PTDataModel> model);

    // Loads, migrates and loads the libraries over the standard user defaults, or over `defaults`, which
    // must outlive the model. Paths come from AppPaths.
    PTDataModel();
    explicit PTDataModel(UserDefaults& defaults);
    // Saves everything first.
    ~PTDataModel() override;
    PTDataModel(const PTDataModel&) = delete;
    PTDataModel& operator=(const PTDataModel&) = delete;

    // --- Loading, saving and migrations ---

    // Reads the user defaults and lists the projects; an empty list gets the project "test". The listed
    // projects' lists are read on workers afterwards, the current one first (projectsRead).
    void readData();
    // Finishes once every project listed by readData is read. Each is in the list at once, and a lookup or
    // change of one not read yet waits for its reading; the main thread reads none of them.
    QFuture<void> projectsRead() const { return m_projectsRead; }
    void waitForProjects() { m_projectsRead.waitForFinished(); }
    // Writes every project's property list, the drawing preferences, the picture library and the user
    // defaults, and forces the defaults to disk. True when everything was written.
    bool saveData();
    // Read and write this model's user-defaults keys; only a null path means "the user defaults", any other
    // path does nothing. saveDataToPath does not force the defaults to disk.
    void readDataFromPath(const QString& path);
    void saveDataToPath(const QString& path);
    // The one-time moves of older versions' data, each at most once per model; afterwards version() is 140
    // and, when a migration ran, the defaults record it on disk. Until then "AppVersion" keeps the older
    // value, so an interrupted migration runs again at the next start. The built-in backgrounds' files are
    // not copied here: the defaults record that they are due, and the model installs them on a worker once
    // it is made, so the window need not wait for them.
    void updateFromVersion(qint64 version);
    // Waits for the built-in libraries being installed on a worker (the built-in backgrounds when due, the
    // "Shapes" stamp set when not listed) and lists what was installed, which the main thread otherwise does
    // as soon as the worker ends. Main thread; returns at once when nothing is being installed. What could
    // not be installed is tried again at the next start.
    void waitForLibraries();
    // The built-in libraries are still being put in place on their worker: waitForLibraries would wait.
    bool isInstallingLibraries() const { return m_installing && !m_install.isFinished(); }

    // What the start had to rebuild from the folders on disk (a damaged or lost list, projects on disk the list
    // did not name), what it kept aside (copies of damaged files, projects whose file is gone), the listed
    // projects whose project file is not where it was, the changes of projects it finished or undid, and the
    // project folders it did not open (links), each a sentence for the user. Taking it empties it, so that it
    // is told once. A project file found missing, or a folder found to be a link, is told at the first start
    // that finds it so, not again while it stays so.
    // What the listed projects' readings repaired is in it once they are all read: taking it waits for them.
    struct StartReport {
        QStringList recovered;
        QStringList setAside;
        QStringList missingFiles;
        // Changes of projects that a kill cut short, finished or undone (ProjectJournal), and imports of pictures
        // that a quit cut short (ImportCutShort).
        QStringList cutShort;
        // Project folders that are links, left unlisted (ProjectFolderCheck).
        QStringList notOpened;

        bool isEmpty() const
        {
            return recovered.isEmpty() && setAside.isEmpty() && missingFiles.isEmpty() && cutShort.isEmpty()
                && notOpened.isEmpty();
        }
    };
    StartReport takeStartReport();
    // An import of pictures that the quit stopped: `imported` of `pictures` came into `project`. The next start
    // says so; the quit's save writes the record.
    void noteImportCutShort(const QString& project, qint64 imported, qint64 pictures);

    // --- Owned objects (null only while the model is being created) ---

    ExtenDataModel* extenDataModel() const { return m_extenDataModel.get(); }
    CustomPhotoGalleryDataModel* photoGallery() const { return m_photoGallery.get(); }
    // The libraries the model owns; their changes are saved with the model.
    BackgroundLibrary& backgroundLibrary() { return m_backgrounds; }
    const BackgroundLibrary& backgroundLibrary() const { return m_backgrounds; }
    StampLibrary& stampLibrary() { return m_stamps; }
    const StampLibrary& stampLibrary() const { return m_stamps; }

    // --- The edited layer and background editing ---

    // The LayPosition being edited: saved with the defaults when it changes, and 2 again at every start.
    qint64 layPosition() const { return m_layPosition; }
    void setLayPosition(qint64 position);
    // Background editing: while it is on, the canvas draws into the user background editBackgroundName
    // instead of a layer. The background library enters it and refuses to delete the background edited.
    bool editBackground() const;
    void setEditBackground(bool edit);
    QString editBackgroundName() const;
    void setEditBackgroundName(const QString& name);
    // The pair read together.
    struct BackgroundEditing {
        bool editing = false;
        QString name;
    };
    BackgroundEditing backgroundEditing() const;

    qint64 version() const { return m_version; }
    void setVersion(qint64 version) { m_version = version; }

    // --- The project list: lookups (any thread; copies) ---

    // The project list as one reading: the three parallel lists and the current index as they stood at one
    // moment. A caller that needs several of them reads one of these, not one lookup after another.
    struct Projects {
        QStringList names;
        QList<std::shared_ptr<ProjectDataModel>> models;
        QStringList paths;
        qint64 current = 0;

        // The position of a listed name, or kNotFound.
        qint64 indexOf(const QString& name) const;
    };
    Projects projects() const;
    // The current project's entry as one reading, after pulling the index into the list as
    // currentProjectDataModel does; index -1 and no model for an empty list.
    struct CurrentProject {
        qint64 index = -1;
        QString name;
        QString ptFilePath;
        std::shared_ptr<ProjectDataModel> model;
    };
    CurrentProject currentProject();

    QStringList projectsNameArray() const;
    QList<std::shared_ptr<ProjectDataModel>> projectModelArray() const;
    QStringList documentsPathArray() const;
    qint64 documentCurrentIndex() const;
    // Stores the index without checks (the caller announces the change); a new index is written to the
    // user defaults at once.
    void setDocumentCurrentIndex(qint64 index);

    // Pulls the current index into the list first: an index that is negative or past the end designates
    // the last project.
    std::shared_ptr<ProjectDataModel> currentProjectDataModel();
    std::shared_ptr<ProjectDataModel> projectDataModelWithIndex(qint64 index);
    std::shared_ptr<ProjectDataModel> projectDataModelWithProjectName(const QString& name) const;
    qint64 indexWithProjectName(const QString& name) const;
    qint64 indexWithProjectModel(const std::shared_ptr<ProjectDataModel>& model) const;
    // A null string for an index outside the list.
    QString currentProjectName() const;
    QString projectNameWithIndex(qint64 index) const;
    // "" for no project file and for an index outside the list.
    QString cuttentPTFilePath() const;
    QString ptFilePathWithIndex(qint64 index) const;
    // Library/Projects/<name>; empty for a name that cannot be a folder name.
    static QString projectPathWithProjectName(const QString& name);
    // A name that no listed project and no folder in Projects has: the name itself when free, else with
    // "copy1", "copy2", ... (a taken "Walkcopy3" gives "Walkcopy4").
    QString rightNameWithName(const QString& name) const;
    // The first free "untiled <n>" from 1 on.
    QString nextProjectName() const;

    // --- The project list: changes (main thread) ---

    // Whether the project's folder can be changed as the project it holds: not a link, nor a file in its place
    // (ProjectFolderCheck). Renaming, duplicating, deleting and combining ask first and, where it cannot, tell
    // the user why in the window's line of alerts (kProjectChangeRefusedNotification) and answer false,
    // changing nothing; a caller that has its own message for a false answer asks this before telling it.
    bool projectFolderIsUsable(const QString& name) const;

    // Why a change of the project list was not made, for the person: what was not done, as a person names it
    // ("The copy of “Walk”"), the file or folder that failed, and why, as the system said. tell() puts it in the
    // window's line of alerts with the failed writes (the write-failure notice).
    struct ChangeFailure {
        QString subject;
        QString path;
        AtomicFile::Failure failure = AtomicFile::Failure::Other;
        QString reason;

        void tell() const;
    };
    // What a change came to: done, or not; one not done for a cause the person must hear of has a failure (one
    // refused for what was asked, a name not listed, has none).
    struct ChangeResult {
        bool done = false;
        std::optional<ChangeFailure> failure;
    };
    using ChangeDone = std::function<void(const ChangeResult&)>;

    // A new project under rightNameWithName(name), listed last and made current, then saved. False, with
    // nothing changed, for a name that cannot be a folder name.
    bool createProject(const QString& name, const std::optional<QString>& description);
    // Removes every listed project of that name and its working folder; the current project stays current
    // unless it was removed (then the last one is). An emptied list gets "test". Saves; true, but false with
    // nothing removed when the list without it could not be written, or when the project's folder cannot be
    // changed (projectFolderIsUsable). The list in memory leaves the project at once; the folder goes on the
    // worker.
    bool removeProject(const QString& name);
    void removeProject(const QString& name, QObject* context, ChangeDone done);
    bool removeProjects(const QStringList& names);
    // Copies the project's folder to a new project listed last (not current, not saved). False when the name
    // is not listed, its folder cannot be copied as it is (projectFolderIsUsable), or the copy could not be
    // made whole. The copy is made on the worker and listed once whole.
    bool duplicateProject(const QString& name);
    void duplicateProject(const QString& name, QObject* context, ChangeDone done);
    // Appends the pages of names[1..] to names[0] and removes those projects with their folders. False,
    // with nothing touched, unless the names are all listed and all distinct and their folders can be changed
    // (projectFolderIsUsable); false, with every project as it was, when a file could not be moved or written.
    bool combineProjects(const QStringList& names);
    void combineProjects(const QStringList& names, QObject* context, ChangeDone done);
    // Runs the changes asked so far to their end (main thread; ProjectChangeQueue::waitForIdle).
    void waitForChanges() { m_changes.waitForIdle(); }
    // Renames a project and moves its working folder, once the changes under way have ended. False, with nothing
    // changed, when the new name is listed or cannot be a folder name, when a folder of that name exists, when
    // the project's folder cannot be changed (projectFolderIsUsable), or when the move fails.
    bool changeProjectName(const QString& newName, const QString& oldName);
    // Moves a project to a position (clamped into the list); the current project stays current. The list is
    // written soon after, on the store worker.
    bool moveProject(const QString& name, qint64 target);
    // Swap with the neighbour; false for an unlisted model and at the ends of the list. Save.
    bool moveProjectBack(const std::shared_ptr<ProjectDataModel>& model);
    bool moveProjectForward(const std::shared_ptr<ProjectDataModel>& model);
    // Lists a project opened from a project file, last, with that file's path; the current project does not
    // change. False for a model whose name is already listed or cannot be a folder name: the opener picks
    // rightNameWithName() before it unpacks, so no listed or left-over folder is written over.
    bool appendProject(const std::shared_ptr<ProjectDataModel>& model, const QString& ptFilePath);
    // Around the unpacking of a project file into the folder `name` (any thread): begin records it, so that a
    // start after a kill removes what was unpacked and never listed; false, with nothing to unpack, when the
    // record could not be written. appendProject ends it; abandonAddingProject ends it for a project that
    // will not be listed, and removes its folder when it is not listed.
    bool beginAddingProject(const QString& name, const QString& ptFilePath);
    void abandonAddingProject(const QString& name);
    // Records the project file a project was saved to; false for an index outside the list. The defaults
    // receive it soon after, on the store's worker.
    bool setPtFilePathWithIndex(qint64 index, const QString& ptFilePath);

    // --- Saving to project files (main thread; the caller waits for pending stores first) ---

    // Writes the project to its recorded project file. False, writing nothing, when it has none (the shell
    // then asks for a file), and false with the reason in `error` when the file could not be written whole.
    bool saveToPtFile(QString* error = nullptr);
    bool saveToPtFileWithIndex(qint64 index, QString* error = nullptr);
    // Writes the project to `url` and records it as the project's file only once the file is whole; an
    // empty url saves to the recorded file.
    bool saveToPtFileWithURL(const QUrl& url, QString* error = nullptr);
    bool saveToPtFileWithURL(const QUrl& url, qint64 index, QString* error = nullptr);

    // --- Backgrounds of the listed projects ---

    // Refreshes the own copy of every listed project that uses the user background `name`. Nothing saved.
    // A copy that cannot be written leaves the project's earlier copy whole (the writer tells the user).
    void updateProjectsWithBGName(const QString& name);
    // Gives the projects the background (a static one is copied into each project's folder), then saves.
    // A project that already uses it and still has its copy is left alone; one whose copy cannot be written
    // keeps the background it had (the writer tells the user).
    void setBackground(const QString& name, const QList<std::shared_ptr<ProjectDataModel>>& projects);

    // --- LibraryOwner ---

    void libraryDidChange() override;
    QString editedBackgroundName() const override;
    void beginBackgroundEditing(const QString& name) override;

private:
    // Runs a list change on the main thread, waiting for it when called from another thread.
    template <typename Change>
    static std::invoke_result_t<Change> onMainThread(Change&& change)
    {
        if (MainThread::isMainThread())
            return change();
        std::invoke_result_t<Change> result{};
        MainThread::runOnMainAndWait([&] { result = change(); });
        return result;
    }

    void setProjects(const Projects& list);
    // Tells the refusal of `change` for the first of `names` whose folder cannot be changed; true when one was.
    static bool refused(const QStringList& names, ProjectFolderCheck::Change change);
    // The changes of the ProjectChangeQueue, queued, or run `here` to their end (ProjectChangeQueue::run): each
    // answers through `done` on the main thread.
    void queueRemoval(const QString& name, ChangeDone done, bool here);
    void queueDuplicate(const QString& name, ChangeDone done, bool here);
    void queueCombine(const QStringList& names, ChangeDone done, bool here);
    void addChange(QList<ProjectChangeQueue::Step> steps, std::function<void()> ended, bool here);
    // Runs a change to its end: the bool forms.
    bool waitForChange(const std::function<void(ChangeDone, bool)>& queue);
    // A change's `done` called only while `context` lives.
    static ChangeDone guarded(QObject* context, ChangeDone done);
    // Names that a change under way is about to give a folder (a copy): taken, as a listed name is.
    void reserveName(const QString& name);
    void releaseName(const QString& name);
    bool nameReserved(const QString& name) const;
    // The model the current index designates, after pulling the index into the list as the lookups do.
    static std::shared_ptr<ProjectDataModel> currentModel(Projects& list);
    // Points the index at `current` again after the list changed; `fallback` when it is no longer listed.
    static void followCurrent(Projects& list, const std::shared_ptr<ProjectDataModel>& current, qint64 fallback);
    static void removeAt(Projects& list, qsizetype index);
    static bool folderTaken(const QString& name);
    // Writes the user-defaults keys and forces them to disk: after a list change that moved folders.
    bool saveDefaults();
    // saveDefaults for a step of a change recorded in m_journal: once it answers true, a start finishes the
    // change or undoes it from what it finds on disk (ProjectJournal).
    bool commitList();
    // The adding recorded for a project name, ended (appendProject, abandonAddingProject).
    void endAdding(const QString& name);
    // Gives one project a library background (setBackground); false, with the background it had, when its
    // copy could not be written or its list could not be saved.
    bool giveBackground(ProjectDataModel& project, const QString& name);
    // The same without waiting for the disk: the keys are set and written on the store's worker, writes asked
    // for before that one runs coming along. After a change that moved no folder (a project listed,
    // another one made current), which a crash before the write costs no drawing.
    void saveDefaultsSoon();

    void moveUserDataIntoCaches();
    // The entries of Projects that may be projects, by name and in name order: the folders of its own, the
    // links (ProjectFolderCheck), and what is neither (a file of the user's). Hidden names and names that cannot
    // be projects' are left out.
    struct FoldersOnDisk {
        QStringList folders;
        QStringList linked;
        QStringList notFolders;
    };
    static FoldersOnDisk projectFoldersOnDisk();
    // The project names the changes still under way name (m_journal).
    QSet<QString> namesOfChangesUnderWay() const;
    // The one sentence for the projects found on disk and listed again.
    static QString relistedSentence(const QStringList& names);
    void noteRecovered(const QString& sentence);
    void noteSetAside(const QString& sentence);
    void noteMissingFile(const QString& sentence);
    void noteNotOpened(const QString& sentence);
    // Settles the changes of projects that the defaults record as under way, before the list is read, and
    // keeps those it could not settle for the next start (ProjectJournal).
    void settleChangesCutShort();
    // Tells what loading a project repaired or rebuilt.
    void reportProjectRecovery(const QString& name, const ProjectDataModel& project);
    // Reads the projects listed at start on the readers' pool, the current one first.
    void startReadingProjects(const Projects& list);
    // The version a start works from when the defaults do not say: the current one when the library already
    // has the current layout (so no migration moves it again), else 0.
    qint64 versionOfLibrary();
    // Starts the worker that installs the due libraries, `shapes` among them when given.
    void startLibraryInstall(const std::optional<LibraryInstaller::Folder>& shapes);
    // The background icons, of the library and of the projects' copies, that a change cut short left missing
    // or older than their pictures are made again; the backgrounds concerned are announced as edited. On the
    // store worker, at each start.
    void remakeStaleIcons();

    UserDefaults& m_defaults;
    std::mutex m_saveMutex;  // orders whole saves
    // The projects' names and files as the defaults keep them, made again only when the list changes.
    StringListVariant m_namesValue;
    StringListVariant m_pathsValue;
    std::atomic<bool> m_defaultsWriteQueued = false;
    std::atomic<quint64> m_defaultsWrite = 0;  // the store worker's ticket of the last one queued
    quint64 m_iconRepair = 0;  // the store worker's ticket of remakeStaleIcons
    QFuture<void> m_sweep;  // LeftoverSweep, started with the model

    // The changes of projects under way, written with the list (ProjectJournal).
    ProjectJournal m_journal;
    // The changes that copy, move or write projects' files, one after another.
    ProjectChangeQueue m_changes;
    QMutex m_addingMutex;
    QHash<QString, quint64> m_adding;  // the journal's number of each project being added, by name

    mutable QMutex m_mutex;  // guards the project list, the names reserved and the background-editing pair
    Projects m_projects;
    QSet<QString> m_reservedNames;
    bool m_editBackground = false;
    QString m_editBackgroundName;

    std::unique_ptr<ExtenDataModel> m_extenDataModel;
    std::unique_ptr<CustomPhotoGalleryDataModel> m_photoGallery;
    BackgroundLibrary m_backgrounds{*this};
    StampLibrary m_stamps{*this};
    std::once_flag m_builtInBackgroundsOnce;
    std::once_flag m_userDataMoveOnce;
    // The built-in backgrounds are to be installed: saved with the defaults until they are in place.
    bool m_builtInBackgroundsDue = false;
    // The install running on a worker, answering the folders it put in place, and the folders it was given.
    bool m_installing = false;
    QStringList m_backgroundDestinations;
    QString m_shapesDestination;
    QFuture<QStringList> m_install;
    // The error number each folder the install could not build met, by destination.
    std::shared_ptr<QHash<QString, int>> m_installFailures;
    std::unique_ptr<QFutureWatcher<QStringList>> m_installWatcher;

    QMutex m_reportMutex;
    StartReport m_startReport;
    // The projects listed at start, in their order, until what their readings repaired is reported.
    QList<std::shared_ptr<ProjectDataModel>> m_readAtStart;
    std::unique_ptr<QThreadPool> m_projectReaders;
    QFuture<void> m_projectsRead;
    // The listed project files that were missing at a start and told so; saved with the defaults while they
    // stay listed and away. Set while the model is made, read-only afterwards.
    QStringList m_missingFilesTold;
    // The project folders found to be links at the start and told so; saved while they stay links. The same.
    QStringList m_linkedFoldersTold;

    std::atomic<qint64> m_layPosition{0};
    std::atomic<qint64> m_version{0};
};
