#pragma once

#include <QList>
#include <QRectF>

// The clip box's band and its content area's dashed edge, for the quick draft drawn at every pointer event
// while the box is scaled, as plain rectangles none of which spans many rows. Qt's painter hands a fill or a
// dashed line of many rows to threads of its own and waits for them; for these thin shapes, starting those
// threads costs the main thread more than the filling itself.
namespace ClipBoxDraftEdge {

// Device rows a rectangle spans at most (the painter keeps a fill of fewer than 96 on its own thread).
inline constexpr qreal kMostRows = 48;
// The dash, then the gap, along the edge (a one-point pen's dash line).
inline constexpr qreal kDash = 4;
inline constexpr qreal kGap = 2;

// The band between `box` (from the origin) and `content`, which lies within it, in rectangles at most
// `mostRows` high.
QList<QRectF> band(const QSizeF& box, const QRectF& content, qreal mostRows);
// The dashes along `content`'s edge, one point wide, centred on it.
QList<QRectF> dashes(const QRectF& content);

}  // namespace ClipBoxDraftEdge
