#pragma once

#include <QString>

// The names of what the program writes or gathers before it is in place: the temporary sibling of a file
// being replaced, a file staged beside its place, a folder a project or a library is built, copied or taken
// apart in. Each is made here and nowhere else, and carries one marker that no file of the user's is named
// with by chance, and the run that made it:
//
//     .<subject>.peltra-tmp-<run>-<six letters or digits>
//
// so that a start can sweep what earlier runs left by its name alone, never a user's "Settings.plist.backup",
// and never what this run is still writing. The subject says what it stands for (the file it will replace,
// "delete", "Walk-unpack"); the leading dot hides it from a file manager and keeps it from ever being taken
// for a project's name.
class ScratchName {
public:
    ScratchName() = delete;

    // The marker between the subject and the run.
    static const QString kMarker;

    // This run's token: six letters or digits, drawn once per process.
    static QString run();
    // A new name for `subject` (cut where the name would pass 255 bytes), of this run or of `run` given.
    static QString make(const QString& subject);
    static QString make(const QString& subject, const QString& run);
    // The same with "XXXXXX" in place of the last six letters, for QTemporaryDir and QTemporaryFile, which fill
    // them in.
    static QString pattern(const QString& subject);
    // A new name beside the file at `path`, for a temporary sibling of it: the same folder, the file's name as
    // the subject.
    static QString sibling(const QString& path);

    // Whether `name` (a file name, no folder) is one made here, by any run.
    static bool isScratch(const QString& name);
    // Whether it is one made here by this run.
    static bool isOfThisRun(const QString& name);
    // The subject of a name made here; empty for any other name.
    static QString subjectOf(const QString& name);
};
