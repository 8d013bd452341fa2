#include "media/PlayImageLoader.h"

#include "model/ImageData.h"
#include "platform/WorkerPool.h"

#include <QMetaObject>

namespace {

// Painting premultiplied pixels needs no conversion on the main thread at every repaint. A page's picture
// larger than a page is not read (ImageData::pagePictureWithContentsOfFile).
QImage readImage(const QString& path, PlayImageLoader::Slot slot)
{
    QImage image = slot == PlayImageLoader::Page ? ImageData::pagePictureWithContentsOfFile(path)
                                                 : ImageData::imageWithContentsOfFile(path);
    if (!image.isNull() && image.hasAlphaChannel())
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    return image;
}

// The next page and its background frame, and the two before them still in use.
constexpr size_t kCacheSize = 4;
// A thread left without reads this long ends; a playback, even at 1 frame a second, asks for a page sooner.
constexpr std::chrono::seconds kIdleThread(5);

WorkerPool& readers()
{
    static WorkerPool pool(QStringLiteral("PlayImageLoader"), PlayImageLoader::kMaxThreads, kIdleThread);
    return pool;
}

} // namespace

PlayImageLoader::PlayImageLoader(QObject* context, Delivery deliver)
    : m_context(context)
    , m_deliver(std::move(deliver))
    , m_queue(readers())
{
}

PlayImageLoader::~PlayImageLoader()
{
    ++m_latest[Background];
    ++m_latest[Page];
    ++m_epoch;
}

quint64 PlayImageLoader::request(Slot slot, const QString& path)
{
    const quint64 generation = ++m_latest[slot];
    if (path.isEmpty()) {
        m_deliver(slot, generation, QImage());
        return generation;
    }
    if (const QImage image = cached(path); !image.isNull()) {
        m_deliver(slot, generation, image);
        return generation;
    }
    m_queue.async([this, slot, path, generation] {
        // A newer request for this slot makes this read pointless; skipping it keeps the worker from falling
        // behind when files are slower to read than pages change.
        if (m_latest[slot].load() != generation)
            return;
        QImage image = cached(path);
        if (image.isNull())
            image = readImage(path, slot);
        QObject* context = m_context.data();
        if (!context)
            return;
        QMetaObject::invokeMethod(
            context, [deliver = m_deliver, slot, generation, image] { deliver(slot, generation, image); },
            Qt::QueuedConnection);
    });
    return generation;
}

void PlayImageLoader::prefetch(const QString& path, Slot slot)
{
    if (path.isEmpty())
        return;
    m_queue.async([this, path, slot, epoch = m_epoch.load()] {
        if (epoch != m_epoch.load() || !cached(path).isNull())
            return;
        const QImage image = readImage(path, slot);
        const std::lock_guard lock(m_cacheMutex);
        // A read begun before the cache was cleared may hold a file's earlier content.
        if (image.isNull() || epoch != m_epoch.load())
            return;
        m_cache.emplace_back(path, image);
        if (m_cache.size() > kCacheSize)
            m_cache.pop_front();
    });
}

void PlayImageLoader::clearCache()
{
    const std::lock_guard lock(m_cacheMutex);
    ++m_epoch;
    m_cache.clear();
}

void PlayImageLoader::waitBeforeReads(std::function<void()> wait)
{
    m_queue.async(std::move(wait));
}

QImage PlayImageLoader::cached(const QString& path) const
{
    const std::lock_guard lock(m_cacheMutex);
    for (const auto& [file, image] : m_cache) {
        if (file == path)
            return image;
    }
    return {};
}

void PlayImageLoader::waitForIdle()
{
    m_queue.waitForIdle();
}
