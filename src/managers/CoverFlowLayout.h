#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

// The vertical cover flow without widgets: where each item of a scrolled strip stands, in y-up numbers of
// the viewport. The scroll offset counts items (2.5 is halfway between items 2 and 3); the item at the
// offset sits full size in the viewport's centre and its neighbours shrink and crowd together above
// (earlier items) and below (later items), so that a few items on either side stay in view.
class CoverFlowLayout {
public:
    // Items further than this from the offset are not shown.
    static constexpr double kVisibleRadius = 3.0;

    struct Placement {
        int index = 0;
        QRectF frame;
        double scale = 1.0;
    };

    CoverFlowLayout(const QSizeF& viewport, const QSizeF& itemSize);

    // The shown items, farthest from the centre first: raising them in this order leaves the centred item
    // on top. Empty for no items.
    QList<Placement> placements(double offset, int count) const;
    // The topmost item under a point, if any.
    std::optional<int> itemAt(const QPointF& point, double offset, int count) const;
    // Points of pointer travel per item while dragging: the distance between the centre and its neighbour.
    double itemStep() const;
    // The nearest item to rest on, inside the list (0 for an empty one).
    static int restingIndex(double offset, int count);

private:
    double displacement(double distance) const;
    static double scaleAt(double distance);

    QSizeF m_viewport;
    QSizeF m_itemSize;
};
