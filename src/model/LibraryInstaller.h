#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Puts whole folders of built-in library files (the bundle's backgrounds, the "Shapes" stamp set) in place,
// each folder all or nothing, with one sync for all of them instead of one per file. Each folder is built as
// a hidden sibling of its destination; one sync then makes every byte of every folder durable, and only
// then is each renamed over its destination and the destinations' parents synced. A start cut short at any
// point leaves each destination either as it was or complete; the next install of that folder removes the
// hidden leftovers.
class LibraryInstaller {
public:
    struct File {
        // Inside the folder: a plain file name, or one sub-folder and a file name ("Shapes/shape_01.png").
        QString path;
        // Copied from this file when set (a missing file is skipped), else `data` is written.
        QString source;
        QByteArray data;
    };
    struct Folder {
        QString destination;
        QList<File> files;
    };

    LibraryInstaller() = delete;

    // Runs on any thread. Answers the destinations now in place; a folder that could not be built whole
    // leaves its destination as it was and is not answered. `failures`, when given, gets the error number each
    // folder not built met (0 when the system named none), by destination.
    static QStringList install(const QList<Folder>& folders, QHash<QString, int>* failures = nullptr);
};
