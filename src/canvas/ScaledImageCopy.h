#pragma once

#include "canvas/ReusedImageMemory.h"

#include <QImage>
#include <QSize>

// An image kept smoothly scaled to the size it shows at, so that a view repainted again and again (under a
// clip box turned or scaled over it) copies its pixels instead of scaling the whole image for each repaint.
// The copy is made again only when the image, the size or the device pixel ratio changes.
class ScaledImageCopy {
public:
    // When a changed image gets its copy: at once (an image set now and then), or once it is asked for
    // unchanged a second time (an image that changes while it is drawn on, whose changed parts are cheaper
    // to scale alone than the whole is to copy again).
    enum class Making { AtOnce, WhenSteady };
    explicit ScaledImageCopy(Making making = Making::AtOnce) : m_making(making) {}

    // `image` as painted smoothly into `size` (logical pixels) at `ratio`, made now if the one kept is not
    // of these; null when the copy would hold more pixels than the image (an enlarged image is painted
    // directly: its copy would cost more memory than it saves time), when the image is not steady yet, or
    // when there is no memory for it. The answer lives until the next call or clear(). A change of the
    // image is seen by its cache key, which every write to an image changes.
    const QImage& copyFor(const QImage& image, QSize size, qreal ratio);
    // Drops the copy and its memory.
    void clear();

private:
    Making m_making;
    ReusedImageMemory m_memory;
    QImage m_copy;
    qint64 m_sourceKey = 0;
    qint64 m_lastAsked = 0;
    QSize m_size;
    qreal m_ratio = 0;
};
