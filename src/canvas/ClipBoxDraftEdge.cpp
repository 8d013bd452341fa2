/*
 * Lays out the clip box's draft shapes as plain rectangles. band cuts the frame around the content
 * into top, left, right and bottom strips and slices each into pieces no taller than mostRows.
 * dashes walks the content's outline side by side and carries the dash pattern's phase across each
 * corner. Each dash becomes a one-point-wide rectangle centred on the edge.
 */
#include "canvas/ClipBoxDraftEdge.h"

#include <algorithm>
#include <cmath>

namespace ClipBoxDraftEdge {

namespace {

// Empty strips add nothing. Example: a strip 100 rows high with mostRows 48 gives slices of 48, 48
// and 4.
void addInRowBands(QList<QRectF>& rects, const QRectF& rect, qreal mostRows)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    for (qreal top = rect.top(); top < rect.bottom(); top += mostRows)
        rects.append(QRectF(rect.left(), top, rect.width(), std::min(mostRows, rect.bottom() - top)));
}

}  // namespace

QList<QRectF> band(const QSizeF& box, const QRectF& content, qreal mostRows)
{
    QList<QRectF> rects;
    const qreal width = box.width();
    // The top and bottom strips span the full width and the side strips only the content's height,
    // so no corner is covered twice.
    addInRowBands(rects, QRectF(0, 0, width, content.top()), mostRows);
    addInRowBands(rects, QRectF(0, content.top(), content.left(), content.height()), mostRows);
    addInRowBands(rects, QRectF(content.right(), content.top(), width - content.right(), content.height()), mostRows);
    addInRowBands(rects, QRectF(0, content.bottom(), width, box.height() - content.bottom()), mostRows);
    return rects;
}

QList<QRectF> dashes(const QRectF& content)
{
    QList<QRectF> rects;
    if (content.isEmpty())
        return rects;
    // The pattern runs on around the corners, as a pen's does along an outline: across the top, down the
    // right side, back along the bottom and up the left side.
    const QPointF corners[] = {content.topLeft(), content.topRight(), content.bottomRight(), content.bottomLeft()};
    const qreal period = kDash + kGap;
    qreal sideStart = 0;  // how far along the outline the side starts
    for (int side = 0; side < 4; ++side) {
        const QPointF from = corners[side];
        const QPointF to = corners[(side + 1) % 4];
        const bool across = side % 2 == 0;
        const qreal length = across ? content.width() : content.height();
        // Starting from the last period boundary before sideStart lets a dash cut at a corner
        // carry on. Example: period 6, top width 10: dashes 0-4 and 6-10. The right side starts at
        // 10, the 6-10 dash is empty there and skipped, and 12-16 gives 2-6 down that side.
        for (qreal dash = std::floor(sideStart / period) * period; dash < sideStart + length; dash += period) {
            const qreal start = std::max(dash, sideStart) - sideStart;
            const qreal end = std::min(dash + kDash, sideStart + length) - sideStart;
            if (end <= start)
                continue;
            const QPointF a = from + (to - from) * (start / length);
            const QPointF b = from + (to - from) * (end / length);
            // Each piece is one unit thick and spans from -0.5 to +0.5 about the edge line.
            if (across)
                rects.append(QRectF(std::min(a.x(), b.x()), a.y() - 0.5, std::abs(b.x() - a.x()), 1));
            else
                rects.append(QRectF(a.x() - 0.5, std::min(a.y(), b.y()), 1, std::abs(b.y() - a.y())));
        }
        sideStart += length;
    }
    return rects;
}

}  // namespace ClipBoxDraftEdge
