#include "sharing/PictureDecoder.h"

#include <QBuffer>
#include <QFutureWatcher>
#include <QImageReader>
#include <QtConcurrent>

namespace PictureDecoder {

QImage decode(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    // The header tells the size before any pixel is allocated.
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > kMaximumPixels)
        return {};
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

void decodeLater(const QByteArray& data, QObject* context, std::function<void(const QImage&)> done)
{
    // The watcher goes with the context, so a result for a context that is gone reaches nobody.
    auto* watcher = new QFutureWatcher<QImage>(context);
    QObject::connect(watcher, &QFutureWatcher<QImage>::finished, watcher, [watcher, done = std::move(done)] {
        const QImage image = watcher->result();
        watcher->deleteLater();
        done(image);
    });
    watcher->setFuture(QtConcurrent::run([data] { return decode(data); }));
}

}  // namespace PictureDecoder
