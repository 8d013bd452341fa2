#pragma once

#include <QList>
#include <QPointF>
#include <QRect>
#include <QRectF>

// The gallery's lists and its window, in y-up numbers: a scroll view's document is placed with its origin
// at the scroll view's bottom-left, and tiles inside the document with theirs at its bottom-left.
namespace GalleryLayout {

// Tiles in rows from the top-left of a document at least as high as the scroll view less 10.
struct Rows {
    QRectF document;        // in the scroll view: (0, h - H, width, H)
    QList<QPointF> origins;  // slot k's tile, rows filled left to right from the top
};

struct Grid {
    int columns;
    double columnWidth;
    double rowHeight;
};

// The community grid, My Collection and the search results: 4 columns of 225, rows of 82, 900 wide.
inline constexpr Grid kVideoGrid{4, 225, 82};
inline constexpr double kVideoGridWidth = 900;
// An author's other animations: 4 columns 101 apart (the 106-wide tiles overlap by 5), rows of 87.
inline constexpr Grid kOtherAnimationsGrid{4, 101, 87};
// The strip of own uploads: one row of 106-wide tiles.
inline constexpr double kStripTileWidth = 106;
inline constexpr double kStripHeight = 87;
// A dragged window's top keeps this far below the top of its screen.
inline constexpr int kScreenTopMargin = 20;

Rows rows(int count, const Grid& grid, double scrollHeight, double documentWidth);
// The strip's document and its tiles' origins, left to right.
Rows strip(int count);
// Comment rows stacked from the top, each as high as given (cut to whole numbers).
Rows stack(const QList<double>& heights, double scrollHeight, double documentWidth);

// Where a window at `frame` (y-down, screen coordinates) goes when dragged by `offset`: its top stays
// `kScreenTopMargin` below the top of `screen`.
QPoint draggedWindowOrigin(const QRect& frame, const QPoint& offset, const QRect& screen);
// The origin that centres a window of `size` on `screen` (y-down). Where that would cover `keepClear` (the
// editor window's title and menu bar), the window stands under it where it fits on the screen, else over it
// where it fits, else as low as the screen lets it, so the menus stay in reach.
QPoint centredWindowOrigin(const QSize& size, const QRect& screen, const QRect& keepClear = {});

}  // namespace GalleryLayout
