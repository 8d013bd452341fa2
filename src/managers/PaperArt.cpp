/*
 * Scaled pictures are kept in one process-wide table behind a mutex, keyed by name, pixel size and
 * ratio; at scales a picture only on a miss, and prepare calls at for every name and size.
 */
#include "managers/PaperArt.h"

#include "platform/Resources.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace {

struct Cache {
    QMutex mutex;
    QHash<QString, QImage> scaled;
};

Cache& cache()
{
    static Cache made;
    return made;
}

}  // namespace

QImage PaperArt::at(const QString& name, const QSizeF& size, qreal ratio)
{
    const QSize pixels = (size * ratio).toSize();
    if (pixels.isEmpty())
        return {};
    // The key holds the rounded pixel size and the ratio, so 100 x 50 points at ratio 2 and 200 x
    // 100 points at ratio 1 are kept apart.
    const QString key = QStringLiteral("%1:%2x%3@%4").arg(name).arg(pixels.width()).arg(pixels.height()).arg(ratio);
    Cache& known = cache();
    {
        const QMutexLocker lock(&known.mutex);
        if (const auto it = known.scaled.constFind(key); it != known.scaled.constEnd())
            return *it;
    }
    // Made outside the lock: two threads asking at once each make the same picture, and the first one kept
    // is the one everybody shares.
    QImage image = Resources::image(name);
    // A missing picture is kept as a null image, so later calls find it in the table and do not
    // read it again.
    if (!image.isNull()) {
        image = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
    }
    const QMutexLocker lock(&known.mutex);
    if (const auto it = known.scaled.constFind(key); it != known.scaled.constEnd())
        return *it;
    known.scaled.insert(key, image);
    return image;
}

void PaperArt::prepare(const QStringList& names, const QList<QSize>& sizes, qreal ratio)
{
    for (const QString& name : names) {
        for (const QSize& size : sizes)
            at(name, size, ratio);
    }
}
