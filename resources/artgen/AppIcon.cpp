/*
 * Paints a 256-pixel square icon on a transparent background: a fanned stack of pages, a bouncing
 * ball with faint earlier frames, a bound spine and a pencil. Each part is a free function that
 * draws onto the painter drawAppIcon passes in, in the image's own pixel coordinates, and each
 * restores or resets what it changes.
 */
#include "AppIcon.h"

#include "SoftShadow.h"
#include "RoundedPath.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

namespace {

constexpr int kSize = 256;
const QRectF kPage(34, 62, 172, 129);  // 4:3, like the drawing paper
// The page's bottom-left corner (34, 62 + 129), so the pages fan out around the foot of the spine.
const QPointF kSpinePivot(34, 191);
constexpr int kUnderPages = 4;

QPainterPath pageShape(int depth)
{
    const QPainterPath path = roundedRectPath(kPage, 5);
    // Lower pages hang a little further from the spine, as when the book is thumbed through.
    QTransform fan;
    fan.translate(kSpinePivot.x(), kSpinePivot.y());
    // Depth 0 is the top page and stays unrotated; each level down turns 2.2 degrees more, so
    // depth 4 turns 8.8.
    fan.rotate(depth * 2.2);
    fan.translate(-kSpinePivot.x(), -kSpinePivot.y());
    return fan.map(path);
}

void paintPages(QPainter& p)
{
    QPainterPath all;
    for (int depth = 0; depth <= kUnderPages; ++depth)
        all = all.united(pageShape(depth));
    paintSoftShadow(p, all, QPointF(2, 7), 6, QColor(60, 40, 20, 110));

    // Drawn from the deepest page up, so depth 0 lands last and on top. Each level down is
    // darkened by 7, and the fill's blue by 6/5 of that: at depth 4 the tint is 28 and the fill is
    // (224, 221, 209).
    for (int depth = kUnderPages; depth >= 0; --depth) {
        const int tint = depth * 7;
        p.setPen(QPen(QColor(196 - tint, 184 - tint, 166 - tint), 1.2));
        p.setBrush(QColor(252 - tint, 249 - tint, 242 - tint * 6 / 5));
        p.drawPath(pageShape(depth));
    }
}

void paintSpine(QPainter& p)
{
    // Starts 8 left of the page and is 20 wide, so it spans x 26 to 46 over the pages' left edges,
    // and reaches 4 beyond the page at top and bottom.
    const QRectF spine(kPage.left() - 8, kPage.top() - 4, 20, kPage.height() + 8);
    QLinearGradient g(spine.topLeft(), spine.topRight());
    g.setColorAt(0.0, QColor(62, 98, 112));
    g.setColorAt(0.55, QColor(88, 130, 144));
    g.setColorAt(1.0, QColor(66, 104, 118));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(spine, 5, 5);
    // Stitches along the binding.
    p.setPen(QPen(QColor(214, 226, 228, 170), 1.4, Qt::DashLine, Qt::RoundCap));
    p.drawLine(QPointF(spine.center().x() + 2, spine.top() + 8), QPointF(spine.center().x() + 2, spine.bottom() - 8));
}

void paintBouncingBall(QPainter& p)
{
    const QPointF ground(kPage.left() + 26, kPage.bottom() - 20);
    p.setPen(QPen(QColor(150, 140, 128), 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(ground, QPointF(kPage.right() - 14, ground.y()));

    // The ball's path, with earlier frames showing through faintly as onion skin does while drawing.
    const QPointF start(64, 160);
    const QPointF peak(113, 34);
    // Nine above the ground line, the vertical radius of the squashed ball drawn below, so the
    // ball rests exactly on the line.
    const QPointF landing(162, ground.y() - 9);
    QPainterPath arc(start);
    arc.quadTo(peak, landing);
    p.setPen(QPen(QColor(170, 186, 198), 1.6, Qt::DotLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);
    int alpha = 70;
    // Fill alpha goes 70, 92, 114, 136 and the outline is always 40 more opaque, so frames closer
    // to the landing show more strongly.
    for (const double t : {0.1, 0.34, 0.58, 0.8}) {
        p.setPen(QPen(QColor(96, 136, 160, alpha + 40), 1.6));
        p.setBrush(QColor(150, 184, 204, alpha));
        p.drawEllipse(arc.pointAtPercent(t), 10, 10);
        alpha += 22;
    }
    // The current frame: squashed as it lands.
    QRadialGradient ball(landing + QPointF(-4, -4), 16);
    ball.setColorAt(0.0, QColor(240, 150, 120));
    ball.setColorAt(1.0, QColor(208, 104, 82));
    p.setPen(QPen(QColor(150, 74, 58), 1.6));
    p.setBrush(ball);
    p.drawEllipse(landing, 13, 9);
}

// The pencil's outline with the lead tip at the origin: it widens to the full half-width at x 30
// and ends in a rounded cap at `length`. Here it supplies the shadow's shape.
QPainterPath pencilShape(double length, double half)
{
    QPainterPath path(QPointF(0, 0));
    path.lineTo(30, -half);
    path.lineTo(length - 6, -half);
    path.quadTo(length, -half, length, 0);
    path.quadTo(length, half, length - 6, half);
    path.lineTo(30, half);
    path.closeSubpath();
    return path;
}

void paintPencil(QPainter& p)
{
    constexpr double length = 150;
    constexpr double half = 10;
    QTransform place;
    place.translate(178, 150);  // the lead rests just beside the ball
    // The tip sits at (178, 150) and the body runs up and to the right of it.
    place.rotate(-48);

    // The shadow is mapped into image coordinates before the painter takes the transform, so its
    // offset of (7, 9) is in image pixels and not along the pencil.
    paintSoftShadow(p, place.map(pencilShape(length, half)), QPointF(7, 9), 5, QColor(50, 35, 20, 120));

    p.save();
    p.setTransform(place, true);
    p.setPen(Qt::NoPen);

    // Body: three facets of muted ochre.
    const QRectF body(30, -half, length - 58, half * 2);
    // Stops come in close pairs (0.32 and 0.34, 0.66 and 0.68), so the colour changes almost at
    // once and three flat bands appear across the width.
    QLinearGradient facets(0, -half, 0, half);
    facets.setColorAt(0.0, QColor(246, 206, 120));
    facets.setColorAt(0.32, QColor(246, 206, 120));
    facets.setColorAt(0.34, QColor(228, 180, 84));
    facets.setColorAt(0.66, QColor(228, 180, 84));
    facets.setColorAt(0.68, QColor(198, 150, 64));
    facets.setColorAt(1.0, QColor(198, 150, 64));
    p.setBrush(facets);
    p.drawRect(body);

    // Sharpened wood and lead.
    QPainterPath cone(QPointF(0, 0));
    cone.lineTo(31, -half);
    // The control point at x 28 bows the cone's back edge toward the tip, like the curved edge
    // left by a sharpener.
    cone.quadTo(28, 0, 31, half);
    cone.closeSubpath();
    p.setBrush(QColor(226, 192, 150));
    p.drawPath(cone);
    QPainterPath lead(QPointF(0, 0));
    lead.lineTo(10, -3.4);
    lead.lineTo(10, 3.4);
    lead.closeSubpath();
    p.setBrush(QColor(70, 68, 72));
    p.drawPath(lead);

    // Ferrule and eraser.
    const QRectF ferrule(length - 28, -half, 14, half * 2);
    QLinearGradient metal(0, -half, 0, half);
    metal.setColorAt(0.0, QColor(222, 224, 226));
    metal.setColorAt(0.5, QColor(176, 180, 184));
    metal.setColorAt(1.0, QColor(136, 140, 146));
    p.setBrush(metal);
    p.drawRect(ferrule);
    p.setPen(QPen(QColor(120, 124, 130), 1.0));
    p.drawLine(QPointF(ferrule.left() + 4, -half), QPointF(ferrule.left() + 4, half));
    p.drawLine(QPointF(ferrule.right() - 4, -half), QPointF(ferrule.right() - 4, half));
    p.setPen(Qt::NoPen);
    QPainterPath eraser(QPointF(length - 14, -half));
    eraser.lineTo(length - 6, -half);
    eraser.quadTo(length, -half, length, 0);
    eraser.quadTo(length, half, length - 6, half);
    eraser.lineTo(length - 14, half);
    eraser.closeSubpath();
    QLinearGradient rubber(0, -half, 0, half);
    rubber.setColorAt(0.0, QColor(236, 170, 164));
    rubber.setColorAt(1.0, QColor(196, 122, 118));
    p.setBrush(rubber);
    p.drawPath(eraser);
    // Undoes the transform along with the pen and brush set above, so drawing after this returns
    // to image coordinates.
    p.restore();
}

} // namespace

QImage drawAppIcon()
{
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    paintPages(p);
    paintBouncingBall(p);
    // The spine comes after the ball so it covers the pages' left edges, and the pencil comes last
    // so it lies over everything.
    paintSpine(p);
    paintPencil(p);
    return image;
}
