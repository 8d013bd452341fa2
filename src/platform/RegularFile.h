#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

struct stat;

// A file named from outside the program (a picture the user chose, a project file) is opened here. The
// kernel's open of a FIFO waits until a writer comes, and a device may never answer: both are opened without
// waiting, and only a regular file is taken. The reasons are written for the person who chose the file.
class RegularFile {
public:
    RegularFile() = delete;

    // A read-only descriptor of the regular file at `path` (close-on-exec), with its status; -1, with the
    // reason in *error, for anything else or a file that cannot be opened. The caller closes it.
    static int open(const QString& path, struct stat* status, QString* error = nullptr);
    // The whole regular file, at most `maxBytes` of it; empty, with the reason, for anything else, a larger
    // file (*tooLarge set), or one that cannot be read to its end.
    static std::optional<QByteArray> readAll(const QString& path, qint64 maxBytes, QString* error = nullptr,
                                             bool* tooLarge = nullptr);
};
