#pragma once

#include "platform/PropertyList.h"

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

    // The same within what the file can hold. A file larger than bounds.maxBytes is moved aside unread (a copy
    // of it would cost what reading it does); one that passes another bound is copied aside as a damaged one.
    struct Reading {
        std::optional<QVariantMap> dictionary;
        QString keptAs;        // where the file was kept; empty when it read or could not be kept
        QString problem;       // why it was not read
        bool beyondBounds = false;
        qint64 textsCut = 0;   // texts longer than bounds.maxTextLength, read cut
    };
    static Reading readDictionary(const QString& path, const PropertyList::Bounds& bounds);

    static QString damagedCopyPath(const QString& path);
};
