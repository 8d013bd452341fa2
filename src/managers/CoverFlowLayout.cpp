/*
 * Places the cover-flow items for a scroll offset: each item's distance from the offset sets its
 * scale and how far it stands from the viewport's centre. placements() lists the items within the
 * visible radius sorted farthest first, and itemAt() walks that list from its end so the nearest,
 * topmost item wins a hit. restingIndex() rounds an offset to an item inside the list for the
 * glide to rest on.
 */
#include "managers/CoverFlowLayout.h"

#include <algorithm>
#include <cmath>

namespace {

// The neighbour of the centred item stands this many item heights away; each farther item adds the
// smaller step, so the stack narrows toward the viewport's edges.
constexpr double kFirstStep = 0.6;
constexpr double kFartherStep = 0.3;
constexpr double kNeighbourScale = 0.75;
constexpr double kFartherScaleStep = 0.1;
constexpr double kSmallestScale = 0.5;

}  // namespace

CoverFlowLayout::CoverFlowLayout(const QSizeF& viewport, const QSizeF& itemSize)
    : m_viewport(viewport), m_itemSize(itemSize)
{
}

double CoverFlowLayout::scaleAt(double distance)
{
    // Shrinks linearly to 0.75 at one item away, then 0.1 less per further item, never below 0.5:
    // distance 3 gives 0.55, distance 4 gives 0.5.
    if (distance <= 1.0)
        return 1.0 - (1.0 - kNeighbourScale) * distance;
    return std::max(kSmallestScale, kNeighbourScale - kFartherScaleStep * (distance - 1.0));
}

double CoverFlowLayout::displacement(double distance) const
{
    const double h = m_itemSize.height();
    if (distance <= 1.0)
        return distance * kFirstStep * h;
    return kFirstStep * h + (distance - 1.0) * kFartherStep * h;
}

double CoverFlowLayout::itemStep() const
{
    return kFirstStep * m_itemSize.height();
}

QList<CoverFlowLayout::Placement> CoverFlowLayout::placements(double offset, int count) const
{
    QList<Placement> result;
    if (count <= 0)
        return result;
    // Items at most the radius away: offset 2.5 shows items 0 to 5 (ceil of -0.5 is 0, floor of
    // 5.5 is 5), clipped to the list.
    const int first = std::max(0, static_cast<int>(std::ceil(offset - kVisibleRadius)));
    const int last = std::min(count - 1, static_cast<int>(std::floor(offset + kVisibleRadius)));
    const QPointF centre(m_viewport.width() / 2, m_viewport.height() / 2);
    for (int i = first; i <= last; ++i) {
        const double d = i - offset;
        const double a = std::abs(d);
        const double scale = scaleAt(a);
        const QSizeF size = m_itemSize * scale;
        // y-up: later items go down.
        const double y = centre.y() - (d < 0 ? -1.0 : 1.0) * displacement(a);
        result.append({i, QRectF(centre.x() - size.width() / 2, y - size.height() / 2, size.width(), size.height()),
                       scale});
    }
    // Stable, so items at the same distance keep their index order.
    std::stable_sort(result.begin(), result.end(), [offset](const Placement& l, const Placement& r) {
        return std::abs(l.index - offset) > std::abs(r.index - offset);
    });
    return result;
}

std::optional<int> CoverFlowLayout::itemAt(const QPointF& point, double offset, int count) const
{
    const QList<Placement> shown = placements(offset, count);
    // Reverse walk: the last placement is the one drawn on top.
    for (auto it = shown.crbegin(); it != shown.crend(); ++it) {
        if (it->frame.contains(point))
            return it->index;
    }
    return std::nullopt;
}

int CoverFlowLayout::restingIndex(double offset, int count)
{
    if (count <= 0)
        return 0;
    // lround rounds halves away from zero, so 2.5 rests on item 3.
    return std::clamp(static_cast<int>(std::lround(offset)), 0, count - 1);
}
