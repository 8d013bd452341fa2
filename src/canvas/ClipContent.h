#pragma once

#include <QColor>
#include <QImage>
#include <QPolygonF>
#include <QSize>
#include <QTransform>

// The pixel work of the clip tool, free of widgets: taking what lies under the box, splitting a layer
// along a region, and stamping a picture back. A picture maps onto the layer through one transform
// (ClipBoxGeometry::pictureToLayer), so a copy stamped back through the same transform lands where it was
// taken. Regions are rasterised once, hard-edged, with the non-zero rule: the part a cut removes and the
// part the box receives then add up to the layer exactly, also on a self-crossing outline. A null answer
// means there was no memory for the bitmap.
namespace ClipContent {

// The layer straightened into the picture's axes: a picture of `size` that `pictureToLayer` lays over the
// layer where the pixels were.
QImage copy(const QImage& layer, const QTransform& pictureToLayer, QSize size);
// The region as a mask of `size`: opaque inside, clear outside.
QImage regionMask(const QPolygonF& region, QSize size);
// The image where the mask is opaque, and the image with that part removed.
QImage keepInside(const QImage& image, const QImage& mask);
QImage removeInside(const QImage& image, const QImage& mask);
// The picture laid over a clear layer-sized image through the transform, taken only as far as the mask
// (stretched over the picture) covers it, when a mask is given.
QImage stamp(const QImage& picture, const QImage& mask, const QTransform& pictureToLayer, QSize layerSize);
// No pixel of the image shows (a null image among them).
bool isBlank(const QImage& image);
// The shape's coverage filled with the colour at the opacity (the colour's own alpha is not used).
QImage tint(const QImage& shape, const QColor& color, qreal opacity);

}  // namespace ClipContent
