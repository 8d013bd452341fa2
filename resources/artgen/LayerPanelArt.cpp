/*
 * Paints the layer panel's backdrop and the parts of its rows. The backdrop goes straight into a
 * 212 x 217 pixel image: a soft shadow, then a rounded card in the chosen look's palette, a tab
 * strip down the left edge, a groove, a top highlight and a dark rim. Only after the painter has
 * ended does a grain pass rewrite the pixels. The row bar and the eye toggle are drawn through
 * ArtCanvas and returned by its finish.
 */
#include "LayerPanelArt.h"

#include "ArtCanvas.h"
#include "Noise.h"
#include "SoftShadow.h"
#include "RoundedPath.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr int kWidth = 212;
constexpr int kHeight = 217;
constexpr int kTabWidth = 25;
// The card is 7 pixels shorter than the image, which leaves 5.5 pixels under it for the shadow
// cast 2 pixels down.
const QRectF kCard(1.5, 1.5, kWidth - 3.0, kHeight - 7.0);  // room below for the shadow

struct Palette {
    QColor bodyTop, bodyBottom, stripTop, stripBottom, edge;
};

Palette paletteFor(LayerPanelLook look)
{
    if (look == LayerPanelLook::Desk)
        return {QColor(76, 61, 51), QColor(58, 46, 39), QColor(112, 84, 60), QColor(90, 66, 47), QColor(36, 27, 21)};
    return {QColor(58, 62, 68), QColor(42, 45, 50), QColor(70, 75, 82), QColor(54, 58, 64), QColor(24, 26, 30)};
}

// A faint surface texture, so the card reads as a material and not as a flat fill.
void addGrain(QImage& image, LayerPanelLook look)
{
    const Noise noise(look == LayerPanelLook::Desk ? 515 : 616);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int a = qAlpha(row[x]);
            if (a == 0)
                continue;
            // fbm lies in [0, 1), so f stays within [0.95, 1.05). Sampling x at 0.08 against y at
            // 0.5 stretches the streaks along the rows. With fbm 0.9, f is 1.04 and a channel of
            // 100 becomes 104.
            const double f = 1.0 + (noise.fbm(x * 0.08, y * 0.5, 3) - 0.5) * 0.10;
            // The image is premultiplied, so no channel may exceed alpha; clamping to a keeps a
            // brightened pixel valid.
            auto scale = [&](int c) { return std::clamp(static_cast<int>(c * f), 0, a); };
            row[x] = qRgba(scale(qRed(row[x])), scale(qGreen(row[x])), scale(qBlue(row[x])), a);
        }
    }
}

} // namespace

QImage drawLayerPanelBackdrop(LayerPanelLook look)
{
    const Palette c = paletteFor(look);
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    const QPainterPath card = roundedRectPath(kCard, 9);
    paintSoftShadow(p, card, QPointF(0, 2), 2, QColor(0, 0, 0, 120));

    QLinearGradient body(0, kCard.top(), 0, kCard.bottom());
    body.setColorAt(0.0, c.bodyTop);
    body.setColorAt(1.0, c.bodyBottom);
    p.fillPath(card, body);

    QPainterPath strip;
    strip.addRect(QRectF(0, 0, kTabWidth, kHeight));
    QLinearGradient stripFill(0, kCard.top(), 0, kCard.bottom());
    stripFill.setColorAt(0.0, c.stripTop);
    stripFill.setColorAt(1.0, c.stripBottom);
    // Intersecting the strip with the card keeps it inside the card's rounded left corners,
    // instead of filling a square column.
    p.fillPath(card.intersected(strip), stripFill);

    // A groove between the strip and the body: a dark line with a light one beside it.
    p.setPen(QPen(QColor(0, 0, 0, 90), 1.0));
    // The half-pixel offsets centre each 1-pixel line on a whole pixel column, 24 for the dark
    // line and 25 for the light one, so the groove stays sharp under antialiasing.
    p.drawLine(QPointF(kTabWidth - 0.5, kCard.top() + 1), QPointF(kTabWidth - 0.5, kCard.bottom() - 1));
    p.setPen(QPen(QColor(255, 255, 255, 22), 1.0));
    p.drawLine(QPointF(kTabWidth + 0.5, kCard.top() + 1), QPointF(kTabWidth + 0.5, kCard.bottom() - 1));

    // Light catches the top edge; the rim is a thin darker line.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 34), 1.0));
    p.drawLine(QPointF(kCard.left() + 8, kCard.top() + 1), QPointF(kCard.right() - 8, kCard.top() + 1));
    p.setPen(QPen(c.edge, 1.0));
    p.drawPath(card);
    // The painter must end before addGrain rewrites the pixels through scanLine.
    p.end();

    addGrain(image, look);
    return image;
}

QImage drawLayerBar(bool selected)
{
    ArtCanvas canvas(QSizeF(176, 56));
    QPainter& p = canvas.painter();
    // The bar is inset by 1 so that its 1-point outline stays inside the 176 x 56 canvas.
    const QRectF r(1, 1, 174, 54);
    const QPainterPath bar = roundedRectPath(r, 6);
    QLinearGradient fill(0, r.top(), 0, r.bottom());
    if (selected) {
        // The chosen row glows in warm brass, like a lit label.
        fill.setColorAt(0.0, QColor(178, 138, 78));
        fill.setColorAt(1.0, QColor(134, 98, 52));
    } else {
        // Unselected, the bar is only translucent black, which darkens whatever backdrop lies
        // under it.
        fill.setColorAt(0.0, QColor(0, 0, 0, 60));
        fill.setColorAt(1.0, QColor(0, 0, 0, 40));
    }
    p.fillPath(bar, fill);
    p.setPen(QPen(selected ? QColor(236, 204, 140) : QColor(255, 255, 255, 30), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(bar);
    return canvas.finish();
}

QImage drawLayerVisibleToggle(bool visible)
{
    ArtCanvas canvas(QSizeF(38, 42));
    QPainter& p = canvas.painter();
    const QPointF c(19, 21);
    QPainterPath eye;
    eye.moveTo(c.x() - 11, c.y());
    // Two quadratic curves run between points 11 left and right of the centre. Their control
    // points sit 10 above and 10 below, so the outline bulges 5 points each way.
    eye.quadTo(c.x(), c.y() - 10, c.x() + 11, c.y());
    eye.quadTo(c.x(), c.y() + 10, c.x() - 11, c.y());
    const QColor ink = visible ? QColor(240, 226, 196) : QColor(150, 136, 120);
    p.setPen(QPen(ink, 1.6));
    p.setBrush(Qt::NoBrush);
    if (visible) {
        p.drawPath(eye);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(c, 3.4, 3.4);
    } else {
        // A closed lid with lashes.
        QPainterPath lid;
        lid.moveTo(c.x() - 11, c.y());
        // Only the lower curve remains. Its control point 8 below puts the lid's lowest point 4
        // below the centre, where the middle lash starts.
        lid.quadTo(c.x(), c.y() + 8, c.x() + 11, c.y());
        p.drawPath(lid);
        // i runs through -1, 0 and 1. Each lash goes from 4 to 8 below the centre, and the outer
        // ones lean outward from 6 to 7.5 points off centre.
        for (int i = -1; i <= 1; ++i)
            p.drawLine(QPointF(c.x() + 6 * i, c.y() + 4), QPointF(c.x() + 7.5 * i, c.y() + 8));
    }
    return canvas.finish();
}
