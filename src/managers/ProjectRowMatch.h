#pragma once

#include <QList>

// Which card each row of the project list keeps when the list changes, without widgets: every project keeps the
// card that showed it. A list of thousands changes by a row or two at a time (a project added at the end, one
// deleted, one moved), so the rows alike at both ends are passed by comparing projects side by side, and only
// the rows between are looked up.
class ProjectRowMatch {
public:
    // For each row of `now`, the row of `before` whose card it keeps, or -1 where it needs a card (made, or one
    // left over). Each entry names the project a row shows; a null one is shown by no card. No card is kept by
    // two rows: of the rows between a project listed twice, the first keeps its card.
    static QList<qsizetype> keptRows(const QList<const void*>& before, const QList<const void*>& now);
};
