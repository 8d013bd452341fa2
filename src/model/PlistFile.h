#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// Reading a property-list file that the program rewrites as a whole (preferences, library indexes).
class PlistFile {
public:
    PlistFile() = delete;

    // The file's dictionary; empty when the file is missing or is not a readable dictionary. A file that
    // exists but cannot be read is first copied aside to "<name>.damaged" (CopyAside) with a warning, so that
    // the rewrite that follows never destroys the only copy of what the user had.
    static std::optional<QVariantMap> readDictionary(const QString& path);
    static QString damagedCopyPath(const QString& path);
};
