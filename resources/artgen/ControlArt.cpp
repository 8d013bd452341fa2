/*
 * Draws brass and walnut control parts: slider grooves and knobs, the page roller's drum and its
 * step buttons, and the canvas rotation button. Two private helpers feed the public functions.
 * groove paints a rounded dark channel on its own canvas, and paintBrass paints a shadowed brass
 * cap onto a caller's painter; the buttons use paintButtonFace. Each public function builds its
 * own ArtCanvas and returns its finished picture, so none depends on another being called first.
 */
#include "ControlArt.h"

#include "ArtCanvas.h"
#include "ButtonFace.h"
#include "SoftShadow.h"
#include "RoundedPath.h"

#include <QLinearGradient>
#include <QPainterPath>

#include <cmath>

namespace {

const QColor kBrassLight(232, 204, 140);
const QColor kBrassDark(150, 112, 52);
const QColor kGrooveDark(40, 28, 20);

QImage groove(QSizeF size, Qt::Orientation along)
{
    ArtCanvas c(size);
    QPainter& p = c.painter();
    // Insets by a quarter point on every side. The radius is half the shorter side, which rounds
    // both ends fully: 1.25 for the 60 x 3 track.
    const QRectF r = QRectF(QPointF(0, 0), size).adjusted(0.25, 0.25, -0.25, -0.25);
    const double radius = std::min(r.width(), r.height()) / 2;
    // The gradient runs across the groove, not along it: top to bottom for a horizontal groove,
    // left to right for a vertical one. The dark side therefore stays on the same edge whatever
    // the length.
    QLinearGradient fill(0, 0, along == Qt::Horizontal ? 0 : size.width(), along == Qt::Horizontal ? size.height() : 0);
    fill.setColorAt(0.0, kGrooveDark);
    fill.setColorAt(1.0, QColor(92, 70, 52));
    const QPainterPath path = roundedRectPath(r, radius);
    p.fillPath(path, fill);
    return c.finish();
}

// A brass cap with light from above and a darker rim.
void paintBrass(QPainter& p, const QRectF& r, double radius)
{
    const QPainterPath path = roundedRectPath(r, radius);
    paintSoftShadow(p, path, QPointF(0, 1), 1, QColor(0, 0, 0, 120));
    QLinearGradient fill(0, r.top(), 0, r.bottom());
    fill.setColorAt(0.0, kBrassLight);
    fill.setColorAt(1.0, kBrassDark);
    p.fillPath(path, fill);
    p.setPen(QPen(QColor(96, 68, 30), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

}  // namespace

QImage drawSliderTrack(SliderAxisArt axis)
{
    // The horizontal track is stretched to its length; the vertical groove is drawn at the slider's width.
    if (axis == SliderAxisArt::Horizontal)
        return groove(QSizeF(60, 3), Qt::Horizontal);
    ArtCanvas c(QSizeF(28, 120));
    QImage line = groove(QSizeF(4, 120), Qt::Vertical);
    // The 4-wide groove starts at x 12, which centres it in the 28-wide canvas (12 + 2 = 14).
    c.painter().drawImage(QRectF(12, 0, 4, 120), line);
    return c.finish();
}

QImage drawSliderKnob(SliderAxisArt axis)
{
    const QSizeF size = axis == SliderAxisArt::Horizontal ? QSizeF(20, 22) : QSizeF(28, 20);
    ArtCanvas c(size);
    QPainter& p = c.painter();
    const QRectF body = axis == SliderAxisArt::Horizontal ? QRectF(3, 2, 14, 18) : QRectF(2, 4, 24, 12);
    paintBrass(p, body, 3);
    // Grip lines across the knob, along the way it moves.
    p.setPen(QPen(QColor(110, 80, 36, 160), 0.8));
    // Three lines at offsets -1, 0 and 1 around the body's centre: x 7, 10 and 13 on the
    // horizontal knob, y 7.5, 10 and 12.5 on the vertical one.
    for (int i = -1; i <= 1; ++i) {
        if (axis == SliderAxisArt::Horizontal)
            p.drawLine(QPointF(10 + 3 * i, 7), QPointF(10 + 3 * i, 15));
        else
            p.drawLine(QPointF(8, 10 + 2.5 * i), QPointF(20, 10 + 2.5 * i));
    }
    return c.finish();
}

QImage drawRollerWheel(RollerWheelArt state)
{
    const QSizeF size(44, 90);
    ArtCanvas c(size);
    QPainter& p = c.painter();
    const QRectF drum(6, 4, 32, 82);
    const QPainterPath path = roundedRectPath(drum, 8);
    paintSoftShadow(p, path, QPointF(0, 1.5), 2, QColor(0, 0, 0, 130));
    // The drum is lit across its width, so it reads as round.
    QLinearGradient fill(drum.left(), 0, drum.right(), 0);
    fill.setColorAt(0.0, QColor(70, 52, 38));
    fill.setColorAt(0.45, QColor(168, 124, 80));
    fill.setColorAt(1.0, QColor(60, 44, 32));
    p.fillPath(path, fill);
    // Ribs, crowded at the ends as on a turning cylinder; turning moves them by half a rib.
    const double phase = state == RollerWheelArt::Back ? -0.5 : state == RollerWheelArt::Forward ? 0.5 : 0.0;
    p.setClipPath(path);
    for (int i = -1; i <= 12; ++i) {
        // With phase 0, i from -1 to 12 gives t from -1/11 to 12/11. That is one rib beyond each
        // end, so a half-rib shift never leaves an end bare; the clip path hides whatever falls
        // outside the drum.
        const double t = (i + phase) / 11.0;  // 0..1 over the visible half turn
        // y = 45 - cos(t·π)·41: t 0 puts a rib at the top (y 4), t 0.5 in the middle (45) and t 1
        // at the bottom (86). The cosine packs the ribs closer near both ends.
        const double y = drum.center().y() - std::cos(t * M_PI) * drum.height() / 2;
        p.setPen(QPen(QColor(34, 24, 16, 200), 1.0));
        p.drawLine(QPointF(drum.left(), y), QPointF(drum.right(), y));
        p.setPen(QPen(QColor(255, 230, 190, 60), 0.6));
        p.drawLine(QPointF(drum.left(), y + 1), QPointF(drum.right(), y + 1));
    }
    // Clipping is switched off before the outline is drawn. Otherwise the path's own clip would
    // cut away the outer half of the 1-point stroke.
    p.setClipping(false);
    p.setPen(QPen(QColor(30, 20, 14), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    // A brass arrow beside the drum shows the turn.
    if (state != RollerWheelArt::Standing) {
        const double dir = state == RollerWheelArt::Forward ? 1 : -1;
        const double cy = drum.center().y();
        QPainterPath arrow;
        // With dir +1 (Forward) the point lies 12 below the centre and the base 2 above it, so the
        // arrow points down; Back flips it up. The arrow spans x 38 to 44, to the right of the
        // drum's edge at 38.
        arrow.moveTo(41, cy + dir * 12);
        arrow.lineTo(38, cy - dir * 2);
        arrow.lineTo(44, cy - dir * 2);
        arrow.closeSubpath();
        p.fillPath(arrow, kBrassLight);
    }
    return c.finish();
}

QImage drawRollerButton(bool forward, bool pressed)
{
    ArtCanvas c(QSizeF(16, 20));
    QPainter& p = c.painter();
    const QRectF r(1.5, 1.5, 13, 17);
    paintButtonFace(p, r, 4, pressed);
    QPainterPath arrow;
    const double dir = forward ? 1 : -1;
    // Forward gives the tip at y 14.5 below a base at 6.5, pointing down; backward mirrors this
    // about y 10.
    arrow.moveTo(8, 10 + dir * 4.5);
    arrow.lineTo(4, 10 - dir * 3.5);
    arrow.lineTo(12, 10 - dir * 3.5);
    arrow.closeSubpath();
    p.fillPath(arrow, QColor(240, 228, 200));
    return c.finish();
}

QImage drawRotateCanvasButton()
{
    constexpr double side = 30;
    ArtCanvas c(QSizeF(side, side));
    QPainter& p = c.painter();
    paintButtonFace(p, QRectF(1.5, 1.5, side - 3, side - 3), 7, false);
    const QColor ink(240, 228, 200);
    // A small tilted sheet in the middle.
    p.save();
    p.translate(side / 2, side / 2);
    p.rotate(-18);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRect(QRectF(-4.5, -3.5, 9, 7));
    p.restore();
    // Three quarters of a circle round it, with an arrowhead where it turns.
    const QRectF ring(6.5, 6.5, side - 13, side - 13);
    p.setPen(QPen(ink, 2.0, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt arc angles are in sixteenths of a degree, counter-clockwise from three o'clock. The arc
    // starts at 100° and sweeps 270° to end at 370°, just above three o'clock.
    p.drawArc(ring, 100 * 16, 270 * 16);
    // Radians of the arc's end. The sine is subtracted because y grows downward. With radius 8.5
    // around (15, 15), the tip comes to about (23.4, 13.5).
    const double end = (100 + 270) * M_PI / 180;
    const QPointF tip(ring.center().x() + std::cos(end) * ring.width() / 2,
                      ring.center().y() - std::sin(end) * ring.height() / 2);
    QPainterPath head;
    head.moveTo(tip + QPointF(3.5, -1.5));
    head.lineTo(tip + QPointF(-1.5, -3.5));
    head.lineTo(tip + QPointF(-0.5, 2.5));
    head.closeSubpath();
    p.fillPath(head, ink);
    return c.finish();
}
