/*
 * Draws stamp art: nine solid shapes and a four-colour poster saved as PNG files, plus small bar,
 * chevron, tile-frame and delete-button images for the stamp picker. shapePath turns a shape
 * number and a square box into a path. drawStamps fills that path once per number into a 256-pixel
 * image, and once per cell of a 2 x 2 grid for the poster.
 */
#include "StampArt.h"

#include "ArtCanvas.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr int kShapeSize = 256;
constexpr int kPosterSize = 100;

// Corners are evenly spaced from startDegrees; with y growing downward, -90 puts the first corner
// straight above the centre.
QPolygonF regularPolygon(QPointF centre, double radius, int corners, double startDegrees)
{
    QPolygonF polygon;
    for (int i = 0; i < corners; ++i) {
        const double angle = (startDegrees + 360.0 * i / corners) * std::numbers::pi / 180.0;
        polygon << centre + QPointF(std::cos(angle), std::sin(angle)) * radius;
    }
    return polygon;
}

// Ten points 36 degrees apart, starting straight up, alternate between the outer radius (even i)
// and the inner radius (odd i), giving a five-pointed star.
QPolygonF star(QPointF centre, double outer, double inner)
{
    QPolygonF polygon;
    for (int i = 0; i < 10; ++i) {
        const double angle = (-90.0 + 36.0 * i) * std::numbers::pi / 180.0;
        polygon << centre + QPointF(std::cos(angle), std::sin(angle)) * (i % 2 ? inner : outer);
    }
    return polygon;
}

// Each shape fills the box it is given, leaving the box's own margin to the caller.
QPainterPath shapePath(int index, const QRectF& box)
{
    const QPointF c = box.center();
    // The radius is half the width throughout, so the box is treated as square; both callers pass
    // square boxes.
    const double r = box.width() / 2;
    QPainterPath path;
    switch (index) {
    case 1:
        path.addEllipse(c, r, r);
        break;
    case 2:
        path.addRoundedRect(box, r * 0.18, r * 0.18);
        break;
    case 3:
        // Lowered and enlarged to span the box: with r = 112 the top corner is 103 above the
        // centre and the base about 82 below, reaching about 107 to either side.
        path.addPolygon(regularPolygon(c + QPointF(0, r * 0.18), r * 1.1, 3, -90));
        break;
    case 4:
        path.addPolygon(star(c + QPointF(0, r * 0.06), r, r * 0.42));
        break;
    case 5:  // heart
        path.moveTo(c.x(), box.bottom() - r * 0.05);
        path.cubicTo(box.left() - r * 0.1, c.y() + r * 0.05, box.left() + r * 0.05, box.top(), c.x(),
                     box.top() + r * 0.45);
        path.cubicTo(box.right() - r * 0.05, box.top(), box.right() + r * 0.1, c.y() + r * 0.05, c.x(),
                     box.bottom() - r * 0.05);
        break;
    case 6:
        // Four corners starting straight up: a diamond standing on a point.
        path.addPolygon(regularPolygon(c, r, 4, -90));
        break;
    case 7:
        // Starting at 0 degrees puts corners at left and right, leaving flat top and bottom edges.
        path.addPolygon(regularPolygon(c, r, 6, 0));
        break;
    case 8:  // arrow pointing right
        path.addPolygon(QPolygonF({QPointF(box.left(), c.y() - r * 0.3), QPointF(c.x() + r * 0.1, c.y() - r * 0.3),
                                   QPointF(c.x() + r * 0.1, box.top() + r * 0.2), QPointF(box.right(), c.y()),
                                   QPointF(c.x() + r * 0.1, box.bottom() - r * 0.2),
                                   QPointF(c.x() + r * 0.1, c.y() + r * 0.3), QPointF(box.left(), c.y() + r * 0.3)}));
        break;
    // Any other number, 9 among them, gives a ring; under odd-even filling the inner circle
    // becomes a hole.
    default:  // ring
        path.addEllipse(c, r, r);
        path.addEllipse(c, r * 0.55, r * 0.55);
        path.setFillRule(Qt::OddEvenFill);
        break;
    }
    path.closeSubpath();
    return path;
}

QImage transparentImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

}  // namespace

bool drawStamps(const QString& outDir)
{
    const QDir dir(outDir);
    // mkpath creates the folder and any parents; if that fails, no file is tried.
    if (!dir.mkpath(QStringLiteral(".")))
        return false;
    bool ok = true;
    constexpr int margin = 16;
    for (int index = 1; index <= 9; ++index) {
        QImage image = transparentImage(kShapeSize);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(shapePath(index, QRectF(margin, margin, kShapeSize - 2 * margin, kShapeSize - 2 * margin)),
                   QColor(0x4a5563));
        p.end();
        // The save runs before ok is read, so one failed file does not stop later ones. The number
        // is padded to two digits, as in shape_01.
        ok = image.save(dir.filePath(QStringLiteral("shape_%1.png").arg(index, 2, 10, QLatin1Char('0'))), "PNG") && ok;
    }
    // The poster stands for the whole set in the clip tool's list, so it shows a few shapes in colour.
    static constexpr std::array<std::pair<int, QRgb>, 4> kPosterShapes{
        {{1, 0xe95d5d}, {2, 0x4f8fd8}, {3, 0x52b36b}, {4, 0xf2c14e}}};
    QImage poster = transparentImage(kPosterSize);
    QPainter p(&poster);
    p.setRenderHint(QPainter::Antialiasing);
    constexpr double cell = kPosterSize / 2.0;
    for (int i = 0; i < int(kPosterShapes.size()); ++i) {
        // 50-pixel cells, index 0 at top left and 3 at bottom right; each box is inset 6 on every
        // side, 38 square, as at (56, 56) for i = 3.
        const QRectF box((i % 2) * cell + 6, (i / 2) * cell + 6, cell - 12, cell - 12);
        p.fillPath(shapePath(kPosterShapes[i].first, box), QColor(kPosterShapes[i].second));
    }
    p.end();
    // The poster is written even if a shape failed; either failure returns false.
    return poster.save(dir.filePath(QStringLiteral("icon_shapes.png")), "PNG") && ok;
}

QImage drawStampBar()
{
    ArtCanvas c(QSizeF(230, 57));
    QPainter& p = c.painter();
    QLinearGradient fill(0, 0, 0, 57);
    fill.setColorAt(0.0, QColor(250, 250, 252));
    fill.setColorAt(1.0, QColor(222, 226, 232));
    p.setBrush(fill);
    p.setPen(QPen(QColor(160, 166, 176), 1));
    p.drawRoundedRect(QRectF(1.5, 2.5, 227, 52), 6, 6);
    return c.finish();
}

QImage drawStampOpenMark()
{
    ArtCanvas c(QSizeF(43, 35));
    QPainter& p = c.painter();
    p.setPen(QPen(QColor(90, 98, 110), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(18, 9), QPointF(27, 17.5), QPointF(18, 26)}));
    return c.finish();
}

QImage drawStampTileBorder()
{
    ArtCanvas c(QSizeF(76, 76));
    QPainter& p = c.painter();
    p.setBrush(QColor(255, 255, 255, 235));
    p.setPen(QPen(QColor(150, 156, 166), 1.5));
    p.drawRoundedRect(QRectF(2, 2, 72, 72), 7, 7);
    return c.finish();
}

QImage drawStampDelete(bool pressed)
{
    ArtCanvas c(QSizeF(11, 11));
    QPainter& p = c.painter();
    // The pressed button is a darker red; the white cross is the same in both states.
    p.setBrush(pressed ? QColor(150, 30, 24) : QColor(210, 64, 52));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(0.5, 0.5, 10, 10));
    p.setPen(QPen(Qt::white, 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3.5, 3.5), QPointF(7.5, 7.5));
    p.drawLine(QPointF(3.5, 7.5), QPointF(7.5, 3.5));
    return c.finish();
}
