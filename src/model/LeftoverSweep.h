#pragma once

#include <QDateTime>
#include <QFuture>
#include <QString>
#include <QStringList>

// What a run cut short leaves that no list names, swept at the next start: the temporary siblings of
// atomic writes ("<file>.XXXXXX", where the file system gives no unnamed temporary files, and files staged
// beside the one they replace), the staging folders of project changes (ProjectJournal) that no change under
// way names, and the folders project files were being unpacked in (SafeZipExtractor). Only what is older than the start goes, so nothing this run is writing is touched, and
// only while this program alone uses the library.
class LeftoverSweep {
public:
    LeftoverSweep() = delete;

    // Off when another program may be using the same library (the start could not become the one that
    // listens); on by default.
    static void setEnabled(bool enabled);
    static bool enabled();

    // Sweeps the library and the configuration folder on a thread of its own; `staging` are the staging
    // folders still in use. An empty future when sweeping is off.
    static QFuture<void> start(const QStringList& staging, const QDateTime& before);
    // The same on the calling thread, over the roots given.
    static void sweep(const QStringList& roots, const QStringList& staging, const QDateTime& before);

    // "<name>.<ext>.XXXXXX" (six letters or digits), where .<ext> is a kind of file the program writes.
    static bool isTemporarySibling(const QString& fileName);
    // Removes every temporary sibling in a folder and below it, whatever its age: a copy made of a folder
    // takes none along.
    static void removeTemporarySiblings(const QString& folder);
};
