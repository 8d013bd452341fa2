#pragma once

#include <QByteArray>
#include <QString>

// Whole-file writes that replace an earlier version only once the new one is complete on disk.
class AtomicFile {
public:
    AtomicFile() = delete;

    // Writes `data` to a temporary sibling and renames it over `path`; false (with the earlier file whole)
    // when any step fails.
    static bool write(const QString& path, const QByteArray& data);
};
