#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Every name that becomes a path goes through here, so nothing outside a root is ever read, written or
// deleted because of a name that came from a file, a record or the user.
class SafePath {
public:
    static constexpr int kMaxComponentLength = 255;

    // Non-empty, not "." or "..", no "/", "\\" or NUL, no leading ".", at most kMaxComponentLength bytes
    // in the file-name encoding.
    static bool isSafeComponent(const QString& name);
    // The names of a stored list that may become paths, in order; each one dropped is logged under `listName`.
    static QStringList safeComponents(const QStringList& names, const char* listName);
    // root/name when `name` is a safe component and the result (symbolic links resolved as far as the
    // path exists) stays inside `root`; empty otherwise.
    static std::optional<QString> childPath(const QString& root, const QString& name);
    // True when `path`, resolved the same way, lies strictly inside `root`.
    static bool isInside(const QString& root, const QString& path);
    // Deletes `path` recursively only when it lies strictly inside `root`. A symbolic link, at the top or
    // anywhere below, is removed as a link; its target is never entered. True when nothing is left.
    static bool removeRecursively(const QString& root, const QString& path);
    // Leaves `path` open to its owner alone. The mode is changed only when it differs: each change is a write
    // to the disk's journal, and a start asks for its private folders several times before the window shows.
    // True when it is owner-only.
    static bool makeOwnerOnly(const QString& path);
};
