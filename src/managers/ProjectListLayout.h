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
    // The card shown in `row` (its index in the list) while the card `dragged` is held over `freeRow`, which the
    // others leave free for it: -1 for the free row. Without a card dragged (either negative) each card has its
    // own row.
    static qsizetype cardInRow(qsizetype row, qsizetype freeRow, qsizetype dragged);
    // The row under a y-up height in the content, inside 0 .. rows - 1 (0 when there are none).
    static qsizetype rowAt(double y, double contentHeight, qsizetype rows);
    // The rows [first, last) that show, even in part, in a visible area `visibleHeight` high whose top edge
    // lies `top` below the content's top edge, with a row more on each side, the next to come into sight; an
    // empty range when nothing shows.
    static std::pair<qsizetype, qsizetype> rowsInSight(double top, double visibleHeight, qsizetype rows);
    // The rows around those in sight whose cards keep their parts once they have them: kSpareRows more on each
    // side, so that a list scrolled a little back and forth does not make them again, and a list scrolled from
    // end to end keeps a few dozen.
    static constexpr qsizetype kSpareRows = 16;
    static std::pair<qsizetype, qsizetype> rowsKeepingParts(std::pair<qsizetype, qsizetype> inSight, qsizetype rows);

    // A dragged card held near the visible area's top or bottom edge scrolls the list at a steady pace, by
    // kAutoScrollStep points every kAutoScrollInterval milliseconds (8 rows a second), whether the pointer moves
    // or not: every row passes under it, both ways.
    static constexpr double kAutoScrollStep = 10.0;
    static constexpr int kAutoScrollInterval = 20;
    // A card comes this near an edge, by its own edge: the window keeps a card dragged to its foot inside it, so
    // its middle never comes nearer to the list's foot than half a card.
    static constexpr double kAutoScrollEdge = 20.0;
    // The scroll of one step for a card whose top and bottom edges lie `cardTop` and `cardBottom` below the
    // visible area's top edge (in points, down): kAutoScrollStep toward the list's end when its bottom edge is
    // within kAutoScrollEdge of the visible area's foot or below, -kAutoScrollStep toward the start when its
    // top edge is within kAutoScrollEdge of the visible top or above, else 0. A card taller than the area
    // reaches both: it does not scroll.
    static double autoScrollStep(double cardTop, double cardBottom, double visibleHeight);
};
