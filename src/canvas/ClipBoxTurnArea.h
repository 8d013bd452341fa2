#pragma once

#include <QPolygonF>
#include <QRect>
#include <QRegion>

// Where the clip box's view lies, and what it paints again, while the box turns about its centre. Moved to the
// turned box's bounding rectangle, or masked to its outline, at every turn, the view would have Qt paint again
// the whole of its old and new rectangles (for a box over the canvas, nearly the whole window, panels and
// buttons included); instead it stays on a square that every turn of the box fits in, and only what the box
// covered and now covers is painted again, as a few bands of rows around each outline.
namespace ClipBoxTurnArea {

// Rows a band spans.
inline constexpr int kBandRows = 24;

// The square about the centre of `outline` (a rectangle, maybe turned) that holds it at any turn, within `host`.
QRect turnBounds(const QPolygonF& outline, const QRect& host);
// Bands of rows, `bandRows` high, that together cover every pixel `outline` touches (with one pixel to spare
// for its smoothed edge): a handful of rectangles, where the outline's own region has one for each row.
QRegion bands(const QPolygonF& outline, int bandRows = kBandRows);

}  // namespace ClipBoxTurnArea
