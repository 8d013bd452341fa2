#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Files made from pictures: a page's snapshot and icon from its layers, a background's icon from its picture.
// A change writes its pictures first and renames them into place first, so what is made from them is never
// older than they are, unless the change was cut short between two of its renames (a kill, a lost power): then
// a made file is missing, or older than a picture it is made from, and no longer shows it. Such a file is made
// again from the pictures, which are whole whenever they are in place.
class DerivedFiles {
public:
    DerivedFiles() = delete;

    // A file's modification time in nanoseconds; empty when no regular file is there.
    using Time = std::optional<qint64>;

    // Whether the made files no longer show the pictures: with a picture there, one of them is missing or
    // older than the newest picture. Without any picture there is nothing to show, and nothing is stale.
    static bool stale(const QList<Time>& pictures, const QList<Time>& made);
    // The same for the files at these paths; an empty path is a file that is not there.
    static bool stale(const QStringList& pictures, const QStringList& made);
    static Time modified(const QString& path);

    // For a change that swaps another version of a picture and its made files into place one rename at a time
    // (undo, redo): whether the picture goes first. A newer picture goes before its made files, an older one
    // (or none) after them, so that the swap cut short at any rename leaves the made files in place missing or
    // older than the picture in place.
    static bool pictureFirst(Time incoming, Time inPlace);
};
