/*
 * Paints every layer that is shown and has an image, bottom first, stretched over a transparent
 * drawing-sized picture at its alpha, with smooth scaling.
 */
#include "editor/StackCompositor.h"

#include "canvas/CanvasGeometry.h"

#include <QPainter>

namespace StackCompositor {

QImage composite(const QList<Layer>& layers)
{
    QImage picture(CanvasGeometry::kDrawingSize, QImage::Format_ARGB32_Premultiplied);
    // A picture that could not be allocated answers an empty image.
    if (picture.isNull())
        return {};
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const Layer& layer : layers) {
        if (layer.hidden || layer.image.isNull())
            continue;
        painter.setOpacity(layer.alpha);
        painter.drawImage(QRectF(picture.rect()), layer.image);
    }
    return picture;
}

}  // namespace StackCompositor
