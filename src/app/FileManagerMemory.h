#pragma once

#include <QStorageInfo>
#include <QString>
#include <QStringList>

#include <optional>

// The mounted volumes a user can store on, and their size and free space.
class FileManagerMemory {
public:
    FileManagerMemory() = delete;

    enum class MemoryType { Total, Free };
    // The unit of an answer: bytes, or decimal kilobytes, megabytes or gigabytes.
    enum OutputType { Bytes = 0, Kilobytes = 1, Megabytes = 2, Gigabytes = 3 };

    // The root paths of the mounted volumes that are ready and writable.
    static QStringList allDisks();
    // The file system holding `path`; empty when there is none to ask (a path that does not exist).
    static std::optional<QStorageInfo> infoOfDirectory(const QString& path);
    // The size and the free space of the volume holding `path`, divided by 1000 n times; 0 when the volume
    // cannot be asked or n is negative.
    static double memoryOfDisk(const QString& path, int n);
    static double freeMemoryOfDisk(const QString& path, int n);
    static double memorySizeOfPath(const QString& path, MemoryType type, int n);
};
