#pragma once

#include "model/BackgroundInfo.h"
#include "model/LibraryInstaller.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <optional>

class LibraryOwner;

// The library of backgrounds a project can show behind its layers: static pictures, animated ones (one
// picture per frame, looping or stopping on the last frame) and pictures the user draws. Each background is
// a folder of its own holding "BackgroundInfo.plist" and its image and icon files; the folder's root follows
// from the name's first two letters (`BackgroundType`).
//
// The application-wide model owns one library and keeps its name list in the user defaults. Paths answer
// an empty string for "no path". Every name and file name that becomes a path passes SafePath, wherever it
// came from; a record's formats are filled in as text, never as printf formats.
//
// Threads: the list and the records change on the main thread only; the path and record lookups may run on
// any thread and read copies taken under the library's lock.
class BackgroundLibrary {
public:
    // BackgroundType, from the name's prefix.
    enum BackgroundType {
        kNone = 0,
        kSystemStatic = 1,     // "SS"
        kUserStatic = 2,       // "US"
        kSystemLooping = 3,    // "SD"
        kUserLooping = 4,      // "UD"
        kSystemStopping = 5,   // "SC"
        kUserStopping = 6,     // "UC"
    };
    static const QString kInfoFileName;            // "BackgroundInfo.plist"

    static int backgroundTypeWithBackgroundName(const QString& name);
    static bool backgroundInCaches(const QString& name);
    static bool canEdit(const QString& name);
    static bool canDuplicate(const QString& name);

    // The seven built-in backgrounds, in list order, with the records that describe their bundle files.
    static QList<BackgroundInfo> builtInBackgrounds();
    static QStringList builtInBackgroundNames();

    // Library/UserData/Background and Library/Caches/UserData/Background.
    static QString defaultUserBackgroundRoot();
    static QString defaultCachesBackgroundRoot();

    explicit BackgroundLibrary(LibraryOwner& owner);
    BackgroundLibrary(LibraryOwner& owner, QString userRoot, QString cachesRoot);
    BackgroundLibrary(const BackgroundLibrary&) = delete;
    BackgroundLibrary& operator=(const BackgroundLibrary&) = delete;

    QString userBackgroundRoot() const { return m_userRoot; }
    QString cachesBackgroundRoot() const { return m_cachesRoot; }

    // The ordered name list (`backgroundsNameArray`), saved by the owner in the user defaults. Names that
    // cannot be folder names are dropped with a warning.
    QStringList backgroundsNameArray() const;
    void setBackgroundsNameArray(const QStringList& names);

    QString backgroundDirectoryPathWithBGName(const QString& name) const;
    QString backgroundInfoFilePathWithBGName(const QString& name) const;
    // `fileName` in the background's folder; empty unless it is one plain file name.
    QString staticBackgroundFilePathWithBGName(const QString& name, const QString& fileName) const;

    // The name list as the folders on disk give it, for when the saved list is lost: the built-in
    // backgrounds in their order, then the other folders holding a record, those of the caches root and then
    // the user's own, each by name (a user background's name says when it was made).
    QStringList backgroundNamesOnDisk() const;
    void loadBackgrounds();
    void updateBackgroundWithName(const QString& name);
    // Lists a background whose folder and record are already in place; the list is not saved.
    bool addBackground(const QString& name);
    // Unpacks a background archive named "<background>.zip" into the background's folder and lists it.
    bool addBackgroundWithZipFile(const QString& archivePath, const QByteArray& password);

    std::optional<BackgroundInfo> backgroundInfoWithBGName(const QString& name) const;
    quint64 backgroundCountWithBGName(const QString& name) const;
    int backgroundTypeWithBGName(const QString& name) const;
    QString backgroundFormatWithBGName(const QString& name) const;
    QString backgroundThumFormatWithBGName(const QString& name) const;
    QStringList backgroundsWithType(int type) const;
    qint64 backgroundsCountWithType(int type) const;

    QString backgroundFullPathWithBackgroundName(const QString& name) const;
    QString backgroundIconFullPathWithBackgroundName(const QString& name) const;
    // Pages count from 1; empty for a page below 1.
    QString dynamicBackgroundFullPathWithBackgroundName(const QString& name, qint64 page) const;
    QString dynamicBackgroundIconFullPathWithBackgroundName(const QString& name, qint64 page) const;

    // A new empty user background ("US" + a unique name), listed last, entering background editing on it
    // when `edit` is set; empty when its folder or record could not be made.
    QString createEmptyBackground(bool edit);
    // A new user background holding the picture stretched to the canvas size; empty for a picture with no
    // pixels.
    QString createBackgroundWithImage(const QImage& picture, bool edit);
    // Only user static backgrounds, and never the one being edited.
    bool deleteBackgroundWithName(const QString& name);
    // An editable user copy of a static background; empty for any other, and when its picture and icon could
    // not both be copied (nothing of the copy is left then).
    QString duplicateBackgroundWithName(const QString& name);

    // A project's own copy of a background: for a static background the library's image and icon replace
    // the copy and icon at the given paths, each one that exists in the library; every other copy is removed.
    // Empty paths are skipped. A copy is replaced by a rename of a whole one, so a kill never leaves a project
    // without a whole background; false, with both copies as they were, when a copy could not be written (the
    // writer tells the user why). The owner calls it for `setBackground:toProjects:` and
    // `updateProjectsWithBGName:` with the project's `backgroundFullPath` and `backgroundIconFullPath`.
    bool replaceProjectCopies(const QString& name, const QString& imagePath, const QString& iconPath) const;
    // The same in two steps, for a change that records what it stages before the copies take their places
    // (ProjectJournal): each copy is written whole beside its place (a ScratchName of it), the picture first;
    // `removals` are the places that lose their copy. Null, with nothing staged, when a copy could not be
    // written (the writer tells the user why).
    struct StagedCopies {
        QList<std::pair<QString, QString>> staged;  // the staged file, its place
        QStringList removals;
    };
    std::optional<StagedCopies> stageProjectCopies(const QString& name, const QString& imagePath,
                                                   const QString& iconPath) const;

    // An icon that a change cut short between its two renames left missing or older than its picture
    // (DerivedFiles) is made from the picture again, as the change would have made it. True when one was
    // written; a picture that does not read leaves its icon as it is. Any thread.
    static bool remakeStaleIcon(const QString& picturePath, const QString& iconPath);
    // That for every user background listed; answers the names whose icons were made again. Any thread.
    QStringList remakeStaleIcons() const;

    // First-run installation: a folder in the caches root for each built-in background, holding every frame
    // and icon found in the bundle (a missing bundle file is skipped) and its record, which keeps the full
    // count. The owner installs them, lists the names and then loads the records. Runs on any thread: looking
    // up some three hundred bundle files is the installer's work, not the start's.
    QList<LibraryInstaller::Folder> builtInFolders() const;
    // The destinations of builtInFolders(), in its order, found without looking at the bundle.
    QStringList builtInDestinations() const;
    // Re-homes a user background of the old flat layout: makes its folder and record in the user root, lists
    // it, and moves "<name>.png" and "<name>Icon.png" from `oldFolder` into it. False for an unusable name.
    bool adoptOldUserBackground(const QString& name, const QString& oldFolder);

private:
    QString rootForName(const QString& name) const;
    std::optional<QString> builtInDestination(const QString& name) const;
    QString frameFilePath(const QString& name, const BackgroundInfo& info, bool icon, qint64 frame) const;
    QString pathForPage(const QString& name, qint64 page, bool icon) const;
    QString fullPath(const QString& name, bool icon) const;
    std::optional<BackgroundInfo> readRecord(const QString& name) const;
    bool writeRecord(const QString& name, const BackgroundInfo& info) const;
    void storeRecord(const QString& name, const BackgroundInfo& info, bool list);

    LibraryOwner& m_owner;
    const QString m_userRoot;
    const QString m_cachesRoot;
    mutable QMutex m_mutex;
    QStringList m_names;
    QHash<QString, BackgroundInfo> m_records;
};
