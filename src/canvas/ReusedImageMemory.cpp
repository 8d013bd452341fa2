/*
 * Hands out zero-filled premultiplied ARGB32 images that wrap one kept buffer instead of owning
 * their pixels. The buffer grows only when a request needs more bytes than it holds.
 */
#include "canvas/ReusedImageMemory.h"

#include <cstring>
#include <limits>
#include <new>

QImage ReusedImageMemory::clearImage(QSize pixels, qreal ratio)
{
    if (pixels.isEmpty())
        return {};
    const qsizetype bytesPerLine = qsizetype(pixels.width()) * 4;
    // Keeps the byte count within qsizetype; a height that would overflow it gives a null image.
    if (pixels.height() > std::numeric_limits<qsizetype>::max() / bytesPerLine)
        return {};
    const qsizetype bytes = bytesPerLine * pixels.height();
    if (bytes > m_capacity) {
        // A box that grows by a few points at a time grows its memory in larger steps.
        const qsizetype wanted = bytes + bytes / 4;
        // The old buffer is freed before the new one is allocated, so a failed allocation leaves
        // capacity 0 rather than a stale size.
        m_memory.reset();
        m_capacity = 0;
        m_memory.reset(new (std::nothrow) uchar[size_t(wanted)]);
        if (!m_memory)
            return {};
        m_capacity = wanted;
    }
    QImage image(m_memory.get(), pixels.width(), pixels.height(), bytesPerLine, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    std::memset(m_memory.get(), 0, size_t(bytes));
    return image;
}
