#include "editor/LayImageCache.h"

#include "model/ImageData.h"

#include <QFile>

#include <sys/stat.h>

QImage LayImageCache::imageOfFile(const QString& path)
{
    const std::optional<FileIdentity> before = identityOf(path);
    if (!before) {
        m_entries.remove(path);
        return {};
    }
    const auto cached = m_entries.constFind(path);
    if (cached != m_entries.cend() && cached->identity == *before)
        return cached->image;
    QImage image = ImageData::pagePictureWithContentsOfFile(path);
    // Kept only when the file stayed the same while it was read: a picture of a file replaced meanwhile
    // would otherwise pass for the new one.
    if (!image.isNull() && identityOf(path) == before)
        m_entries.insert(path, {*before, image});
    else
        m_entries.remove(path);
    return image;
}

void LayImageCache::keepOnly(const QStringList& paths)
{
    m_entries.removeIf([&paths](const QHash<QString, Entry>::iterator entry) { return !paths.contains(entry.key()); });
}

std::optional<LayImageCache::FileIdentity> LayImageCache::identityOf(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino, status.st_size, status.st_ctim.tv_sec, status.st_ctim.tv_nsec};
}
