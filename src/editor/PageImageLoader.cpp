#include "editor/PageImageLoader.h"

#include "model/ImageData.h"

#include <QList>
#include <QMetaObject>

#include <limits>
#include <utility>

PageImageLoader::PageImageLoader(Deliver deliver, QObject* parent)
    : QObject(parent)
    , m_deliver(std::move(deliver))
    , m_queue(QStringLiteral("PageImageLoader"))
{
}

PageImageLoader::~PageImageLoader()
{
    // No generation reaches this value, so every pending read is skipped.
    for (std::atomic<quint64>& latest : m_latest)
        latest.store(std::numeric_limits<quint64>::max());
    m_queue.waitForIdle();
}

void PageImageLoader::load(const Request& request)
{
    const quint64 generation = ++m_lastGeneration;
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (request[slot])
            m_latest[slot].store(generation);
    }
    m_queue.async([this, request, generation] {
        QList<std::pair<Slot, QImage>> read;
        for (int slot = 0; slot < SlotCount; ++slot) {
            if (!request[slot] || m_latest[slot].load() != generation)
                continue;
            const QString& path = *request[slot];
            const QImage image = path.isEmpty() ? QImage() : ImageData::imageWithContentsOfFile(path);
            read.append({static_cast<Slot>(slot), image});
        }
        if (read.isEmpty())
            return;
        QMetaObject::invokeMethod(
            this,
            [this, read, generation] {
                for (const auto& [slot, image] : read) {
                    if (m_latest[slot].load() == generation)
                        m_deliver(slot, image);
                }
            },
            Qt::QueuedConnection);
    });
}

void PageImageLoader::supersede(Slot slot)
{
    m_latest[slot].store(++m_lastGeneration);
}
