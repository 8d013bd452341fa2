#include "PageTileArt.h"

#include "ArtCanvas.h"
#include "ProjectCardArt.h"
#include "SoftShadow.h"
#include "RoundedPath.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace {

constexpr QSizeF kTileSize(159, 123);
// Where the page's picture lies on the mat (top-down points); the highlight runs around it.
constexpr QRectF kPictureWindow(13, 10, 133, 93);

const QColor kSelectedRing(74, 134, 204);
const QColor kOpenedRing(232, 128, 34);
const QColor kBadgeWood(128, 86, 52);
const QColor kBadgeWoodDark(92, 58, 32);
const QColor kCream(250, 242, 224);

// The card mat of the project manager, which the tiles share, with a coloured ring around its picture
// window: the ring is what tells the states apart at a glance, also on the small set-aside tiles.
QImage matWithRing(const QColor& ring, double width)
{
    ArtCanvas c(kTileSize);
    QPainter& p = c.painter();
    p.drawImage(QRectF(QPointF(0, 0), kTileSize), drawCardFrame());
    if (width > 0) {
        p.setPen(QPen(ring, width));
        p.setBrush(Qt::NoBrush);
        p.drawPath(roundedRectPath(kPictureWindow.adjusted(-width / 2 - 1, -width / 2 - 1, width / 2 + 1, width / 2 + 1), 3));
    }
    return c.finish();
}

// Two mats peeking out behind the front one, up and to the right.
QImage stackOfMats()
{
    ArtCanvas c(kTileSize);
    QPainter& p = c.painter();
    const QImage mat = drawCardFrame();
    const QRectF front(0, 8, kTileSize.width() - 8, kTileSize.height() - 8);
    p.setOpacity(0.7);
    p.drawImage(front.translated(8, -8), mat);
    p.setOpacity(0.85);
    p.drawImage(front.translated(4, -4), mat);
    p.setOpacity(1.0);
    p.drawImage(front, mat);
    return c.finish();
}

void paintBadgeBody(QPainter& p, const QRectF& body, double radius)
{
    const QPainterPath shape = roundedRectPath(body, radius);
    paintSoftShadow(p, shape, QPointF(0, 1), 2, QColor(0, 0, 0, 110));
    QLinearGradient wood(body.topLeft(), body.topRight());
    wood.setColorAt(0.0, kBadgeWood);
    wood.setColorAt(1.0, kBadgeWoodDark);
    p.fillPath(shape, wood);
    p.setPen(QPen(QColor(255, 255, 255, 70), 1));
    p.drawPath(shape);
}

// A circular arrow: the page comes round again.
void paintRepeatGlyph(QPainter& p, const QPointF& centre, double radius)
{
    p.setPen(QPen(kCream, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    p.drawArc(circle, 60 * 16, 280 * 16);
    const QPointF tip(centre.x() + radius * 0.5, centre.y() - radius * 0.87);
    QPainterPath head;
    head.moveTo(tip + QPointF(3.5, -1.5));
    head.lineTo(tip + QPointF(-1.5, -3.5));
    head.lineTo(tip + QPointF(0, 2.5));
    head.closeSubpath();
    p.setBrush(kCream);
    p.setPen(Qt::NoPen);
    p.drawPath(head);
}

}  // namespace

QImage drawTileMat(TileMat mat)
{
    switch (mat) {
    case TileMat::Fresh:
        return matWithRing(Qt::transparent, 0);
    case TileMat::Selected:
        return matWithRing(kSelectedRing, 3);
    case TileMat::Opened:
        return matWithRing(kOpenedRing, 4);
    case TileMat::Stack:
        return stackOfMats();
    }
    return QImage();
}

QImage drawRepeatBadge(RepeatBadge badge)
{
    if (badge == RepeatBadge::Single) {
        ArtCanvas c(QSizeF(36, 36));
        QPainter& p = c.painter();
        paintBadgeBody(p, QRectF(6, 6, 24, 24), 12);
        paintRepeatGlyph(p, QPointF(18, 18), 6);
        return c.finish();
    }
    ArtCanvas c(QSizeF(37, 113));
    QPainter& p = c.painter();
    paintBadgeBody(p, QRectF(14, 6, 20, 101), 6);
    paintRepeatGlyph(p, QPointF(24, 56.5), 5.5);
    return c.finish();
}
