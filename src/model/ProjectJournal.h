#pragma once

#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

class UserDefaults;

// The project operations that change more than one thing on disk (a folder and the project list, two
// folders, a project's pictures and its list of pages) record what they do here, and the record is written
// to the user defaults with the project list, in the same file, before the first step that a kill could cut
// in two. Until then every step works in a place that is not yet the project's: a hidden staging folder of
// Projects, or a staged file beside the one it will replace. The next start reads the record and, from what
// it finds on disk, finishes each change or undoes it, so the list and the folders agree again; what no
// record names is swept (LeftoverSweep).
//
// The record is written under a key of its own, which a program without it ignores: the project list, the
// project folders and "Project.plist" keep their forms.
class ProjectJournal {
public:
    enum class Kind {
        // A project put in place before it is listed: a new one, or one unpacked from its file (`from`). At
        // the start, one not listed is listed when it was unpacked whole, and removed otherwise.
        Add,
        // `from` renamed to `project`; the list names `project`. Finished at the start.
        Rename,
        // `project` copied into the staging folder `staging`; the copy is listed once it is moved in place.
        // Finished at the start.
        Duplicate,
        // `project` left the list; its folder goes by way of the staging folder `staging`. Finished.
        Delete,
        // The pages of `absorbed` given to `project`: their files are put in `project`'s folder under fresh
        // names before its list names them. Finished when `project`'s list holds `pages` pages, else undone
        // (what no list names goes from the folders).
        Combine,
        // The background `background` picked for `project`: its picture and icon were staged beside their
        // places (`files`, each a ScratchName whose subject is the place's name, or, recorded by an earlier
        // version, the place's name with kStagedSuffix). Finished when `project`'s list names `background`,
        // else undone.
        Background,
    };

    struct Entry {
        Kind kind = Kind::Add;
        QString project;
        QString from;
        QString staging;
        QStringList absorbed;
        QStringList files;
        QString background;
        qint64 pages = 0;

        static Entry adding(const QString& project, const QString& from = QString());
        static Entry renaming(const QString& project, const QString& from);
        static Entry duplicating(const QString& copy, const QString& staging);
        static Entry deleting(const QString& project, const QString& staging);
        static Entry combining(const QString& project, const QStringList& absorbed, qint64 pages);
        static Entry givingBackground(const QString& project, const QString& background, const QStringList& files);

        QVariantMap toPlist() const;
        // Null for a record that is not one of these (damaged, or of a newer program).
        static std::optional<Entry> fromPlist(const QVariant& value);
        bool operator==(const Entry&) const = default;
    };

    // The project list as the defaults hold it.
    struct List {
        QStringList names;
        QStringList paths;
        qint64 current = 0;
        // False when the defaults' list could not be read: it is rebuilt from the folders, and nothing is
        // undone for not being listed.
        bool known = true;
    };

    // What a start settled: a sentence for the user per change cut short, and the changes whose steps could
    // not be carried out now (the disk refused), to be kept and tried again at the next start.
    struct Settled {
        QStringList sentences;
        QList<Entry> pending;
    };

    // The defaults key of the record.
    static const QString kDefaultsKey;
    // The suffix earlier versions gave a file staged beside the file it will replace.
    static const QString kStagedSuffix;

    // --- The record of the changes under way (any thread) ---

    // Adds a change; answers its number for end().
    quint64 begin(const Entry& entry);
    void end(quint64 number);
    QList<Entry> entries() const;
    // Sets the defaults key to the changes under way, or removes it when there are none.
    void writeTo(UserDefaults& defaults) const;

    // --- The start ---

    // Settles the changes the defaults record, changes the defaults' project list as they are finished and
    // removes the record from them (in memory: the model writes them with its next save, and until then
    // settling again finds the same disk and does nothing more).
    static Settled settle(UserDefaults& defaults);
    // The same on a list given.
    static Settled settle(const QVariantList& recorded, List& list);

    // --- Steps of the changes ---

    // A new hidden folder name in Projects for `what` ("duplicate", "delete"), a ScratchName not yet made;
    // empty when none could be found.
    static QString newStagingName(const QString& what);
    // Projects/<name> for a project or staging name; empty for a name that cannot be a folder of Projects.
    static QString folderOf(const QString& name);
    // Whether a name of Projects is a staging folder of these changes: one made by newStagingName, or one of
    // the form earlier versions made (".delete-XXXXXX", EarlierStaging), which a record of theirs may name.
    static bool isStagingName(const QString& name);
    // The file of a project folder that a background's file staged as `file` replaces; empty when `file` is
    // no staged name.
    static QString placeOfStaged(const QString& file);
    // Renames a file or folder, replacing a file at `to`; tells the rename hook.
    static bool rename(const QString& from, const QString& to);
    // Removes a file of a project folder; tells the rename hook. True when it is gone.
    static bool remove(const QString& path);
    // Removes the lay pictures, icons and snapshots of a project's folder that its list on disk does not name:
    // the pages of a combining undone. Nothing goes where the list cannot be read whole (a start rebuilds such
    // a project from its pictures). True when all of them are gone; `removed` (when given) counts those removed.
    static bool removeUnnamedPictures(const QString& project, int* removed = nullptr);
    // Removes a folder of Projects file by file, each removal told to the rename hook, then its folders. True
    // when nothing of it is left.
    static bool removeFolder(const QString& path);

private:
    mutable QMutex m_mutex;
    quint64 m_last = 0;
    QMap<quint64, Entry> m_entries;
};
