#pragma once

#include "model/LibraryInstaller.h"
#include "model/StampInfo.h"
#include "model/StampPackLibrary.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <optional>

class LibraryOwner;

// The stamp sets the clip tool offers. A set named T is the folder T of the stamp root, holding
// "StampInfo.plist", a poster picture, a thumbnails folder and an images folder, all named by the record.
// The application-wide model owns one library and keeps its name list in the user defaults ("StampNames");
// the built-in set "Shapes" is installed from the bundle when it is not listed.
//
// Paths answer an empty string for "no path". Set names, record components and picture names pass SafePath
// before they become paths, wherever they came from. Reading a path never changes the disk; only
// stampPathWithStampName() and the restores make folders.
//
// Threads: the list and the records change on the main thread only; lookups may run on any thread and read
// copies taken under the library's lock.
class StampLibrary : public StampPackLibrary {
public:
    static const QString kShapesName;     // "Shapes"
    static const QString kInfoFileName;   // "StampInfo.plist"

    // Library/Caches/UserData/Stamps.
    static QString defaultStampRoot();

    explicit StampLibrary(LibraryOwner& owner);
    StampLibrary(LibraryOwner& owner, QString stampRoot);
    StampLibrary(const StampLibrary&) = delete;
    StampLibrary& operator=(const StampLibrary&) = delete;

    QString stampRoot() const { return m_root; }

    // The ordered set names (`stamps`), saved by the owner under "StampNames". Names that cannot be folder
    // names are dropped with a warning.
    QStringList stamps() const;
    void setStamps(const QStringList& names);
    qint64 stampCount() const;

    // The set names as the folders on disk give them, for when the saved list is lost: every folder of the
    // stamp root holding a record, "Shapes" first, the rest by name.
    QStringList stampNamesOnDisk() const;
    // Reloads every record, then installs "Shapes" (once per library) when it is not listed.
    void loadStamps();
    // loadStamps in two halves, for an owner that installs on a worker: reloads every record and answers the
    // folder "Shapes" needs when it is to be installed (once per library); shapesInstalled() lists the set,
    // with its record, once that folder is in place, and has the owner save.
    std::optional<LibraryInstaller::Folder> loadStampsDeferringShapes();
    void shapesInstalled();
    // The loaded record, or else the one read now from the set's folder (and kept).
    std::optional<StampInfo> stampInfoWithStampName(const QString& name);
    void updateStampInfoWithName(const QString& name);

    QString stampInfoFilePathWithStampName(const QString& name) const;
    // The set's folder, made when missing; a plain file in its place is replaced by the folder.
    QString stampPathWithStampName(const QString& name);
    QString posterNameWithStampName(const QString& name);
    QString posterImagePathWithStampName(const QString& name);
    QString stampImagesPathComponentWithStampName(const QString& name);
    QString stampThumbnailsPathComponentWithStampName(const QString& name);
    QString stampImagesDirectoryWithStampName(const QString& name);
    QString stampThumbnailsDirectoryWithStampName(const QString& name);
    // The record's "StampImageNames" when present, else the JPEG and PNG files found under the thumbnails
    // folder (sub-folders included, as relative paths), sorted by name so the picker's order is stable.
    QStringList thumbnailNamesWithStampName(const QString& name);
    QString thumbnailPathWithStampName(const QString& name, quint64 index);
    QString imagePathWithStampName(const QString& name, quint64 index);
    bool posterImageExistWithStampName(const QString& name);
    bool thumbnailExistWithStampName(const QString& name);
    bool imagesExistWithStampName(const QString& name);

    // Move a downloaded poster file, thumbnails folder or images folder into the set, under the name the
    // record already gives or else the source's own name (recorded). The set's earlier item is replaced
    // only when the source exists and has been moved in; the record is written in any case. Nothing happens
    // for a set or item name that cannot be a file name.
    void restorePosterImage(const QString& source, const QString& name) override;
    void restoreThumbnails(const QString& source, const QString& name) override;
    void restoreImages(const QString& source, const QString& name) override;
    // Lists the set when it is not listed yet, re-reads its record, and has the owner save. Nothing happens
    // for a name that cannot be a folder name.
    void addStampToLocal(const QString& name) override;

private:
    enum class Item { Poster, Thumbnails, Images };

    QString stampFolder(const QString& name) const;
    QString recordedItemPath(const QString& name, Item item);
    void restore(Item item, const QString& source, const QString& name);
    std::optional<StampInfo> readRecord(const QString& name) const;
    static StampInfo shapesRecord();

    LibraryOwner& m_owner;
    const QString m_root;
    mutable QMutex m_mutex;
    QStringList m_names;
    QHash<QString, StampInfo> m_records;
    bool m_shapesInstallTried = false;
};
