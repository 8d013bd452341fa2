#pragma once

#include <QRectF>
#include <QSizeF>

// Where the parts of a gallery tile and of a comment row stand: y-up rectangles inside the tile or row,
// origin at its bottom-left.
namespace GalleryTileLayout {

enum class TileKind {
    Own,     // 106 x 87: the strip of own uploads and an author's other animations
    Search,  // 225 x 82, with an author line: the grid and the search results
};

struct TileFrames {
    QRectF picture;
    QRectF title;
    QRectF views;
    QRectF times;   // the duration badge in the picture's bottom-right corner
    QRectF author;  // empty but for Search tiles
    QRectF spinner;
};

QSizeF tileSize(TileKind kind);
TileFrames tileFrames(TileKind kind, const QSizeF& size);

inline constexpr double kCommentRowWidth = 480;

// Lines a comment of one-line width `textWidth` takes in a field `fieldWidth` wide.
int commentLines(double textWidth, double fieldWidth);
// The row's height for `lines` lines of `lineHeight`.
double commentRowHeight(double lineHeight, int lines);
// The comment text's field in a row of this size.
QRectF commentTextFrame(const QSizeF& row);

}  // namespace GalleryTileLayout
