#pragma once

#include <QString>
#include <QStringList>

// Whether a project's folder in Projects is one the program may read and change as the project it holds. A
// folder that is a symbolic link (a user who keeps projects on another disk) is not: the program keeps its
// projects inside its own data folder, reads and writes them through checks that refuse to leave it, and so
// would take such a project for an empty one, or, followed, would write outside the data folder. Such a
// folder is neither opened nor changed: the start leaves it unlisted and says so once, and a change of
// projects that meets one answers no with a sentence that names it. Nothing is done to it or where it points.
namespace ProjectFolderCheck {

enum class State {
    Usable,      // a folder of the library's own (or none yet: a new project makes it)
    Linked,      // a symbolic link, wherever it points
    NotAFolder,  // a file, or anything else that is no folder, in its place
};

enum class Change { Rename, Duplicate, Delete, Combine };

// The state of the folder at `path`.
State stateOf(const QString& path);
// Whether the real folder at `path` holds a project: a "Project.plist" that reads as a list, or lay pictures
// from which its pages are rebuilt.
bool holdsProject(const QString& path);

// The sentence that says why `change` of the project `name`, whose folder is at `path`, is refused; empty when
// the folder is usable.
QString refusal(const QString& name, const QString& path, Change change);
// The sentence a start tells of a folder of Projects that is a link, which it leaves unlisted.
QString notOpened(const QString& name, const QString& path);
// The sentence a duplicate of the project `name` tells of what its folder holds and the copy does not: the
// FIFOs, sockets and devices `entries` (paths below the folder, each once), the first kNamedLimit of them by
// name and the rest by their number.
inline constexpr qsizetype kNamedLimit = 10;
QString notCopied(const QString& name, const QStringList& entries);
// The sentence a start tells of a listed project whose place in Projects holds no folder but something else (a
// file of the user's): the name leaves the list, and what is there stays as it is.
QString leftTheList(const QString& name, const QString& path);

}  // namespace ProjectFolderCheck
