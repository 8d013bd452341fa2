/*
 * Pure arithmetic on page numbers and page groups: it orders and deduplicates selections, plans
 * single moves that carry a selection as one block, and repairs key-frame groups after reading. No
 * function here touches files or shared state.
 */
#include "model/PageListMath.h"

#include <algorithm>

namespace PageListMath {

QList<qint64> distinctAscending(const QList<qint64>& numbers)
{
    QList<qint64> sorted = numbers;
    std::sort(sorted.begin(), sorted.end());
    // std::unique drops only adjacent repeats, so the list must be sorted first.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    return sorted;
}

QList<qint64> distinctDescending(const QList<qint64>& numbers)
{
    QList<qint64> sorted = distinctAscending(numbers);
    std::reverse(sorted.begin(), sorted.end());
    return sorted;
}

void raiseFrom(QList<qint64>& numbers, qint64 page)
{
    for (qint64& number : numbers) {
        if (number >= page)
            ++number;
    }
}

QList<QPair<qint64, qint64>> blockMovePlan(const QList<qint64>& pages, qint64 count, qint64 target)
{
    QList<qint64> remaining = distinctAscending(pages);
    const qint64 clamped = std::clamp<qint64>(target, 0, std::max<qint64>(count, 0));
    // The pages that stand before the target are skipped over: the target counts the list without them.
    qint64 destination = clamped;
    // Each selected page that stands before the target pushes the destination one place further.
    // For example, pages {2,5} with count 6 and target 3: page 2 < 3 gives 4, then page 5 < 4
    // fails, so the destination is 4.
    for (qsizetype i = 0; i < remaining.size() && remaining[i] < clamped + i; ++i)
        destination = clamped + i + 1;

    QList<QPair<qint64, qint64>> moves;
    while (!remaining.isEmpty()) {
        const qint64 largest = remaining.takeLast();
        // Largest first: a page above the destination lifts the remaining pages at or past it by
        // one, and a page below it pulls the destination down by one. The example yields (5,4),
        // then (2,3).
        if (largest > destination)
            raiseFrom(remaining, destination);
        else if (largest < destination)
            --destination;
        moves.append({largest, destination});
    }
    return moves;
}

qsizetype duplicatesAfter(const QList<PageInfo>& pages, qsizetype index)
{
    qsizetype count = 0;
    while (index + 1 + count < pages.size() && pages[index + 1 + count].isDuplicate())
        ++count;
    return count;
}

void reconcileGroups(QList<PageInfo>& pages)
{
    qsizetype key = -1;
    auto closeGroup = [&pages](qsizetype keyIndex, qint64 size) {
        if (keyIndex < 0)
            return;
        PageInfo& page = pages[keyIndex];
        // A lone key frame that had no stored count keeps none.
        if (page.repeatNumber || size > 1)
            page.repeatNumber = size;
    };
    qint64 groupSize = 0;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        PageInfo& page = pages[i];
        if (page.frameInfo && *page.frameInfo != PageInfo::kKeyFrame && *page.frameInfo != PageInfo::kDuplicate)
            page.frameInfo = PageInfo::kKeyFrame;
        if (page.isDuplicate() && key >= 0 && pages[key].laysArray == page.laysArray) {
            page.repeatNumber.reset();
            ++groupSize;
            continue;
        }
        if (page.isDuplicate())
            page.frameInfo = PageInfo::kKeyFrame;
        closeGroup(key, groupSize);
        key = i;
        groupSize = 1;
    }
    closeGroup(key, groupSize);
}

}  // namespace PageListMath
