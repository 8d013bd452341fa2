/*
 * Creates the image at kScale times the point size and keeps its painter open, scaled by the same
 * factor, until finish ends it.
 */
#include "ArtCanvas.h"

ArtCanvas::ArtCanvas(QSizeF points)
    : m_image((points * kScale).toSize(), QImage::Format_ARGB32_Premultiplied)
{
    m_image.fill(Qt::transparent);
    m_painter.begin(&m_image);
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.scale(kScale, kScale);
}

QImage ArtCanvas::finish()
{
    m_painter.end();
    return m_image;
}
