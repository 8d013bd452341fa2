/*
 * Draws one round badge on a 28-point canvas. The disc is blue for the community and amber for the
 * collection, with a translucent white rim, and a white filmstrip or star is painted on top of it.
 */
#include "GalleryArt.h"

#include "ArtCanvas.h"
#include "RoundedPath.h"

#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

QImage drawGalleryBadge(GalleryBadge badge)
{
    constexpr double side = 28;
    ArtCanvas c(QSizeF(side, side));
    QPainter& p = c.painter();
    const QRectF disc(1.5, 1.5, side - 3, side - 3);
    const bool community = badge == GalleryBadge::Community;
    // The gradient's centre sits 4 points above the disc's, and its radius, 0.75 of the 25-point
    // width, reaches past the rim, so the upper half reads as lit.
    QRadialGradient fill(disc.center() - QPointF(0, 4), disc.width() * 0.75);
    fill.setColorAt(0.0, community ? QColor(96, 156, 214) : QColor(236, 178, 72));
    fill.setColorAt(1.0, community ? QColor(38, 88, 150) : QColor(184, 112, 26));
    p.setBrush(fill);
    p.setPen(QPen(QColor(255, 255, 255, 220), 1.25));
    p.drawEllipse(disc);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    const QPointF mid = disc.center();
    if (community) {
        // A strip of film: a frame with sprocket holes along both edges.
        const QRectF strip(mid.x() - 7, mid.y() - 6, 14, 12);
        QPainterPath film = roundedRectPath(strip, 1.5);
        for (int i = 0; i < 4; ++i) {
            film.addRect(QRectF(strip.left() + 1.2 + i * 3.2, strip.top() + 1, 1.6, 1.6));
            film.addRect(QRectF(strip.left() + 1.2 + i * 3.2, strip.bottom() - 2.6, 1.6, 1.6));
        }
        film.addRect(QRectF(strip.left() + 2, strip.top() + 3.6, strip.width() - 4, strip.height() - 7.2));
        // Odd-even filling turns each inner rectangle into a hole. The eight sprocket holes and
        // the window between their two rows do not overlap, so each one is cut out of the strip.
        film.setFillRule(Qt::OddEvenFill);
        p.drawPath(film);
    } else {
        QPainterPath star;
        for (int i = 0; i < 10; ++i) {
            const double radius = i % 2 == 0 ? 8.0 : 3.4;
            // Points alternate between the outer radius 8 and the inner 3.4, 36 degrees apart. i =
            // 0 lies at minus 90 degrees, straight above the centre, because y grows downward.
            const double angle = -M_PI / 2 + i * M_PI / 5;
            const QPointF point(mid.x() + radius * std::cos(angle), mid.y() + radius * std::sin(angle));
            if (i == 0)
                star.moveTo(point);
            else
                star.lineTo(point);
        }
        star.closeSubpath();
        p.drawPath(star);
    }
    return c.finish();
}
