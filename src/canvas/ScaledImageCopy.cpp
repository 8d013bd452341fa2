/*
 * Keeps one smoothly scaled copy of a source image, recognised by its cache key, size and ratio.
 * Each copy is painted into ReusedImageMemory, so successive copies reuse one buffer.
 */
#include "canvas/ScaledImageCopy.h"

#include <QPainter>

#include <cmath>

const QImage& ScaledImageCopy::copyFor(const QImage& image, QSize size, qreal ratio)
{
    const qint64 key = image.cacheKey();
    // The image counts as steady when the previous call asked for the same key. In WhenSteady
    // mode, a changed image therefore gets its copy on its second request.
    const bool steady = key == m_lastAsked;
    m_lastAsked = key;
    if (!m_copy.isNull() && key == m_sourceKey && size == m_size && ratio == m_ratio)
        return m_copy;
    // Dropped before clearImage, whose new image reuses this copy's memory.
    m_copy = QImage();
    m_sourceKey = 0;
    // For example, a size of 100×50 at ratio 1.5 needs 150×75 device pixels.
    const QSize pixels(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio)));
    if (image.isNull() || pixels.isEmpty() || qint64(pixels.width()) * pixels.height() > qint64(image.width()) * image.height())
        return m_copy;
    if (m_making == Making::WhenSteady && !steady)
        return m_copy;
    QImage copy = m_memory.clearImage(pixels, ratio);
    if (copy.isNull())
        return m_copy;
    // Painted as the view paints the image itself, so the copy holds the pixels the view showed before.
    QPainter painter(&copy);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), image);
    painter.end();
    m_copy = copy;
    m_sourceKey = key;
    m_size = size;
    m_ratio = ratio;
    return m_copy;
}

void ScaledImageCopy::clear()
{
    m_copy = QImage();
    m_sourceKey = 0;
    m_lastAsked = 0;
    // Replacing the memory object frees its buffer.
    m_memory = ReusedImageMemory();
}
