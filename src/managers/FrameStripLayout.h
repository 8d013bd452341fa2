#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <optional>

// The frame manager's grid of page tiles without widgets, in y-up numbers of the strip's content (row 0 at
// the top): tiles per row from the width, a spread that fills the row, rows 10 apart, neighbours
// overlapping by 8 points; the set-aside row's places; and the slot a dragged tile would drop into.
// Sizes are computed in single precision, as the thumbnail slider's value is a float.
namespace FrameStripLayout {

// The thumbnail slider's range; a tile is (v, v x 123 / 159) at value v.
inline constexpr float kMinZoom = 159.0f;
inline constexpr float kMaxZoom = 240.0f;
// Room left beside the strip for the vertical scroll bar.
inline constexpr float kBarRoom = 20.0f;
inline constexpr float kOverlap = 8.0f;
inline constexpr float kRowGap = 10.0f;
inline constexpr qreal kTemporaryPitch = 74.0;
inline constexpr QSizeF kTemporaryTile{72, 57};

struct Strip {
    qsizetype numPerRow = 1;
    float offsetBetwFrames = 0;
    QSizeF contentSize;
};

QSizeF tileSize(float zoom);
// The grid of `count` tiles in a scroll view `scrollWidth` wide whose visible area is `visibleHeight` high.
Strip strip(qreal scrollWidth, qreal visibleHeight, const QSizeF& tile, qsizetype count);
QRectF slotFrame(qsizetype slot, const Strip& strip, const QSizeF& tile);
// The frames of `count` tiles in list order; with an empty slot, the tiles from it on move one slot on.
QList<QRectF> frames(qsizetype count, std::optional<qsizetype> emptySlot, const Strip& strip, const QSizeF& tile);
// Where a tile whose centre lies at `centre` would drop among the remaining tiles, whose pages are given in
// order: the slot under the centre, moved back to the start of the repeat group found there, within
// 0 .. the number of remaining tiles. `keyFramePage` answers the key frame of a page.
qsizetype dropIndex(const QPointF& centre, const Strip& strip, const QSizeF& tile, const QList<qint64>& remainingPages,
                    const std::function<qint64(qint64)>& keyFramePage);
QRectF temporaryFrame(qsizetype index);
// The scroll value (0 shows the top rows, 1 the last) that brings the row of `slot` to the middle of a visible
// area `visibleHeight` high, or as near as the strip's ends let it; 0 where the strip does not scroll.
float scrollValueShowing(qsizetype slot, const Strip& strip, const QSizeF& tile, qreal visibleHeight);

// Slots first .. last - 1.
struct SlotRange {
    qsizetype first = 0;
    qsizetype last = 0;
    friend bool operator==(const SlotRange&, const SlotRange&) = default;
};
// The slots of the rows a person sees through a visible area `height` high whose top edge lies `top` below the
// content's top edge, with one row more on either side, so that the pictures of the row about to come into view
// are on their way before it does; never beyond `slotCount`.
SlotRange visibleSlots(const Strip& strip, const QSizeF& tile, qreal top, qreal height, qsizetype slotCount);

}  // namespace FrameStripLayout
