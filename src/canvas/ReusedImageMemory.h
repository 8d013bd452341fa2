#pragma once

#include <QImage>
#include <QSize>

#include <memory>

// Memory for an image that is made again and again at changing sizes (the clip box's kept pictures). A
// fresh image of a few megabytes is memory the system hands over page by page as it is first written,
// which on a busy machine costs more than painting the image; an image made here instead takes the
// memory of the one before, grown only when it is too small.
class ReusedImageMemory {
public:
    // A clear premultiplied image of `pixels` device pixels at `ratio` in the kept memory, or null when
    // there is no memory for it. It lives in the memory of the image made before, which must be dropped
    // first and is not to be kept past this call; neither may outlive this object.
    QImage clearImage(QSize pixels, qreal ratio);
    // The bytes held.
    qsizetype capacity() const { return m_capacity; }

private:
    std::unique_ptr<uchar[]> m_memory;
    qsizetype m_capacity = 0;
};
