#include "PanelChromeArt.h"

#include "ArtCanvas.h"
#include "Noise.h"
#include "SoftShadow.h"
#include "RoundedPath.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>

namespace {

constexpr int kScale = ArtCanvas::kScale;
const QColor kWalnutTop(78, 62, 51);
const QColor kWalnutBottom(56, 44, 37);
const QColor kRim(34, 26, 20);
const QColor kCream(233, 235, 214);

// A faint fibre along the rows, so that a card reads as wood and not as a flat fill.
void addGrain(QImage& image, std::uint32_t seed, double strength)
{
    const Noise noise(seed);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int a = qAlpha(row[x]);
            if (a == 0)
                continue;
            const double f = 1.0 + (noise.fbm(x * 0.04, y * 0.25, 3) - 0.5) * strength;
            auto scale = [&](int c) { return std::clamp(static_cast<int>(c * f), 0, a); };
            row[x] = qRgba(scale(qRed(row[x])), scale(qGreen(row[x])), scale(qBlue(row[x])), a);
        }
    }
}

// The dark walnut card of the panels: a body with light on its top edge and a thin darker rim.
QImage walnutCard(QSizeF size, double radius, std::uint32_t seed)
{
    ArtCanvas c(size);
    QPainter& p = c.painter();
    const QRectF card = QRectF(QPointF(0, 0), size).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath path = roundedRectPath(card, radius);
    QLinearGradient body(0, card.top(), 0, card.bottom());
    body.setColorAt(0.0, kWalnutTop);
    body.setColorAt(1.0, kWalnutBottom);
    p.fillPath(path, body);
    p.setPen(QPen(QColor(255, 255, 255, 30), 1.0));
    p.drawLine(QPointF(card.left() + radius, card.top() + 1), QPointF(card.right() - radius, card.top() + 1));
    p.setPen(QPen(kRim, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    QImage image = c.finish();
    addGrain(image, seed, 0.10);
    return image;
}

// A groove across a card: a dark line with a light one under it.
void paintGroove(QPainter& p, QPointF from, QPointF to)
{
    p.setPen(QPen(QColor(0, 0, 0, 70), 1.0));
    p.drawLine(from, to);
    p.setPen(QPen(QColor(255, 255, 255, 20), 1.0));
    p.drawLine(from + QPointF(0, 1), to + QPointF(0, 1));
}

// A rounded button of lighter, warmer wood; pressed, it is darker and sunk, with its light edge gone.
void paintWoodButton(QPainter& p, const QRectF& r, double radius, bool pressed)
{
    const QPainterPath path = roundedRectPath(r, radius);
    if (!pressed)
        paintSoftShadow(p, path, QPointF(0, 1), 1, QColor(0, 0, 0, 110));
    QLinearGradient fill(0, r.top(), 0, r.bottom());
    fill.setColorAt(0.0, pressed ? QColor(118, 82, 50) : QColor(166, 118, 74));
    fill.setColorAt(1.0, pressed ? QColor(104, 72, 44) : QColor(128, 88, 54));
    p.fillPath(path, fill);
    if (!pressed) {
        p.setPen(QPen(QColor(255, 236, 200, 70), 1.0));
        p.drawLine(QPointF(r.left() + radius, r.top() + 1), QPointF(r.right() - radius, r.top() + 1));
    } else {
        QLinearGradient shade(0, r.top(), 0, r.top() + 6);
        shade.setColorAt(0.0, QColor(0, 0, 0, 70));
        shade.setColorAt(1.0, QColor(0, 0, 0, 0));
        p.fillPath(path, shade);
    }
    p.setPen(QPen(QColor(44, 30, 18), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// A sheet of drawing paper with a turned corner, the program's sign for a frame.
void paintSheet(QPainter& p, const QRectF& r)
{
    const double fold = r.width() * 0.28;
    QPainterPath sheet;
    sheet.moveTo(r.topLeft());
    sheet.lineTo(r.right() - fold, r.top());
    sheet.lineTo(r.right(), r.top() + fold);
    sheet.lineTo(r.bottomRight());
    sheet.lineTo(r.bottomLeft());
    sheet.closeSubpath();
    paintSoftShadow(p, sheet, QPointF(0, 1.5), 2, QColor(0, 0, 0, 120));
    QLinearGradient paper(0, r.top(), 0, r.bottom());
    paper.setColorAt(0.0, QColor(250, 246, 234));
    paper.setColorAt(1.0, QColor(232, 226, 208));
    p.fillPath(sheet, paper);
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    corner.closeSubpath();
    p.fillPath(corner, QColor(208, 200, 178));
    p.setPen(QPen(QColor(120, 104, 80), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawPath(sheet);
}

}  // namespace

QImage drawWalnutCard(QSizeF size, double radius, std::uint32_t seed)
{
    return walnutCard(size, radius, seed);
}

QImage drawAlertCard()
{
    // The alert's view with its window's 22-point band; the groove runs under the title.
    QImage image = walnutCard(QSizeF(380, 212), 10, 7101);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kScale, kScale);
    paintGroove(p, QPointF(48, 63.5), QPointF(332, 63.5));
    return image;
}

QImage drawAlertButton(bool pressed)
{
    ArtCanvas c(QSizeF(120, 36));
    paintWoodButton(c.painter(), QRectF(1.5, 1.5, 117, 32), 8, pressed);
    QImage image = c.finish();
    addGrain(image, pressed ? 7203 : 7202, 0.08);
    return image;
}

QImage drawOptionCard()
{
    QImage image = walnutCard(QSizeF(313, 165), 10, 7301);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kScale, kScale);
    paintGroove(p, QPointF(24, 68.5), QPointF(289, 68.5));
    return image;
}

QImage drawFrameChoice(FrameChoice choice)
{
    ArtCanvas c(QSizeF(137, 83));
    QPainter& p = c.painter();
    // A shallow tray that the choice's title sits in, under the sign.
    const QPainterPath tray = roundedRectPath(QRectF(4.5, 4.5, 128, 74), 8);
    p.fillPath(tray, QColor(0, 0, 0, 38));
    p.setPen(QPen(QColor(255, 255, 255, 18), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tray.translated(0, 1));
    p.setPen(QPen(QColor(0, 0, 0, 60), 1.0));
    p.drawPath(tray);

    const QRectF sheet(54, 10, 29, 34);
    paintSheet(p, sheet);
    if (choice == FrameChoice::Delete) {
        // A soft red badge with a cross: the frame goes away.
        const QPointF centre(sheet.right() - 2, sheet.bottom() - 4);
        QRadialGradient badge(centre - QPointF(2, 2), 11);
        badge.setColorAt(0.0, QColor(214, 104, 84));
        badge.setColorAt(1.0, QColor(168, 64, 50));
        p.setPen(QPen(QColor(90, 30, 22), 0.8));
        p.setBrush(badge);
        p.drawEllipse(centre, 9, 9);
        p.setPen(QPen(kCream, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(centre + QPointF(-3.6, -3.6), centre + QPointF(3.6, 3.6));
        p.drawLine(centre + QPointF(-3.6, 3.6), centre + QPointF(3.6, -3.6));
    } else {
        // Pencil lines on the sheet, half wiped away by an eraser: the frame stays, its drawing goes.
        p.setPen(QPen(QColor(92, 86, 78), 1.1, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(58, 20), QPointF(70, 18));
        p.drawLine(QPointF(58, 25), QPointF(66, 24));
        p.drawLine(QPointF(58, 30), QPointF(62, 30));
        p.save();
        p.translate(sheet.right() - 3, sheet.bottom() - 6);
        p.rotate(-35);
        const QRectF eraser(-10, -5, 20, 10);
        const QPainterPath body = roundedRectPath(eraser, 2.5);
        paintSoftShadow(p, body, QPointF(0, 1), 1, QColor(0, 0, 0, 110));
        p.fillPath(body, QColor(226, 150, 150));
        const QPainterPath sleeve = roundedRectPath(QRectF(0, -5, 10, 10), 2.5);
        p.fillPath(sleeve, QColor(96, 124, 156));
        p.setPen(QPen(QColor(70, 40, 40), 0.8));
        p.setBrush(Qt::NoBrush);
        p.drawPath(body);
        p.restore();
    }
    return c.finish();
}

QImage drawRepeatCard()
{
    return walnutCard(QSizeF(220, 108), 10, 7401);
}

QImage drawRepeatButton(RepeatSign sign, bool pressed)
{
    ArtCanvas c(QSizeF(36, 36));
    QPainter& p = c.painter();
    paintWoodButton(p, QRectF(2.5, 2.5, 31, 31), 15.5, pressed);
    p.setPen(QPen(kCream, 2.6, Qt::SolidLine, Qt::RoundCap));
    const QPointF centre(18, pressed ? 18.5 : 18);
    p.drawLine(centre - QPointF(6.5, 0), centre + QPointF(6.5, 0));
    if (sign == RepeatSign::Plus)
        p.drawLine(centre - QPointF(0, 6.5), centre + QPointF(0, 6.5));
    return c.finish();
}

QImage drawScrollPart(ScrollPart part)
{
    // Every part is drawn lying down (left to right) and turned a quarter for the vertical bar, whose
    // upper end then comes from the left end; the right end is the left one mirrored.
    const bool vertical = part >= ScrollPart::VerticalTrack;
    const int kind = static_cast<int>(part) % 4;  // track, first end, second end, knob
    if (kind == 2) {
        const QImage first = drawScrollPart(vertical ? ScrollPart::VerticalUp : ScrollPart::HorizontalLeft);
        return vertical ? first.mirrored(false, true) : first.mirrored(true, false);
    }
    const QSizeF lying = kind == 3 ? QSizeF(32, 12) : QSizeF(kind == 0 ? 20 : 6, 20);
    ArtCanvas c(lying);
    QPainter& p = c.painter();
    const QColor groove(0, 0, 0, 46);
    const QColor grooveEdge(0, 0, 0, 70);
    const double top = 6;
    const double bottom = 14;
    if (kind == 0) {
        p.fillRect(QRectF(0, top, lying.width(), bottom - top), groove);
        p.fillRect(QRectF(0, top, lying.width(), 1), grooveEdge);
        p.fillRect(QRectF(0, bottom, lying.width(), 1), QColor(255, 255, 255, 26));
    } else if (kind == 1) {
        // The groove's rounded end.
        QPainterPath end;
        end.moveTo(6, top);
        end.arcTo(QRectF(2, top, 8, bottom - top), 90, 180);
        end.closeSubpath();
        p.fillPath(end, groove);
        p.setPen(QPen(grooveEdge, 1.0));
        p.drawArc(QRectF(2.5, top + 0.5, 7, bottom - top - 1), 90 * 16, 90 * 16);
    } else {
        const QPainterPath knob = roundedRectPath(QRectF(0.5, 0.5, 31, 11), 5.5);
        QLinearGradient fill(0, 0, 0, 12);
        fill.setColorAt(0.0, QColor(184, 140, 96));
        fill.setColorAt(1.0, QColor(140, 100, 64));
        p.fillPath(knob, fill);
        p.setPen(QPen(QColor(255, 240, 214, 80), 1.0));
        p.drawLine(QPointF(5, 1.5), QPointF(27, 1.5));
        p.setPen(QPen(QColor(60, 40, 24), 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawPath(knob);
    }
    QImage image = c.finish();
    if (!vertical)
        return image;
    // Turned clockwise the left end is on top, as the up image needs.
    QTransform turn;
    turn.rotate(90);
    return image.transformed(turn);
}
