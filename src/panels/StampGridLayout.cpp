/*
 * Computes the row count, content height and tile corners for the stamp grid, in y-up content
 * numbers.
 */
#include "panels/StampGridLayout.h"

#include <algorithm>

namespace StampGridLayout {

qsizetype rows(qsizetype count)
{
    // Rounds up: 7 tiles take 3 rows, and 0 tiles take 0.
    return (count + kColumns - 1) / kColumns;
}

qreal contentHeight(qsizetype count, qreal visibleHeight)
{
    return std::max(qreal(rows(count)) * kTileSide, visibleHeight);
}

QPointF tileOrigin(qsizetype index, qsizetype count, qreal contentHeight)
{
    const bool narrow = rows(count) > 3;
    const qreal pitch = narrow ? 72 : kTileSide;
    const qreal shift = narrow ? 2 : 0;
    // With 10 tiles (4 rows, narrow), tile 4 sits at x = 72 - 2 = 70 and y = contentHeight - 152.
    return {qreal(index % kColumns) * pitch - shift, contentHeight - qreal(index / kColumns + 1) * kTileSide};
}

}  // namespace StampGridLayout
