#include "managers/PaperImageLoader.h"

#include "model/ImageData.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMetaObject>
#include <QMutexLocker>
#include <QPointer>

namespace {

// Two readers keep the grid filling while the main thread stays free; more gain little on small PNGs.
constexpr int kReaders = 2;

// A file's identity for the cache: its modification time and size, -1 when it does not exist.
qint64 fileStamp(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return -1;
    return info.lastModified().toMSecsSinceEpoch() ^ (info.size() << 40);
}

}  // namespace

PaperImageLoader::PaperImageLoader(Reader reader, QObject* parent)
    : QObject(parent), m_reader(std::move(reader))
{
    m_pool.setMaxThreadCount(kReaders);
}

PaperImageLoader::~PaperImageLoader()
{
    m_pool.clear();
    m_pool.waitForDone();
}

void PaperImageLoader::load(QObject* receiver, const QString& paperPath,
                            const std::optional<QString>& backgroundPath, Deliver deliver)
{
    const QPointer<QObject> target(receiver);
    m_pool.start([this, target, paperPath, backgroundPath, deliver = std::move(deliver)] {
        Pictures pictures;
        pictures.paper = read(paperPath);
        if (backgroundPath)
            pictures.background = readBackground(*backgroundPath);
        // Handed over through the loader, which outlives every read; the receiver is checked on the main
        // thread, where it is deleted.
        QMetaObject::invokeMethod(
            this,
            [target, pictures = std::move(pictures), deliver] {
                if (target)
                    deliver(pictures);
            },
            Qt::QueuedConnection);
    });
}

void PaperImageLoader::waitForDone()
{
    m_pool.waitForDone();
}

QImage PaperImageLoader::read(const QString& path) const
{
    if (path.isEmpty())
        return QImage();
    // Icons: one larger than a page is not read.
    const QImage image = m_reader ? m_reader(path) : ImageData::pagePictureWithContentsOfFile(path);
    // In the format the screen's painter draws without converting, so a scroll only copies pixels.
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage PaperImageLoader::readBackground(const QString& path)
{
    if (path.isEmpty())
        return QImage();
    const qint64 stamp = fileStamp(path);
    {
        const QMutexLocker lock(&m_backgroundMutex);
        if (path == m_backgroundPath && stamp == m_backgroundStamp && stamp != -1)
            return m_background;
    }
    const QImage image = read(path);
    const QMutexLocker lock(&m_backgroundMutex);
    m_backgroundPath = path;
    m_backgroundStamp = stamp;
    m_background = image;
    return image;
}
