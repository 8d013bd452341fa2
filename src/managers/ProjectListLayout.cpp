/*
 * Does the arithmetic of the project list without keeping any state. It places row frames counted
 * down from the content's top edge and finds the row under a height. It also finds the rows in
 * sight, maps cards to rows while one is dragged and gives the auto-scroll step.
 */
#include "managers/ProjectListLayout.h"

#include <algorithm>
#include <cmath>

QSizeF ProjectListLayout::contentSize(qsizetype rows, double containerWidth, double visibleHeight)
{
    // The height is at least the visible height: 3 rows (180) in a 400-high view give 400, so a
    // short list starts at the view's top.
    return QSizeF(containerWidth - kBarRoom, std::max(static_cast<double>(rows) * kRowHeight, visibleHeight));
}

QRectF ProjectListLayout::rowFrame(qsizetype row, double contentHeight)
{
    // Row 0 lies at the top: with a content height of 400, row 0 spans y 340 to 400 and row 1
    // spans 280 to 340.
    return QRectF(kCardX, contentHeight - static_cast<double>(row + 1) * kRowHeight, kCardWidth, kRowHeight);
}

qsizetype ProjectListLayout::rowOfCard(qsizetype card, qsizetype freeRow)
{
    // Cards at or after the free row move down one: with free row 2, card 1 stays in row 1 and
    // card 2 moves to row 3.
    return freeRow >= 0 && card >= freeRow ? card + 1 : card;
}

qsizetype ProjectListLayout::cardInRow(qsizetype row, qsizetype freeRow, qsizetype dragged)
{
    if (freeRow < 0 || dragged < 0)
        return row;
    if (row == freeRow)
        return -1;
    // Its place among the others, the dragged card left out.
    const qsizetype other = row < freeRow ? row : row - 1;
    // With card 1 dragged over free row 3: rows 0, 1, 2, 3, 4 show cards 0, 2, 3, -1, 4.
    return other < dragged ? other : other + 1;
}

qsizetype ProjectListLayout::rowAt(double y, double contentHeight, qsizetype rows)
{
    if (rows <= 0)
        return 0;
    // With content height 400, y 350 gives 50 / 60, which truncates to row 0, and y 330 gives row
    // 1. The next test also sends NaN and points above the top to row 0, and the 1e9 cap keeps the
    // cast in range.
    const double row = std::trunc((contentHeight - y) / kRowHeight);
    if (!(row > 0))
        return 0;
    return std::min<qsizetype>(static_cast<qsizetype>(std::min(row, 1e9)), rows - 1);
}

std::pair<qsizetype, qsizetype> ProjectListLayout::rowsInSight(double top, double visibleHeight, qsizetype rows)
{
    if (rows <= 0 || !(visibleHeight > 0) || !std::isfinite(top))
        return {0, 0};
    // With top 70 and height 100: first = 1 - 1 = 0 and last = 3 + 1 = 4. Both are then clamped to
    // 0 .. rows.
    const double first = std::floor(top / kRowHeight) - 1;
    const double last = std::ceil((top + visibleHeight) / kRowHeight) + 1;
    const auto clamped = [rows](double row) {
        return static_cast<qsizetype>(std::clamp(row, 0.0, static_cast<double>(rows)));
    };
    return {clamped(first), clamped(last)};
}

std::pair<qsizetype, qsizetype> ProjectListLayout::rowsKeepingParts(std::pair<qsizetype, qsizetype> inSight, qsizetype rows)
{
    if (inSight.first >= inSight.second)
        return {0, 0};
    return {std::max<qsizetype>(0, inSight.first - kSpareRows), std::min(rows, inSight.second + kSpareRows)};
}

double ProjectListLayout::autoScrollStep(double cardTop, double cardBottom, double visibleHeight)
{
    const bool nearFoot = cardBottom >= visibleHeight - kAutoScrollEdge;
    const bool nearTop = cardTop <= kAutoScrollEdge;
    // A card near both edges, or near neither, gives no scroll.
    if (nearFoot == nearTop)
        return 0;
    return nearFoot ? kAutoScrollStep : -kAutoScrollStep;
}
