#include "canvas/ClipBoxTurnArea.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ClipBoxTurnArea {

QRect turnBounds(const QPolygonF& outline, const QRect& host)
{
    if (outline.isEmpty())
        return {};
    const QPointF centre = outline.boundingRect().center();
    qreal radius = 0;
    for (const QPointF& corner : outline)
        radius = std::max(radius, QLineF(centre, corner).length());
    const QRectF square(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
    return square.toAlignedRect().adjusted(-2, -2, 2, 2) & host;
}

QRegion bands(const QPolygonF& outline, int bandRows)
{
    if (outline.size() < 2 || bandRows <= 0)
        return {};
    // One pixel to spare all round: a smoothed edge touches the pixels it passes through.
    const QRect bounds = outline.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
    QRegion region;
    for (int top = bounds.top(); top <= bounds.bottom(); top += bandRows) {
        const int bottom = std::min(top + bandRows - 1, bounds.bottom());
        const qreal y0 = top - 1;
        const qreal y1 = bottom + 2;
        qreal left = std::numeric_limits<qreal>::max();
        qreal right = std::numeric_limits<qreal>::lowest();
        // Where each side of the outline crosses the band and a row either side of it: the band's part of
        // the outline lies between the leftmost and rightmost of those points, the outline being convex.
        for (qsizetype i = 0; i < outline.size(); ++i) {
            QPointF a = outline[i];
            QPointF b = outline[(i + 1) % outline.size()];
            if (a.y() > b.y())
                std::swap(a, b);
            if (b.y() < y0 || a.y() > y1)
                continue;
            const auto xAt = [&](qreal y) {
                return b.y() == a.y() ? a.x() : a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y());
            };
            const qreal from = xAt(std::max(a.y(), y0));
            const qreal to = b.y() == a.y() ? b.x() : xAt(std::min(b.y(), y1));
            left = std::min({left, from, to});
            right = std::max({right, from, to});
        }
        if (left <= right)
            region += QRect(QPoint(int(std::floor(left)) - 1, top), QPoint(int(std::ceil(right)) + 1, bottom));
    }
    return region;
}

}  // namespace ClipBoxTurnArea
