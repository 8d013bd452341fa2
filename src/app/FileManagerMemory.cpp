/*
 * Answers questions about mounted volumes through QStorageInfo: which volumes are valid, ready and
 * writable, and how many total or free bytes the volume holding a path has. memoryOfDisk and
 * freeMemoryOfDisk both go through memorySizeOfPath. That method asks infoOfDirectory first, then
 * scales the byte count into decimal units.
 */
#include "app/FileManagerMemory.h"

#include <QFileInfo>

QStringList FileManagerMemory::allDisks()
{
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady() && !volume.isReadOnly())
            roots << volume.rootPath();
    }
    return roots;
}

std::optional<QStorageInfo> FileManagerMemory::infoOfDirectory(const QString& path)
{
    // QStorageInfo walks up to the nearest existing folder; a missing path has no attributes of its own.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return std::nullopt;
    QStorageInfo info(path);
    if (!info.isValid() || !info.isReady())
        return std::nullopt;
    return info;
}

double FileManagerMemory::memoryOfDisk(const QString& path, int n)
{
    return memorySizeOfPath(path, MemoryType::Total, n);
}

double FileManagerMemory::freeMemoryOfDisk(const QString& path, int n)
{
    return memorySizeOfPath(path, MemoryType::Free, n);
}

double FileManagerMemory::memorySizeOfPath(const QString& path, MemoryType type, int n)
{
    const std::optional<QStorageInfo> info = infoOfDirectory(path);
    if (!info || n < 0)
        return 0.0;
    double size = static_cast<double>(type == MemoryType::Total ? info->bytesTotal() : info->bytesFree());
    // n counts divisions by a thousand: with n = 2, 5,000,000,000 free bytes become 5000.0, the
    // decimal megabytes that OutputType's value 2 names.
    for (int i = 0; i < n; ++i)
        size /= 1000.0;
    return size;
}
