#include "ProjectCardArt.h"

#include "ArtCanvas.h"
#include "SoftShadow.h"
#include "RoundedPath.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

// The mat is stretched over cards of many shapes, so its border stays thin and plain and its corners
// small: scaled, it still reads as paper mounted on card.
constexpr QSizeF kFrameSize(159, 123);
// Where a list card's player lies over the mat, in the mat's own points (top-down).
constexpr QRectF kPlayerWindow(14, 17, 130, 95);

const QColor kCardLight(246, 240, 226);
const QColor kCardDark(221, 211, 191);
const QColor kCardEdge(150, 134, 112);

// A little landscape, sky, hills and sun, that stands for a background picture.
void paintLandscape(QPainter& p, const QRectF& scene, qreal sun)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(122, 178, 222));
    p.drawRect(scene);
    QPainterPath hills;
    hills.moveTo(scene.bottomLeft());
    hills.lineTo(scene.left() + scene.width() * 0.35, scene.top() + scene.height() * 0.35);
    hills.lineTo(scene.left() + scene.width() * 0.55, scene.top() + scene.height() * 0.65);
    hills.lineTo(scene.left() + scene.width() * 0.75, scene.top() + scene.height() * 0.45);
    hills.lineTo(scene.bottomRight());
    hills.closeSubpath();
    p.setBrush(QColor(86, 140, 70));
    p.drawPath(hills);
    p.setBrush(QColor(255, 226, 120));
    p.drawEllipse(QPointF(scene.right() - 2 * sun, scene.top() + 1.75 * sun), sun, sun);
}

} // namespace

QImage drawCardFrame()
{
    ArtCanvas c(kFrameSize);
    QPainter& p = c.painter();
    const QRectF card = QRectF(QPointF(0, 0), kFrameSize).adjusted(2, 1.5, -2, -3);
    const QPainterPath outline = roundedRectPath(card, 4);
    paintSoftShadow(p, outline, QPointF(0, 1.5), 3, QColor(0, 0, 0, 90));
    QLinearGradient body(0, card.top(), 0, card.bottom());
    body.setColorAt(0.0, kCardLight);
    body.setColorAt(1.0, kCardDark);
    p.fillPath(outline, body);
    p.setPen(QPen(kCardEdge, 0.75));
    p.drawPath(outline);
    // The window the player shows through: a recessed paper-white field with a shadowed top edge.
    const QRectF window = kPlayerWindow;
    p.fillRect(window, Qt::white);
    QLinearGradient inset(0, window.top(), 0, window.top() + 4);
    inset.setColorAt(0.0, QColor(0, 0, 0, 60));
    inset.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(window.left(), window.top(), window.width(), 4), inset);
    p.setPen(QPen(QColor(0, 0, 0, 70), 0.75));
    p.setBrush(Qt::NoBrush);
    p.drawRect(window);
    return c.finish();
}

QImage drawCardButton(CardButton button)
{
    constexpr double side = 56;
    ArtCanvas c(QSizeF(side, side));
    QPainter& p = c.painter();
    const QRectF disc(6, 6, side - 12, side - 12);
    QPainterPath round;
    round.addEllipse(disc);
    paintSoftShadow(p, round, QPointF(0, 1.5), 3, QColor(0, 0, 0, 110));
    QRadialGradient fill(disc.center() - QPointF(0, disc.height() / 4), disc.width() * 0.75);
    fill.setColorAt(0.0, QColor(70, 64, 60, 215));
    fill.setColorAt(1.0, QColor(28, 24, 22, 215));
    p.fillPath(round, fill);
    p.setPen(QPen(QColor(255, 255, 255, 200), 2));
    p.drawEllipse(disc);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    const QPointF mid = disc.center();
    if (button == CardButton::Play) {
        // Moved right of the centre: a triangle centred by its box looks left-heavy.
        const double r = disc.width() * 0.24;
        const QPointF points[] = {mid + QPointF(-r * 0.7, -r), mid + QPointF(-r * 0.7, r), mid + QPointF(r * 1.1, 0)};
        p.drawPolygon(points, 3);
    } else {
        const double h = disc.height() * 0.42;
        const double w = disc.width() * 0.12;
        p.drawRoundedRect(QRectF(mid.x() - w * 1.6, mid.y() - h / 2, w, h), 1.5, 1.5);
        p.drawRoundedRect(QRectF(mid.x() + w * 0.6, mid.y() - h / 2, w, h), 1.5, 1.5);
    }
    return c.finish();
}

QImage drawChosenMark()
{
    // A bright green disc with a white tick, as large as the play button: seen at once on a faded card,
    // on a light strip as on a dark one.
    constexpr double side = 56;
    ArtCanvas c(QSizeF(side, side));
    QPainter& p = c.painter();
    const QRectF disc(5, 5, side - 10, side - 10);
    QPainterPath round;
    round.addEllipse(disc);
    paintSoftShadow(p, round, QPointF(0, 1.5), 3, QColor(0, 0, 0, 120));
    QRadialGradient fill(disc.center() - QPointF(0, disc.height() / 4), disc.width() * 0.75);
    fill.setColorAt(0.0, QColor(86, 190, 92));
    fill.setColorAt(1.0, QColor(30, 128, 48));
    p.fillPath(round, fill);
    p.setPen(QPen(Qt::white, 2.5));
    p.drawEllipse(disc);
    p.setPen(QPen(Qt::white, 5.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF mid = disc.center();
    const QPointF tick[] = {mid + QPointF(-10, 1), mid + QPointF(-3, 8), mid + QPointF(11, -8)};
    p.drawPolyline(tick, 3);
    return c.finish();
}

QImage drawDeleteButton()
{
    constexpr double side = 20;
    ArtCanvas c(QSizeF(side, side));
    QPainter& p = c.painter();
    const QRectF disc(1.5, 1.5, side - 3, side - 3);
    QRadialGradient fill(disc.center() - QPointF(0, 3), disc.width() * 0.7);
    fill.setColorAt(0.0, QColor(222, 86, 70));
    fill.setColorAt(1.0, QColor(168, 40, 32));
    p.setBrush(fill);
    p.setPen(QPen(QColor(255, 255, 255, 230), 1.25));
    p.drawEllipse(disc);
    p.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap));
    const double r = 3.6;
    const QPointF mid = disc.center();
    p.drawLine(mid + QPointF(-r, -r), mid + QPointF(r, r));
    p.drawLine(mid + QPointF(-r, r), mid + QPointF(r, -r));
    return c.finish();
}

QImage drawBackgroundTag()
{
    constexpr QSizeF size(60, 28);
    ArtCanvas c(size);
    QPainter& p = c.painter();
    // A luggage-label tag hanging into the player's corner, holding a small landscape.
    const QRectF tag(8, 3, size.width() - 11, size.height() - 7);
    QPainterPath shape;
    shape.moveTo(tag.left(), tag.center().y());
    shape.lineTo(tag.left() + 8, tag.top());
    shape.lineTo(tag.right() - 3, tag.top());
    shape.quadTo(tag.topRight(), QPointF(tag.right(), tag.top() + 3));
    shape.lineTo(tag.right(), tag.bottom() - 3);
    shape.quadTo(tag.bottomRight(), QPointF(tag.right() - 3, tag.bottom()));
    shape.lineTo(tag.left() + 8, tag.bottom());
    shape.closeSubpath();
    paintSoftShadow(p, shape, QPointF(0, 1), 2, QColor(0, 0, 0, 100));
    p.setPen(QPen(QColor(120, 82, 40), 0.75));
    p.setBrush(QColor(243, 196, 92));
    p.drawPath(shape);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(tag.left() + 7, tag.center().y()), 2, 2);
    paintLandscape(p, QRectF(tag.left() + 14, tag.top() + 4, tag.width() - 19, tag.height() - 8), 2);
    return c.finish();
}

QImage drawDeskBackgroundTag(DeskTagLook look)
{
    constexpr QSizeF size(16, 44);
    ArtCanvas c(size);
    QPainter& p = c.painter();
    const bool editing = look == DeskTagLook::Editing;
    // The card's tag turned upright, hanging on its string beside the background's controls: kraft while
    // the project shows a library background, signal red while the background itself is being drawn.
    const QRectF tag(1.5, 5, size.width() - 3, size.height() - 7);
    const qreal cut = 4;
    QPainterPath shape;
    shape.moveTo(tag.left(), tag.top() + cut);
    shape.lineTo(tag.left() + cut, tag.top());
    shape.lineTo(tag.right() - cut, tag.top());
    shape.lineTo(tag.right(), tag.top() + cut);
    shape.lineTo(tag.right(), tag.bottom() - 2);
    shape.quadTo(tag.bottomRight(), QPointF(tag.right() - 2, tag.bottom()));
    shape.lineTo(tag.left() + 2, tag.bottom());
    shape.quadTo(tag.bottomLeft(), QPointF(tag.left(), tag.bottom() - 2));
    shape.closeSubpath();
    paintSoftShadow(p, shape, QPointF(0.5, 1), 2, QColor(0, 0, 0, 110));
    p.setPen(QPen(editing ? QColor(130, 30, 20) : QColor(120, 82, 40), 0.75));
    p.setBrush(editing ? QColor(222, 78, 52) : QColor(243, 196, 92));
    p.drawPath(shape);
    const QPointF hole(tag.center().x(), tag.top() + 3.5);
    p.setPen(QPen(QColor(90, 62, 36), 0.8));
    p.setBrush(Qt::white);
    p.drawEllipse(hole, 1.4, 1.4);
    // The string runs up out of the hole to the top of the picture.
    p.setBrush(Qt::NoBrush);
    p.drawLine(hole, QPointF(hole.x() - 0.5, 0));

    const QRectF scene(tag.left() + 2, tag.top() + 8, tag.width() - 4, 11);
    paintLandscape(p, scene, 1.4);
    const qreal foot = tag.bottom() - 3;
    if (editing) {
        // A pencil at work on the label.
        const QPointF tip(scene.left() + 1.5, foot);
        const QPointF end(scene.right() - 0.5, scene.bottom() + 3);
        p.setPen(QPen(QColor(70, 40, 20), 3.2, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(tip, end);
        p.setPen(QPen(QColor(255, 214, 90), 2.2, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(tip + (end - tip) * 0.3, end);
        p.setPen(QPen(QColor(245, 225, 195), 2.2, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(tip + (end - tip) * 0.12, tip + (end - tip) * 0.3);
    } else {
        // Two lines written on the label.
        p.setPen(QPen(QColor(120, 82, 40), 0.8));
        for (const qreal y : {scene.bottom() + 4, scene.bottom() + 7})
            p.drawLine(QPointF(scene.left() + 0.5, y), QPointF(scene.right() - 0.5, y));
        p.drawLine(QPointF(scene.left() + 0.5, foot), QPointF(scene.center().x(), foot));
    }
    return c.finish();
}
