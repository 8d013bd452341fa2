/*
 * Draws the tool palette's tiles on a shared shadowed card. A brush tile sweeps a tinted copy of
 * that brush's mask along one wave. The eraser tile rubs a gap through a pen stroke, and the fill
 * tile shows a tipped pail. The pressure toggle has a raised light face when off and a sunk dark
 * one when on.
 */
#include "ToolPaletteArt.h"

#include "ArtCanvas.h"
#include "SoftShadow.h"
#include "RoundedPath.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr QSizeF kTileSize(71, 45);
const QColor kInk(52, 38, 28);

// The light card every tile is drawn on.
void paintTileCard(QPainter& p)
{
    // Three points narrower and four shorter than the tile, leaving one more point below than
    // above for the shadow moved down by 1.
    const QPainterPath card = roundedRectPath(QRectF(1.5, 1.5, kTileSize.width() - 3, kTileSize.height() - 4), 6);
    paintSoftShadow(p, card, QPointF(0, 1), 1, QColor(0, 0, 0, 100));
    p.fillPath(card, QColor(250, 246, 236));
    p.setPen(QPen(QColor(150, 124, 92), 1.0));
    p.drawPath(card);
}

// Stamps a brush mask, tinted, along a gentle wave across the tile: what a stroke of that brush leaves.
void stampWave(QPainter& p, BrushMask mask, const QColor& tint, double stampSize)
{
    QImage stamp = drawBrushMask(mask).scaled(QSize(96, 96), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter tinter(&stamp);
    // SourceIn keeps the mask's coverage and replaces its colour with the tint.
    tinter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tinter.fillRect(stamp.rect(), tint);
    tinter.end();
    constexpr int kStamps = 48;
    // The inclusive bound draws 49 stamps, so both ends are reached. x runs from 12 to 59, and y
    // makes one sine period of amplitude 8 about the middle: highest at t = 0.25 (14.5), lowest at
    // t = 0.75 (30.5).
    for (int i = 0; i <= kStamps; ++i) {
        const double t = double(i) / kStamps;
        const double x = 12 + t * (kTileSize.width() - 24);
        const double y = kTileSize.height() / 2 - std::sin(t * 2 * M_PI) * 8;
        p.drawImage(QRectF(x - stampSize / 2, y - stampSize / 2, stampSize, stampSize), stamp);
    }
}

}  // namespace

QImage drawBrushTile(BrushMask mask)
{
    ArtCanvas c(kTileSize);
    QPainter& p = c.painter();
    paintTileCard(p);
    if (mask == BrushMask::Eraser) {
        // A stroke with a clean gap rubbed through it, and the rubber that did it.
        stampWave(p, BrushMask::Pen, kInk, 5);
        p.setPen(Qt::NoPen);
        // The card's own colour painted over the stroke reads as a rubbed-out gap.
        p.setBrush(QColor(250, 246, 236));
        p.drawEllipse(QRectF(26, 12, 18, 22));
        p.save();
        // save and restore limit the rotation to the rubber, which sits at the gap's right edge
        // with its blue band at its left end.
        p.translate(44, 22);
        p.rotate(-30);
        const QRectF rubber(-8, -6, 16, 12);
        p.setPen(QPen(QColor(120, 70, 70), 1.0));
        p.setBrush(QColor(232, 150, 150));
        p.drawRoundedRect(rubber, 2, 2);
        p.setBrush(QColor(90, 110, 170));
        p.drawRoundedRect(QRectF(rubber.left(), rubber.top(), 6, rubber.height()), 2, 2);
        p.restore();
    } else {
        // Airbrush and soft brush stamps are drawn larger, 10 against 7.
        stampWave(p, mask, kInk, mask == BrushMask::Airbrush || mask == BrushMask::SoftBrush ? 10 : 7);
    }
    return c.finish();
}

QImage drawFillTile()
{
    ArtCanvas c(kTileSize);
    QPainter& p = c.painter();
    paintTileCard(p);
    // A tipped pail pouring a pool of colour.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 110, 190));
    p.drawEllipse(QRectF(34, 30, 26, 8));
    p.drawEllipse(QRectF(44, 20, 5, 10));
    p.save();
    p.translate(30, 20);
    p.rotate(-35);
    QPainterPath pail;
    pail.moveTo(-10, -9);
    pail.lineTo(10, -9);
    pail.lineTo(8, 10);
    pail.lineTo(-8, 10);
    pail.closeSubpath();
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(QColor(196, 170, 128));
    p.drawPath(pail);
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree; 0 to 180 degrees draws the ellipse's upper
    // half, the handle above the rim.
    p.drawArc(QRectF(-9, -17, 18, 16), 0, 180 * 16);
    p.restore();
    return c.finish();
}

QImage drawPressureToggle(bool on)
{
    ArtCanvas c(QSizeF(22, 22));
    QPainter& p = c.painter();
    const QPainterPath face = roundedRectPath(QRectF(1.5, 1.5, 19, 19), 5);
    // The on state gets no shadow, so it looks pressed in.
    if (!on)
        paintSoftShadow(p, face, QPointF(0, 1), 1, QColor(0, 0, 0, 110));
    p.fillPath(face, on ? QColor(150, 104, 62) : QColor(250, 246, 236));
    p.setPen(QPen(QColor(110, 80, 52), 1.0));
    p.drawPath(face);
    // A pen tip pressing on a line: the stroke follows the pen's pressure.
    const QColor glyph = on ? QColor(250, 238, 214) : kInk;
    p.save();
    p.translate(11, 10);
    p.rotate(35);
    QPainterPath pen;
    pen.moveTo(0, 6);
    pen.lineTo(-2.5, 1);
    pen.lineTo(-2.5, -7);
    pen.lineTo(2.5, -7);
    pen.lineTo(2.5, 1);
    pen.closeSubpath();
    p.fillPath(pen, glyph);
    p.restore();
    p.setPen(QPen(glyph, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 17), QPointF(17, 17));
    return c.finish();
}
