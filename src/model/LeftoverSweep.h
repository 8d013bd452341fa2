#pragma once

#include <QFuture>
#include <QString>
#include <QStringList>

// What a run cut short left that no change under way needs, swept at the next start: the program's own
// temporary and staged files and folders, known by the marker of their names (ScratchName) and made by
// another run than this one: the siblings of atomic writes, files staged beside their places, the staging
// folders of project changes (ProjectJournal), the folders project files and libraries were unpacked or built
// in (SafeZipExtractor, LibraryInstaller). Nothing is judged by its age, so neither a coarse file clock nor a
// start that follows a kill within the same millisecond keeps a leftover for the start after next, and nothing
// this run writes is touched however soon after the start it was made.
//
// Only the folders the program writes such names in are looked in (the configuration folder, the library's
// own top, its temporary folder, Projects and each project's folder, and the library's own trees: Caches,
// UserData, CustomPhotoGallery), a link is never followed (a link of that name is removed as a link), and a
// file of the user's, whatever its name and wherever the user put it, stays. The forms earlier versions gave
// their staging folders carry no marker, and a user's folder may have such a name anywhere: one goes only in
// the folder where those versions made it (Projects, the background folders) and only while it holds no more
// than they put in it (EarlierStaging); the folders their temporary work left in the library's private
// temporary folder, which is the program's alone, go by their names. Their temporary siblings
// ("<file>.XXXXXX") have the shape of a user's "Settings.plist.backup" and are left alone.
//
// The start sweeps only once it holds the library's lock (one program at a time on a library).
class LeftoverSweep {
public:
    LeftoverSweep() = delete;

    // Off when the start could not make sure that it alone uses the library; on by default.
    static void setEnabled(bool enabled);
    static bool enabled();

    // Sweeps the library and the configuration folder on a thread of its own; `kept` are the names of the
    // staging folders and staged files that changes still under way need. An empty future when sweeping is
    // off.
    static QFuture<void> start(const QStringList& kept);
    // The same on the calling thread.
    static void sweep(const QStringList& kept);

    // Removes every name the program made in a folder and below it, of this run too: a copy made of a folder
    // takes none along.
    static void removeScratch(const QString& folder);
};
