/*
 * Paints the 32 x 32 zoom cursor straight onto a transparent image in two passes. The first pass
 * draws the handle and lens as wide pale strokes. The second draws the same shapes narrower in
 * dark ink on top, so a pale rim is left around each dark line. The minus bar is always drawn; In
 * adds the vertical bar.
 */
#include "CursorArt.h"

#include <QPainter>

namespace {

constexpr int kSize = 32;
const QPointF kLensCentre(11.5, 11.5);
constexpr qreal kLensRadius = 9.0;
constexpr qreal kSignHalf = 4.5;

} // namespace

QImage drawZoomCursor(ZoomCursor kind)
{
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // A pale outline under every dark stroke keeps the cursor visible on dark drawings too.
    const QColor ink(34, 34, 38);
    const QColor halo(255, 255, 255, 220);
    // The handle starts 7.2 along each axis from the lens centre, about 10.2 out, which is just
    // past the lens's 9-point rim.
    const QLineF handle(kLensCentre + QPointF(7.2, 7.2), QPointF(28, 28));
    p.setPen(QPen(halo, 7.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(handle);
    p.setPen(QPen(halo, 5.0));
    p.drawEllipse(kLensCentre, kLensRadius, kLensRadius);

    p.setPen(QPen(ink, 4.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(handle);
    p.setPen(QPen(ink, 2.2));
    p.setBrush(QColor(236, 244, 250, 200));
    p.drawEllipse(kLensCentre, kLensRadius, kLensRadius);

    p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(kLensCentre - QPointF(kSignHalf, 0), kLensCentre + QPointF(kSignHalf, 0));
    if (kind == ZoomCursor::In)
        p.drawLine(kLensCentre - QPointF(0, kSignHalf), kLensCentre + QPointF(0, kSignHalf));
    return image;
}
