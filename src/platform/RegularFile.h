#pragma once

#include <QByteArray>
#include <QString>

#include <limits>
#include <optional>

struct stat;

// Every file the program reads or copies is opened here: one the user chose (a picture, a project file) and one
// of the program's own folders alike. The kernel's open of a FIFO waits until a writer comes, and the open of a
// device does what that device does on an open: what a path names is looked at first, and only a regular file
// is opened, without waiting, and checked again once open. The reasons are written for the person who chose
// the file.
class RegularFile {
public:
    RegularFile() = delete;

    // What a path names, looked at without following a link and without opening anything.
    enum class Kind {
        Missing,
        Folder,
        Regular,
        Link,
        Special,  // a FIFO, a socket or a device: never opened
    };
    static Kind kindOf(const QString& path);

    // Whether a link is followed to what it names (a file the user chose, wherever it lies) or refused (a file
    // of the program's own folders, where the program makes no link and reaches nothing through one).
    enum class Links { Followed, Refused };

    // A read-only descriptor of the regular file at `path` (close-on-exec), with its status; -1, with the
    // reason in *error, for anything else or a file that cannot be opened. The caller closes it.
    static int open(const QString& path, struct stat* status, QString* error = nullptr, Links links = Links::Followed);
    // The whole regular file, at most `maxBytes` of it; empty, with the reason, for anything else, a larger
    // file (*tooLarge set), or one that cannot be read to its end. kAnySize reads it whatever its size.
    static constexpr qint64 kAnySize = std::numeric_limits<qint64>::max() / 2;
    static std::optional<QByteArray> readAll(const QString& path, qint64 maxBytes, QString* error = nullptr,
                                             bool* tooLarge = nullptr, Links links = Links::Followed);
};
