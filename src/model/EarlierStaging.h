#pragma once

#include <QSet>
#include <QString>

// The staging folders that earlier versions made before every such folder was named by ScratchName with its
// marker. A user's folder may have any of these names, so a name alone proves nothing: each form is the
// program's only in the folder those versions made it in and while it holds no more than they put in it. The
// start's sweep asks here in those folders only; everything else stays, whatever its name.
class EarlierStaging {
public:
    EarlierStaging() = delete;

    // ".<destination>-unpack-XXXXXX" beside a project file's or a background archive's destination (in
    // Projects, in the background folders): it held nothing but the folder "unpacked", and in that what the
    // archive held.
    static bool isUnpacking(const QString& path);

    // ".duplicate-XXXXXX" or ".delete-XXXXXX" in Projects, a project's folder being copied or deleted.
    static bool isProjectChangeName(const QString& name);
    // Such a folder holding nothing but a project's own files (its list, pictures, background and sound by the
    // names the program gives them), and no folder.
    static bool isProjectChange(const QString& path);

    // ".<destination>.install-XXXXXX" beside the destination of a built-in library's folder, built from
    // `files` (paths inside it): it held some of those files and the folders they lie in, nothing else.
    static bool isInstalling(const QString& path, const QString& destination, const QSet<QString>& files);
};
