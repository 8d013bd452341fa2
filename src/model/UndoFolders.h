#pragma once

#include <QString>

// The two folders of the project history, "UndoDirectory" and "RedoDirectory" inside one root, and the file
// steps that carry images between them and a project. A file kept under the name N is N + ".png". A missing
// file stands for an empty image: keeping a missing file keeps nothing, and bringing back a missing file
// removes the file it would replace.
//
// No step ever leaves a project file half written or gone before its replacement is in place: files are
// kept by a second hard link (a copy where links are impossible) and brought back by a rename over the
// project file. Project files themselves are always replaced by renames, so a link never sees a later
// write.
class UndoFolders {
public:
    enum class Folder { Undo, Redo };

    explicit UndoFolders(QString root);

    QString root() const { return m_root; }
    // The path of `name` in a folder; empty for a name that cannot be a file name.
    QString path(Folder folder, const QString& name) const;
    // Empties the folder (the root with mode 0700). A folder that holds anything is renamed aside inside the
    // root and deleted on a worker: an earlier session's history can hold thousands of pictures, and the start
    // empties both folders before the window shows. Folders set aside by a session that ended before they were
    // gone are deleted along with it.
    bool reset(Folder folder);
    // Waits until every folder set aside so far is deleted.
    static void waitForSetAside();

    // Keeps the file at `source` as `target`, replacing what was there. True when `source` is missing
    // (nothing to keep) or is now kept; false, with `target` absent, when it could not be kept.
    static bool keep(const QString& source, const QString& target);
    // Puts `kept` in place of `target` in one step, or removes `target` when nothing was kept. True when
    // `target` holds what was kept (or is gone).
    static bool bringBack(const QString& kept, const QString& target);
    static void remove(const QString& path);

private:
    QString folderPath(Folder folder) const;

    QString m_root;
};
