/*
 * Runs each load as one job on a serial queue and stamps the slots it asks for with a new
 * generation. The worker reads only the slots whose stamp is still that generation and posts its
 * pictures in batches to the main thread, which checks the stamp again before delivering. Layer
 * reads go through a separate one-thread pool and return futures.
 */
#include "editor/PageImageLoader.h"

#include "model/ImageData.h"
#include "model/MyTools.h"
#include "model/ProjectDataModel.h"

#include <QList>
#include <QMetaObject>
#include <QtConcurrent/QtConcurrentRun>

#include <limits>
#include <utility>

PageImageLoader::PageImageLoader(Deliver deliver, QObject* parent)
    : QObject(parent)
    , m_deliver(std::move(deliver))
    , m_queue(QStringLiteral("PageImageLoader"))
{
    m_layReads.setMaxThreadCount(1);
}

PageImageLoader::~PageImageLoader()
{
    // No generation reaches this value, so every pending read is skipped.
    for (std::atomic<quint64>& latest : m_latest)
        latest.store(std::numeric_limits<quint64>::max());
    // Both workers are drained before the members go, because their jobs use this object.
    m_queue.waitForIdle();
    m_layReads.waitForDone();
}

void PageImageLoader::load(const Request& request, const NameSnapshots& nameSnapshots)
{
    // Slots absent from the request keep their old stamp. A load that leaves OtherLay out
    // therefore leaves an earlier OtherLay read deliverable, and one that includes it makes the
    // earlier read skip it.
    const quint64 generation = ++m_lastGeneration;
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (request[slot])
            m_latest[slot].store(generation);
    }
    m_queue.async([this, request, generation, nameSnapshots] {
        Request paths = request;
        QList<std::pair<Slot, QImage>> read;
        const auto deliver = [this, &read, generation] {
            if (read.isEmpty())
                return;
            // The check repeats here because a newer load or supersede may arrive between the read
            // and the delivery.
            QMetaObject::invokeMethod(
                this,
                [this, read, generation] {
                    for (const auto& [slot, image] : read) {
                        if (m_latest[slot].load() == generation)
                            m_deliver(slot, image);
                    }
                },
                Qt::QueuedConnection);
            read.clear();
        };
        // This is true from the start when there is no callback. Otherwise the callback runs once,
        // just before the first onion-skin slot is read, after the pictures read so far are
        // posted.
        bool snapshotsNamed = !nameSnapshots;
        for (int slot = 0; slot < SlotCount; ++slot) {
            if (!paths[slot] || m_latest[slot].load() != generation)
                continue;
            if ((slot == BackFrame || slot == NextFrame) && !std::exchange(snapshotsNamed, true)) {
                // What is read already shows while the stores finish.
                deliver();
                nameSnapshots(paths);
            }
            const QString& path = *paths[slot];
            // The background's pictures are a library's; the rest are a page's, and one larger than a page is
            // not read.
            const bool background = slot == BackgroundFrame || slot == BackgroundRow;
            const QImage image = path.isEmpty() ? QImage()
                                 : background   ? ImageData::imageWithContentsOfFile(path)
                                                : ImageData::pagePictureWithContentsOfFile(path);
            read.append({static_cast<Slot>(slot), image});
        }
        deliver();
    });
}

QFuture<QImage> PageImageLoader::readLay(const QString& path)
{
    return QtConcurrent::run(&m_layReads, [path] {
        QImage image = path.isEmpty() ? QImage() : ImageData::pagePictureWithContentsOfFile(path);
        // A missing or unreadable layer becomes a blank picture of the drawing size rather than a
        // null image.
        return image.isNull() ? MyTools::createContext(QSizeF(gDrawingSize)) : image;
    });
}

void PageImageLoader::supersede(Slot slot)
{
    // A fresh generation that no load has used makes every pending read of this slot fail its
    // check.
    m_latest[slot].store(++m_lastGeneration);
}
