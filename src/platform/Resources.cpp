#include "platform/Resources.h"

#include "platform/AppPaths.h"
#include "platform/SafePath.h"

#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QHash>
#include <QImageReader>
#include <QMutex>
#include <QPromise>
#include <QThreadPool>

#include <algorithm>
#include <memory>

#include <sys/stat.h>

namespace {

// Decoded pictures by full path (the bundle may move in tests, so the name alone is not a key). Only
// pictures that decoded are kept, so a file put in place later is still found.
struct ImageCache {
    QMutex mutex;
    QHash<QString, QFuture<QImage>> images;
    // A pool of its own: a caller on a worker of the global pool that waits for a picture can never hold
    // up the decoding it waits for.
    QThreadPool decoders;
};

ImageCache& imageCache()
{
    static ImageCache cache;
    return cache;
}

QImage decode(const QString& file)
{
    if (file.isEmpty())
        return {};
    // Read as the name's format says: a reader left to guess loads every image plugin Qt has, with the
    // libraries under them, before the window can show. A picture whose name says another format is still
    // read by guessing.
    QImageReader reader(file, QFileInfo(file).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    return image.isNull() ? QImage(file) : image;
}

void keep(const QString& file, const QImage& image)
{
    if (image.isNull())
        return;
    ImageCache& cache = imageCache();
    const QMutexLocker lock(&cache.mutex);
    cache.images.insert(file, QtFuture::makeReadyFuture(image));
}

}  // namespace

QString Resources::path(const QString& name)
{
    // Names may reach into subfolders ("Shapes/star.png") but every part must be a plain name, and links
    // may not lead out of the bundle.
    const QStringList parts = name.split(QLatin1Char('/'));
    if (!std::all_of(parts.cbegin(), parts.cend(), SafePath::isSafeComponent))
        return {};
    const QString root = AppPaths::resourcesDir();
    if (root.isEmpty())
        return {};
    QString full = root;
    bool linked = false;
    // Plain names below the root cannot leave it unless one of them is a link, so only a name that passes
    // a link is resolved: the windows ask for a picture a thousand times as they are built, and resolving
    // walks every folder of the path each time.
    for (const QString& part : parts) {
        full += QLatin1Char('/') + part;
        struct stat entry {};
        if (::lstat(QFile::encodeName(full).constData(), &entry) != 0)
            return {};
        linked = linked || S_ISLNK(entry.st_mode);
    }
    if (linked && (!QFileInfo::exists(full) || !SafePath::isInside(root, full)))
        return {};
    return full;
}

QByteArray Resources::data(const QString& name)
{
    const QString file = path(name);
    if (file.isEmpty())
        return {};
    QFile resource(file);
    return resource.open(QIODevice::ReadOnly) ? resource.readAll() : QByteArray();
}

QImage Resources::image(const QString& name)
{
    const QString file = path(name);
    if (file.isEmpty())
        return {};
    QFuture<QImage> known;
    {
        ImageCache& cache = imageCache();
        const QMutexLocker lock(&cache.mutex);
        known = cache.images.value(file);
    }
    if (known.isValid()) {
        const QImage image = known.result();
        if (!image.isNull())
            return image;
    }
    const QImage image = decode(file);
    keep(file, image);
    return image;
}

void Resources::prefetchImages(const QStringList& names)
{
    ImageCache& cache = imageCache();
    for (const QString& name : names) {
        const QString file = path(name);
        if (file.isEmpty())
            continue;
        auto promise = std::make_shared<QPromise<QImage>>();
        {
            const QMutexLocker lock(&cache.mutex);
            if (cache.images.contains(file))
                continue;
            cache.images.insert(file, promise->future());
        }
        promise->start();
        cache.decoders.start([promise, file] {
            promise->addResult(decode(file));
            promise->finish();
        });
    }
}
