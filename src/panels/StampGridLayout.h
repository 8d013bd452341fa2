#pragma once

#include <QPointF>
#include <QtGlobal>

// Where the stamp picker puts its tiles: three columns of 76 x 76 tiles, rows 76 apart from the top of the
// content. A grid of more than three rows narrows to a column pitch of 72, shifted 2 to the left, to leave
// room for the scroll bar. Numbers are y-up in the content, as the picker's layout is written.
namespace StampGridLayout {

inline constexpr qreal kTileSide = 76;
inline constexpr int kColumns = 3;

qsizetype rows(qsizetype count);
// The content's height: the rows, or the visible height when they take less.
qreal contentHeight(qsizetype count, qreal visibleHeight);
// The lower-left corner of tile `index` of `count`.
QPointF tileOrigin(qsizetype index, qsizetype count, qreal contentHeight);

}  // namespace StampGridLayout
