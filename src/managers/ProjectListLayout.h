#pragma once

#include <QRectF>
#include <QSizeF>

#include <utility>

// The project manager's list of cards without widgets, in y-up numbers of the list's content: one 190 x 60
// card per row at x 5, the first row at the top, the content never shorter than the visible area.
class ProjectListLayout {
public:
    static constexpr double kCardX = 5.0;
    static constexpr double kCardWidth = 190.0;
    static constexpr double kRowHeight = 60.0;
    // Room left for the vertical scroll bar.
    static constexpr double kBarRoom = 20.0;

    static QSizeF contentSize(qsizetype rows, double containerWidth, double visibleHeight);
    static QRectF rowFrame(qsizetype row, double contentHeight);
    // The row of each card when `freeRow` is left empty (a negative free row leaves none).
    static qsizetype rowOfCard(qsizetype card, qsizetype freeRow);
    // The row under a y-up height in the content, inside 0 .. rows - 1 (0 when there are none).
    static qsizetype rowAt(double y, double contentHeight, qsizetype rows);
    // The rows [first, last) that show, even in part, in a visible area `visibleHeight` high whose top edge
    // lies `top` below the content's top edge, with a row more on each side, the next to come into sight; an
    // empty range when nothing shows.
    static std::pair<qsizetype, qsizetype> rowsInSight(double top, double visibleHeight, qsizetype rows);
};
