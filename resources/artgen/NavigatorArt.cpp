/*
 * Draws the zoom navigator's card and its small buttons through ArtCanvas. The card uses the same
 * colours as the layer panel's desk look, with its tab strip on the right edge. It has a single
 * dark groove line and a sunken well for the thumbnail, and no grain pass. Each button is a shared
 * button face with a cream glyph on it.
 */
#include "NavigatorArt.h"

#include "ArtCanvas.h"
#include "ButtonFace.h"
#include "SoftShadow.h"
#include "RoundedPath.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace {

constexpr double kWidth = 243;
constexpr double kHeight = 182;
constexpr double kTabWidth = 25;

}  // namespace

QImage drawNavigatorBackdrop()
{
    ArtCanvas canvas(QSizeF(kWidth, kHeight));
    QPainter& p = canvas.painter();
    // kHeight - 6 leaves 4.5 points under the card for the shadow cast 2 points down.
    const QRectF card(1.5, 1.5, kWidth - 3, kHeight - 6);
    const QPainterPath path = roundedRectPath(card, 9);
    paintSoftShadow(p, path, QPointF(0, 2), 2, QColor(0, 0, 0, 120));
    QLinearGradient body(0, card.top(), 0, card.bottom());
    body.setColorAt(0.0, QColor(76, 61, 51));
    body.setColorAt(1.0, QColor(58, 46, 39));
    p.fillPath(path, body);
    QPainterPath strip;
    // The strip spans x 218 to 243. Intersecting it with the card keeps the card's rounded right
    // corners.
    strip.addRect(QRectF(kWidth - kTabWidth, 0, kTabWidth, kHeight));
    QLinearGradient stripFill(0, card.top(), 0, card.bottom());
    stripFill.setColorAt(0.0, QColor(112, 84, 60));
    stripFill.setColorAt(1.0, QColor(90, 66, 47));
    p.fillPath(path.intersected(strip), stripFill);
    p.setPen(QPen(QColor(0, 0, 0, 90), 1.0));
    p.drawLine(QPointF(kWidth - kTabWidth + 0.5, card.top() + 1), QPointF(kWidth - kTabWidth + 0.5, card.bottom() - 1));
    // The thumbnail sits in a sunken frame.
    const QRectF well(8.5, 8.5, 171, 129);
    p.setPen(QPen(QColor(0, 0, 0, 110), 1.0));
    p.setBrush(QColor(30, 22, 16));
    // The well ends at x 179.5, clear of the strip that starts at 218.
    p.drawRoundedRect(well, 2, 2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 34), 1.0));
    p.drawLine(QPointF(card.left() + 8, card.top() + 1), QPointF(card.right() - 8, card.top() + 1));
    p.setPen(QPen(QColor(36, 27, 21), 1.0));
    p.drawPath(path);
    return canvas.finish();
}

QImage drawNavigatorButton(NavigatorGlyph glyph, bool pressed)
{
    ArtCanvas canvas(QSizeF(26, 26));
    QPainter& p = canvas.painter();
    const QRectF r(1.5, 1.5, 23, 23);
    paintButtonFace(p, r, 5, pressed);
    const QColor ink(244, 234, 210);
    p.setPen(QPen(ink, 2.0, Qt::SolidLine, Qt::RoundCap));
    // The ring has centre (11, 11) and radius 5, so the handle starts at (15, 15), about 0.66
    // outside the ring, and runs to the lower right.
    if (glyph == NavigatorGlyph::ZoomMode) {
        p.drawEllipse(QPointF(11, 11), 5, 5);
        p.drawLine(QPointF(15, 15), QPointF(19.5, 19.5));
    } else {
        // The bar is centred on 13, the middle of the 1.5 to 24.5 face. Further keeps only this
        // bar, and Closer crosses it into a plus.
        p.drawLine(QPointF(8, 13), QPointF(18, 13));
        if (glyph == NavigatorGlyph::Closer)
            p.drawLine(QPointF(13, 8), QPointF(13, 18));
    }
    return canvas.finish();
}
