#pragma once

#include <QString>

#include <functional>

// For tests that end the process between two renames of one change: the writers that rename a change's files
// into place one after another (a store, the undo or redo of a drawing) call renamed() after each of them, and
// the changes of projects after each of their steps on disk (a rename, a removal, a list written); the redraw of
// a page's stale images calls it once they are in place, before the page names them, and an import of pictures
// with the project's list once each page it made is in place. Set only while no such writer runs.
class RenameHook {
public:
    RenameHook() = delete;

    using Hook = std::function<void(const QString& path)>;
    // Empty for none.
    static void set(Hook hook);
    // Runs the hook, when one is set, with the path a file was just renamed to (or removed from, or written).
    static void renamed(const QString& path);
};
