#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Copies and moves of files and whole folders.
class FileTree {
public:
    FileTree() = delete;

    // Copies a file, or a folder with everything inside it, to `destination`, which must not exist yet; each
    // copy keeps its file's modification time and is on the disk (synced) when this returns. Only folders and
    // regular files are copied, each looked at without following a link: symbolic links met inside are skipped,
    // never followed, and a FIFO, a socket or a device is never opened (its open might never end): it stays
    // where it is, is not copied, and its path below `source` goes to `leftOut` (when given). False when
    // anything else could not be copied, and then `error` (when given) holds the error number of the first
    // failure (0 when the system named none); a file half copied is removed, and the copying stops at the first
    // failure.
    static bool copy(const QString& source, const QString& destination, int* error = nullptr,
                     QStringList* leftOut = nullptr);
    // Renames `source` to `destination` (which must not exist yet); where a rename is impossible (another
    // file system) copies it and then removes the source, but only when the source lies inside
    // `sourceRoot`, and only when the copy left nothing out (then the copy goes and the source stays whole).
    // False when the item is not at `destination` afterwards.
    static bool move(const QString& source, const QString& destination, const QString& sourceRoot);

    // For tests, which cannot make a rename fail for root: while set, a move whose source it answers true
    // for fails and changes nothing. Set and cleared only while no move runs.
    using MoveFault = std::function<bool(const QString& source)>;
    static void setMoveFault(MoveFault fault);
};
