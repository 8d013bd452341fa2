#pragma once

#include "model/GatedMutex.h"
#include "model/LayInfo.h"
#include "model/LayTable.h"
#include "model/PageInfo.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

class ProjectsFolder;

// Page images: the snapshot made with a new page and the icon of every page and background.
inline constexpr QSize kPageSnapshotSize(800, 600);
inline constexpr QSize kPageIconSize(133, 93);
// Every lay and every snapshot redrawn by the visibility refresh.
inline constexpr QSize gDrawingSize(1280, 960);
// The set-aside list never holds more pages than this.
inline constexpr qsizetype kMaxTemporaryPages = 12;

// kLoadFrameNotification is posted on the importing thread after each picture of createImageBeginPage, with
// this key = "<pictures done>/<pictures in the list>".
inline constexpr const char* kLoadFrameStateStringKey = "StateString";

// One animation project in memory, mirrored in its working folder Projects/<name>: the ordered pages, the
// set-aside pages, the lays (layer images that pages draw, one PNG each), background, speed, sound name and
// description, all kept in "Project.plist".
//
// Pages, set-aside pages ("marks" when an operation takes `mark`: true addresses the set-aside list) and
// layer positions count from 1. A key frame with repeat count k is followed by exactly k - 1 duplicates:
// pages with the same lays and icon. Every lay's marks are the numbers of the page-list pages that draw
// it; a lay whose last mark goes while no set-aside page names it is deleted with its PNG.
//
// Thread safety: one mutex guards the whole model; every lookup answers a copy. Lookups may come from any
// thread. Page-list changes come from the main thread, except the picture import, which runs on a worker
// while the editor waits. Operations that save hand "Project.plist" to the store worker (StoreQueue) when
// the change ends: the change's state is copied there in a moment (the containers share their data until
// one side changes them) and the worker turns it into XML and writes it; writes asked for while one is
// waiting become one, of the newest state. Files of a new page are on disk before the change that names
// them, and the files a change left unused go only once a "Project.plist" without them is on disk, so a
// crash at any moment leaves a whole "Project.plist" that names only files that exist.
class ProjectDataModel : public std::enable_shared_from_this<ProjectDataModel> {
public:
    enum class ReadResult {
        Read,     // the folder's "Project.plist" was loaded (repaired where it held values of the wrong kind)
        Missing,  // no "Project.plist": nothing changed
        Damaged,  // unreadable: a copy kept as "Project.plist.damaged", nothing changed
    };
    enum class LoadResult {
        Read,         // the folder's project was loaded
        Created,      // no "Project.plist" yet: a new one-page project
        Damaged,      // "Project.plist" was unreadable; a copy is kept and the pages rebuilt from the lay pictures
        Rebuilt,      // no "Project.plist", but lay pictures: the pages rebuilt from them
        NoFolder,     // the working folder could not be made; a new one-page project held in memory only
        Refused,      // the name cannot be a folder name; nothing changed
    };
    // What loading did to a damaged or missing list, for the user: the pages come back from the lay pictures
    // that the folder holds (LayRecovery), and the damaged list is kept as a copy before anything replaces it.
    struct Recovery {
        QString keptCopy;          // the copy of the damaged list; empty when none was needed or could be made
        QStringList damagedKeys;   // the keys that held values of the wrong kind; empty for an unreadable list
        bool listLost = false;     // the list could not be read at all, or was missing
        qint64 pagesRebuilt = 0;   // pages made from lay pictures no page named
        bool copyFailed = false;   // a copy was needed and none could be made: the list is never written over
        QString beyondBounds;      // the list held more than a project can (ProjectPlistBounds): what it held
        qint64 textsCut = 0;       // texts longer than a project keeps, read cut
        qint64 pagesCut = 0;       // pages that named more lays than a page has, cut to their first ones
        // Lay and icon names that could not name their files as they stood (no safe file name, a file the
        // program keeps for itself, a lay's picture as a page's icon), replaced by fresh ones.
        QStringList namesReplaced = {};
    };

    // The bare model: no name, no folder, no pages.
    ProjectDataModel();
    ProjectDataModel(const ProjectDataModel&) = delete;
    ProjectDataModel& operator=(const ProjectDataModel&) = delete;

    // A model for the working folder of `name`: loaded when it holds a project, else a new one-page project.
    // Null only when the name is refused.
    static std::shared_ptr<ProjectDataModel> initWithProjectName(const QString& name, LoadResult* result = nullptr);
    // The same, read later: the model answers at once and is read by readListed(), on a worker. Until then
    // every lookup and change, from any thread but the reading one, waits for the reading to end, so a listed
    // project's list is never read on the thread that lists it. Null only when the name is refused.
    static std::shared_ptr<ProjectDataModel> initWithProjectNameToRead(const QString& name);
    // Reads a model made by initWithProjectNameToRead, as initWithProjectName reads; once only. A list that read
    // whole has its folder cleaned, before anyone else may use the model, of the page pictures (lays, icons,
    // snapshots, by the names the program gives them) that no page or set-aside page names: what a run ended
    // between a page deleted and its pictures removed left.
    LoadResult readListed();
    // Whether lookups go on without waiting: the model was read, or never had to be.
    bool isRead() const { return m_mutex.isOpen(); }
    // For tests, which hold a reading back to see who waits for it: runs on the reading thread as each
    // readListed begins, with the project's name.
    static void setReadListedHook(std::function<void(const QString& name)> hook);

    // A fresh 17-digit "yyyyMMddHHmmssSSS" name from the process-wide issuer.
    static QString dateString();
    static constexpr int currectDeviceType() { return 5; }

    // --- Working folder and "Project.plist" ---

    LoadResult setCurProjectName(const QString& name);
    // Renames in memory only; the caller has moved the folder. False, with nothing changed, for a name
    // that cannot be a folder name.
    bool changeNameToString(const QString& name);
    // A new one-page project in memory; false when the working folder could not be made (the model is
    // still complete, in memory).
    bool createData();
    ReadResult readData();
    // What the last load repaired or rebuilt; empty when the list read whole.
    std::optional<Recovery> recovery() const;
    // Writes "Project.plist" atomically, now, and answers whether it holds the state: a list that holds it
    // already (read, or written last) is not written again. A write the worker is making is waited for; one
    // still waiting for it is made by this one. `projects`, when given, is the library's Projects folder held
    // open by a caller that saves every project.
    bool saveData(const ProjectsFolder* projects = nullptr);
    // The list's file name in a project's folder.
    static QString listFileName();
    // Hands the write of "Project.plist" to the store worker and returns at once (page operations do so by
    // themselves). A model that no shared pointer owns writes at once.
    void saveDataInBackground();
    // Writes "Project.plist" now when the newest state is not on disk yet (a write is still waiting for the
    // worker, or the last one failed) and answers whether it is on disk.
    bool saveDataIfNeeded();
    // Waits for a write in progress and writes nothing more: the working folder is about to go.
    void closeFolder();
    // The files are wanted again under their names (undo puts a deleted page's files back before the page):
    // a removal waiting for the next write leaves them where it would have deleted them.
    void keepFiles(const QStringList& fileNames);

    QString projectDicPath() const;
    QString plistFilePath() const;
    QString iconAtPage(qint64 page, bool mark) const;
    QString iconFullPathAtPage(qint64 page, bool mark) const;
    QString snapshotNameAtPage(qint64 page, bool mark) const;
    QString snapshotFullPathAtPage(qint64 page, bool mark) const;
    QString layFullPathAtPage(qint64 page, bool mark, qint64 position) const;
    QString backgroundFullPath() const;
    QString backgroundIconFullPath() const;
    // The background's picture and icon paths once setCurBackgroundName took `name` (none when empty); empty
    // where such a background keeps no copy in the folder.
    std::pair<QString, QString> backgroundPathsWithName(const QString& name) const;
    QString audioPath() const;

    // --- Properties ---

    QString curProjectName() const;
    int frameLayCount() const;
    float animationSpeed() const;
    void setAnimationSpeed(float speed);
    QList<PageInfo> imagesArray() const;
    QList<PageInfo> temporarysArray() const;
    QMap<QString, LayInfo> laysDictionary() const;
    // The setters take the records as given and then repair them as reading does: bad names replaced,
    // groups reconciled, missing lay records rebuilt, marks recomputed, never an empty page list.
    void setImagesArray(const QList<PageInfo>& pages);
    void setTemporarysArray(const QList<PageInfo>& pages);
    void setLaysDictionary(const QMap<QString, LayInfo>& lays);
    std::optional<QString> audioName() const;
    void setAudioName(const std::optional<QString>& name);
    std::optional<QString> description() const;
    // Kept to ProjectPlistBounds::kLongestDescription characters; a change is written on the store worker at
    // once, as the pages' changes are.
    void setDescription(const std::optional<QString>& text);
    std::optional<QString> curBackgroundName() const;
    std::optional<QColor> curBackgroundColor() const;
    int backgroundType() const;
    qint64 dataVersion() const;
    void setDataVersion(qint64 version);
    qint64 dataType() const;
    void setDataType(qint64 type);
    bool backgroundEnabled() const;
    void setBackgroundEnabled(bool enabled);

    // Takes a library background (no file is copied, nothing saved): clears the colour and sets the type
    // from the name's prefix. False, with nothing changed, for a name that cannot be a file name.
    bool setCurBackgroundName(const std::optional<QString>& name);
    // Takes a plain colour (type 7, "BCBackgroundColor.png" written) or none (type 0); clears the name.
    // False when the colour file could not be written.
    bool setCurBackgroundColor(const std::optional<QColor>& color);
    // "SS" 1, "US" 2, "SD" 3, "UD" 4, "SC" 5, "UC" 6, anything else 0.
    static int backgroundTypeWithBackgroundName(const QString& name);
    // The background as one reading, to be put back as it was when taking another one fails half-way.
    struct BackgroundChoice {
        std::optional<QString> name;
        std::optional<QColor> color;
        int type = 0;
    };
    BackgroundChoice backgroundChoice() const;
    // Puts back a choice read before; no file is written, nothing saved.
    void restoreBackgroundChoice(const BackgroundChoice& choice);

    // --- Lookups (every page number is checked; out of range answers empty) ---

    qint64 imageCount() const;
    qint64 temporaryCount() const;
    std::optional<PageInfo> pageInfoWithPage(qint64 page) const;
    std::optional<PageInfo> pageInfoWithTempPage(qint64 page) const;
    std::optional<PageInfo> pageInfoWithPage(qint64 page, bool mark) const;
    std::optional<QStringList> laysAtPage(qint64 page, bool mark) const;
    std::optional<LayInfo> layInfoWithLayName(const QString& name) const;
    bool checkLayUsed(const QString& name) const;

    // --- Page operations (each saves) ---

    bool createImageAtPage(qint64 page);
    bool insertImageWithLays(const QStringList& lays, const QString& icon, qint64 page);
    // With `imagesLeft`, a copy whose snapshot and icon cannot be taken over from the page gets none yet and
    // *imagesLeft is set: the caller has them drawn (redrawPageImages) off its own thread.
    bool copyImageAtPage(qint64 page, bool* imagesLeft = nullptr);
    bool deleteImageAtPage(qint64 page, bool mark);
    bool moveImageToTemporaryWithPage(qint64 page);
    bool moveTemporaryAtpage(qint64 temporaryPage, qint64 imagePage);
    bool moveImageFrom(qint64 from, qint64 to);

    // --- Array forms (each saves once) ---

    static QList<qint64> decArrayWithArray(const QList<qint64>& pages);
    static QList<qint64> incArrayWithArray(const QList<qint64>& pages);
    static QList<qint64>& arrayWithArray(QList<qint64>& pages, qint64 page);
    // Empty, with nothing moved, when the set-aside list would pass kMaxTemporaryPages.
    std::optional<QList<qint64>> moveImagesToTemporaryWithPages(const QList<qint64>& pages);
    QList<qint64> moveTemporaryAtpages(const QList<qint64>& temporaryPages, qint64 imagePage);
    QList<qint64> moveImagesFrom(const QList<qint64>& pages, qint64 target);
    void deleteImageAtPages(const QList<qint64>& pages, bool mark);
    QList<qint64> copyImageAtPages(const QList<qint64>& pages);

    // --- Lays and marks (none of them saves) ---

    // Records a lay at 1 .. frameLayCount under `name`, or under a free variant when the name is taken,
    // and answers the name it stored; empty when refused (position out of range, unsafe name).
    QString createLay(const QString& name, qint64 position);
    QString rightNameWithName(const QString& name) const;
    void addMark(qint64 page, const QString& lay);
    // Removes the mark; a lay left without marks that no set-aside page names is deleted. Answers false.
    bool removeMark(qint64 page, const QString& lay);
    // Forgets the lay; its PNG is deleted once "Project.plist" no longer names it (after the next save).
    void deleteLay(const QString& name);
    bool replaceLay(const QString& oldLay, const std::optional<QString>& newLay, qint64 page);
    // Fresh names for every lay and icon and marks raised by `pageStart`, for appending this project's
    // pages after `pageStart` pages of another one. The files are linked under the new names at once; the
    // old names go after the next save.
    void renameAllWithPageStart(qint64 pageStart);

    // --- Key frames and repeat counts (none of them saves) ---

    void setKeyFrame(bool keyFrame, qint64 page);
    bool keyFrameWithPage(qint64 page, bool mark);
    bool keyFrameWithPage(qint64 page);
    qint64 keyFramePageWithPage(qint64 page, bool mark) const;
    qint64 keyFramePageWithPage(qint64 page) const;
    qint64 keyFrameDupCountWithPage(qint64 page, bool mark);
    qint64 keyFrameDupCountWithPage(qint64 page);
    void setKeyFrameDupCount(qint64 count, qint64 page);

    // --- Visibility (none of them saves) ---

    bool setLay(const QString& name, bool open);
    bool isOpenWithLayName(const QString& name) const;
    bool setPage(qint64 page, qint64 layPosition, bool open);
    bool isOpenWithPage(qint64 page, qint64 layPosition) const;
    void setBackgroundOpen(bool open);
    bool isOpenOfBackground() const;

    // --- Page images and picture import ---

    // Renders the lays' 800 x 600 snapshot and its icon under a fresh icon name, then inserts the page.
    bool createImageWithLays(const QStringList& lays, qint64 page);
    // Redraws a page-list page's snapshot (1280 x 960) from its visible lays, and its icon, when the
    // visibility differs from the one recorded at the last refresh.
    void updateThumImageWithPage(qint64 page);
    bool needUpdateWithPageInfo(const std::optional<PageInfo>& page) const;
    // As setPage, without the refresh of the page's images: the caller has them redrawn
    // (redrawPageImages), off its own thread.
    bool setLayOpenAtPage(qint64 page, qint64 layPosition, bool open);
    // A page-list page's snapshot and icon no longer show its lays: the visibility changed since they were
    // drawn, or, while a lay of the page is drawn, one of them is missing (a copy whose images are still to
    // be drawn) or older than a lay (a change a crash cut short between its renames, DerivedFiles).
    bool pageImagesStale(qint64 page) const;
    // Draws a page-list page's snapshot and icon from its visible lays: 1280 x 960 when the visibility
    // changed since the last drawing (the mask is then recorded), else 800 x 600. `onlyWhenStale` skips a
    // page whose images still show its lays. The images are written under a fresh icon name, which then
    // replaces the old one on every page that shares it; the old files go after the next save. So
    // "Project.plist" always names either the old images or the new ones, whole, whenever the process
    // ends. True when it drew; saves then.
    bool redrawPageImages(qint64 page, bool onlyWhenStale);
    // redrawPageImages(page, true) for every page of the page list: what a crash left stale is drawn anew.
    // A page whose images were behind its lays is announced as edited (kProjectDataModelDidChangeNotification);
    // a visibility switch is announced by whoever made it. `stop`, asked before each page, ends the redraw
    // there (the project is no longer shown, the program quits): what is left stays stale, and is drawn by the
    // next redraw.
    void redrawStalePageImages(const std::function<bool()>& stop = {});
    // One picture as a new page, in the lay of `layPosition`. The file is read and checked whole first
    // (ImageData::pictureWithContentsOfFile); one that is not a whole picture makes no page and answers
    // false, with the reason in *why.
    bool createImageAtPage(qint64 page, const QString& imagePath, qint64 layPosition, QString* why = nullptr);
    // The pictures that read whole as new pages after `page`, in order, posting kLoadFrameNotification after
    // each file; each file refused is added to *skipped as its name and the reason. Before each picture `stop`
    // (when given) is asked whether to end there, the pages made so far staying.
    bool createImageBeginPage(qint64 page, const QStringList& imagePaths, qint64 layPosition,
                              QStringList* skipped = nullptr, const std::function<bool()>& stop = {});

    // --- Set-aside pages put back by undo (ProjectDataModelUndo.cpp) ---

    // As moveImageToTemporaryWithPage, but the page lands at set-aside `mark` (clamped to 1 .. count + 1)
    // instead of at the end. Saves.
    bool moveImageToTemporaryWithPage(qint64 page, qint64 mark);
    // Puts page records back into the set-aside list at `mark` (clamped to 1 .. count + 1) and records, without
    // marks, every lay they name that has no record, so the pages can again be shown, hidden, moved into the
    // page list and merged. False, with nothing changed, for an empty list or a name that cannot be a file
    // name. Saves.
    bool insertTemporaryPages(const QList<PageInfo>& pages, qint64 mark);

    // --- Project file (ProjectDataModelFile.cpp) ---
    //
    // A ZIP of the working folder: every file whose extension is one of jpg, png, plist, m4r, caf, wav, aif
    // (any case), deflated and encrypted under the project-file password setting.

    enum class ProjectFileFormat { Unknown = 0, PT = 1, PDF = 2, PT2 = 3 };

    // Hears the page the editor opens a project at (its last, see openingPageFilesWithPlist) as soon as
    // that page's pictures are unpacked, drawn as the editor shows it (drawing size), while the rest of the
    // file is still being unpacked; on the unpacking thread. An archive whose later entries fail still
    // fails as a whole.
    using OpeningPageRead = std::function<void(const QImage& page)>;

    // A model for the project named after the file (its complete base name), its folder updated from the
    // file. Null, with the reason in *error and no folder changed, when the name cannot be a folder name
    // or the file is not a readable project file (damaged, wrong password, no readable "Project.plist").
    static std::shared_ptr<ProjectDataModel> initWithPTFilePath(const QString& path, QString* error = nullptr);
    // The same under a name of the caller's choice (one that no listed project and no folder has).
    // `progress` hears how much of the file is unpacked (0 to 1), on the calling thread; `stop`, asked
    // before each file is unpacked, ends the reading as a failure (nothing is left of it).
    static std::shared_ptr<ProjectDataModel> initWithPTFilePath(const QString& path, const QString& name,
                                                                QString* error = nullptr,
                                                                const std::function<void(double)>& progress = {},
                                                                const OpeningPageRead& openingPageRead = {},
                                                                const std::function<bool()>& stop = {});
    // Unpacks the project file over the working folder: files of the same names are replaced, others
    // stay. False, with nothing changed, unless every entry came out whole and "Project.plist" reads.
    bool unzipFile(const QString& path, QString* error = nullptr, const std::function<void(double)>& progress = {},
                   const OpeningPageRead& openingPageRead = {}, const std::function<bool()>& stop = {});
    // The files (names in the project folder) that show the page the editor opens a project at, its last,
    // for a project's property list, bottom first: the background when it is shown, then those of the
    // page's lays that are shown, of the ones it draws (PageLays::drawn), as the editor does.
    static QStringList openingPageFilesWithPlist(const QVariantMap& plist);
    // The pictures that exist among `paths`, each stretched over the drawing, bottom first; a file named
    // twice is decoded once.
    static QImage drawingWithFiles(const QStringList& paths);
    // Writes the project file at `path`, replacing an earlier one only once the new one is whole. False,
    // with any earlier file untouched, when a file could not be added or "Project.plist" is missing.
    // `progress` hears how much of the file is written (0 to 1), on the calling thread. The newest
    // "Project.plist" is written first; when that fails (the working folder's disk is full) the save fails,
    // unless `listNotStored` is given: the file is then written from what is stored, the list last written
    // included, and *listNotStored is set.
    bool saveToFile(const QString& path, QString* error = nullptr, const std::function<void(double)>& progress = {},
                    bool* listNotStored = nullptr);
    // saveToFile, then deletes the working folder; false when either fails.
    bool saveToFileWithRemove(const QString& path, QString* error = nullptr);
    // The format of a path by its extension, in any case; Unknown for a string without one.
    static ProjectFileFormat formatWithString(const QString& string);
    // "pt", "pdf", "pt2"; empty for Unknown.
    static std::optional<QString> extentionWithFormat(ProjectFileFormat format);

private:
    class EditScope;
    class WriteTurn;
    using Lock = std::lock_guard<GatedMutex>;

    // What "Project.plist" holds, copied in a moment under the lock.
    struct PlistState {
        int frameLayCount = 2;
        float animationSpeed = 1.0f;
        QList<PageInfo> imagesArray;
        // The identity of each page of imagesArray, in its order. A lay's marks in laysDictionary hold the
        // identities of its pages, not their numbers, so that a page that comes, goes or moves changes no
        // other page's marks; the numbers, raised by markShift, are put in where the marks are written or
        // looked up.
        QList<qint64> pageIds;
        qint64 markShift = 0;
        QList<PageInfo> temporarysArray;
        LayTable laysDictionary;
        std::optional<QString> audioName;
        std::optional<QString> curBackgroundName;
        std::optional<QColor> curBackgroundColor;
        int backgroundType = 0;
        std::optional<QString> description;
        qint64 dataVersion = 200;
        qint64 dataType = currectDeviceType();
        bool backgroundEnabled = true;
        QVariantMap extraKeys;
    };

    QList<PageInfo>& listLocked(bool mark);
    const QList<PageInfo>& listLocked(bool mark) const;
    PageInfo* pageLocked(qint64 page, bool mark);
    const PageInfo* pageLocked(qint64 page, bool mark) const;
    // A page-list page's snapshot or icon is missing or older than one of its lays (DerivedFiles); `folder` is
    // the project's working folder.
    bool pageImagesBehindLays(qint64 page, const QString& folder) const;
    QString fileInFolderLocked(const QString& name) const;
    // The cleaning of readListed.
    void removePicturesNoPageNames();
    QString freshLayNameLocked() const;
    QString freshIconNameLocked() const;
    bool isNamedLocked(const QString& fileName) const;
    void noteNameLocked(const QString& name);
    void notePageNamesLocked(const PageInfo& page);
    static bool isNamedIn(const QString& fileName, const QList<PageInfo>& pages, const QList<PageInfo>& temporary,
                          const LayTable& lays);
    void linkFileLocked(const QString& fromName, const QString& toName);
    // A second name for the file, or a copy where the file system has no links; false when the source is
    // missing or neither could be made.
    static bool linkFile(const QString& from, const QString& to);
    bool imagesShowEveryLayLocked(const PageInfo& page) const;
    void removeFileLaterLocked(const QString& fileName);
    void removeFileLaterForIconLocked(const QString& iconName);
    void removeUnusedFilesLocked(quint64 queuedUpTo, const PlistState& written);
    // Keeps a copy of the damaged list before anything replaces it; when none can be made, the list is never
    // written over.
    QString keepDamagedPlist(const QString& path);
    // Lay pictures of the folder that no page names become pages (LayRecovery), after the pages or in their
    // place, with snapshots and icons drawn; `records` are the lays' records as the damaged list held them.
    // Answers how many pages were made.
    qint64 adoptLayPictures(const QMap<QString, LayInfo>& records, bool replacePages);
    void requestSaveLocked();
    void resetLocked();
    void setNameLocked(const QString& name);
    void buildNewProjectLocked();
    // What a repair changed of a list read or handed in: how many pages named more lays than a page has, which
    // it cut to their first ones, and the lay and icon names it replaced (ProjectFileNames).
    struct Repairs {
        qint64 pagesCut = 0;
        QStringList namesReplaced = {};
    };
    // What repairLocked answers.
    Repairs applyPlistLocked(const QVariantMap& plist);
    PlistState plistStateLocked() const;
    // The state holds nothing that the list on disk lacks: what was read from it or last written to it.
    bool isStateStoredLocked(const ProjectsFolder* projects = nullptr) const;
    static bool sameState(const PlistState& a, const PlistState& b);
    // Writes the project list at `path` in its XML form, atomically: false, with the earlier file whole, when
    // it could not be written or a value has no such form.
    static bool writePlist(const QString& path, const PlistState& state);
    bool writeInTurn();
    bool writeWantedInTurn();
    // writeInTurn, unless the list on disk holds the state already.
    bool writeChangeInTurn(const ProjectsFolder* projects = nullptr);
    void writeWantedSave();
    void handBackWantedSave();
    Repairs repairLocked();
    // Answers the names it replaced.
    QStringList replaceUnusableNamesLocked();
    void recomputeMarksLocked();
    QStringList newLaysLocked();
    PageInfo newEmptyPageLocked();
    qint64 pageIdLocked(qint64 page) const;
    void addMarkLocked(qint64 pageId, const QString& lay);
    void removeMarkLocked(qint64 pageId, const QString& lay);
    // The lays' records with the numbers of the pages their marks name.
    static QMap<QString, LayInfo> laysWithMarkNumbers(const PlistState& state);
    static LayInfo withMarkNumbers(LayInfo lay, const QHash<qint64, qint64>& numbers, qint64 shift);
    static QHash<qint64, qint64> pageNumbers(const QList<qint64>& pageIds);
    // Puts the pages into the page list at `page` with their marks, recording lays that have no record.
    void insertPagesLocked(qint64 page, const QList<PageInfo>& pages);
    // Takes `count` pages out of the page list from `page` with their marks; a lay left without marks that
    // no set-aside page names is deleted.
    void removePagesLocked(qint64 page, qsizetype count);
    void ensureNonEmptyLocked();
    bool writeBackgroundColorFileLocked();
    bool writePageImages(const QImage& snapshot, const QString& iconName);
    // The 800 x 600 snapshot of the lays and its icon, as a new page gets them.
    bool drawPageImages(const QStringList& layPaths, const QString& iconName);

    // Closed while a model listed at start waits for its reading (initWithProjectNameToRead).
    mutable GatedMutex m_mutex;
    std::mutex m_writeMutex;  // the write turn (WriteTurn)
    int m_editDepth = 0;
    qint64 m_lastPageId = 0;  // page identities are issued above it
    bool m_savePending = false;
    bool m_saveWanted = false;     // the newest state waits for a background write
    bool m_saveJobQueued = false;  // the store worker has a job for it
    // The last write failed: the list on disk is older than the state it was to hold.
    bool m_lastWriteFailed = false;
    // No copy of a damaged "Project.plist" could be kept, or the folder is going: never write there.
    bool m_saveBlocked = false;
    std::optional<Recovery> m_recovery;
    // Files that go after the next write, each with the number of its turn in the queue: a write removes only
    // those queued before its state was taken.
    QHash<QString, quint64> m_filesToRemove;
    quint64 m_removalsQueued = 0;

    // Written under both locks, read under either: the name is known before the model is read.
    mutable std::mutex m_nameMutex;
    QString m_curProjectName;
    // No page and no lay record holds a name above this one. A fresh name is issued above every name issued
    // before it, so one above this needs no search through the pages.
    QString m_greatestName;
    // What "Project.plist" holds; the store's worker writes a copy of it.
    PlistState m_plist;
    // What the list on disk holds, as far as this model read or wrote it (the copy shares its containers);
    // none until it read or wrote one.
    std::optional<PlistState> m_storedPlist;
};

// Holds the model's lock for one change. Changes nest (a page operation calls others); the write of
// "Project.plist" that any of them asked for is handed to the worker once, when the outermost change ends,
// after the lock is released, so neither readers nor the change wait for the disk.
class ProjectDataModel::EditScope {
public:
    explicit EditScope(ProjectDataModel& model) : m_model(model), m_lock(model.m_mutex) { ++m_model.m_editDepth; }
    ~EditScope()
    {
        const bool save = --m_model.m_editDepth == 0 && std::exchange(m_model.m_savePending, false);
        m_lock.unlock();
        if (save)
            m_model.saveDataInBackground();
    }
    EditScope(const EditScope&) = delete;
    EditScope& operator=(const EditScope&) = delete;

private:
    ProjectDataModel& m_model;
    std::unique_lock<GatedMutex> m_lock;
};

// The turn to write "Project.plist" or to read the whole working folder: whole saves never overlap, so the
// state taken first is written first, and a project file never holds a half-replaced folder. A background
// write finding the turn taken leaves it to the holder, who hands it back to the worker when the turn ends.
class ProjectDataModel::WriteTurn {
public:
    explicit WriteTurn(ProjectDataModel& model) : m_model(model), m_lock(model.m_writeMutex) {}
    WriteTurn(ProjectDataModel& model, std::try_to_lock_t) : m_model(model), m_lock(model.m_writeMutex, std::try_to_lock) {}
    ~WriteTurn()
    {
        if (!m_lock.owns_lock())
            return;
        m_lock.unlock();
        m_model.handBackWantedSave();
    }
    WriteTurn(const WriteTurn&) = delete;
    WriteTurn& operator=(const WriteTurn&) = delete;

    bool taken() const { return m_lock.owns_lock(); }

private:
    ProjectDataModel& m_model;
    std::unique_lock<std::mutex> m_lock;
};
