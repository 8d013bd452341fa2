#pragma once

#include "model/PageInfo.h"

#include <QList>
#include <QPair>

// The arithmetic of page lists, kept apart from files and locks so it can be checked case by case. Pages
// count from 1.
namespace PageListMath {

// The distinct numbers, ascending / descending.
QList<qint64> distinctAscending(const QList<qint64>& numbers);
QList<qint64> distinctDescending(const QList<qint64>& numbers);
// Raises by 1, in place, every number >= page.
void raiseFrom(QList<qint64>& numbers, qint64 page);

// The single moves (from, to) that carry the pages as a block, in ascending order, in front of the page
// that stands at position `target` of the list without them; a target of 0 or below acts as 1.
QList<QPair<qint64, qint64>> blockMovePlan(const QList<qint64>& pages, qint64 count, qint64 target);

// How many duplicates directly follow the page at `index`; the run ends at the first page that is not one.
qsizetype duplicatesAfter(const QList<PageInfo>& pages, qsizetype index);

// Brings groups in order after reading: a value of "kFrameInfo" other than 1 or 2 means a key frame; a
// duplicate with no key frame before it, or naming other lays than its key frame, becomes a key frame of
// its own; duplicates carry no repeat count; every key frame's repeat count is the number of pages its
// group really has (written when it had one or when the group is longer than one page).
void reconcileGroups(QList<PageInfo>& pages);

}  // namespace PageListMath
