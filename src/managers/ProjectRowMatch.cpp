/*
 * Matches each row of a new project list to the row of the old list whose card it can reuse. Rows
 * equal at both ends are compared side by side, and only the rows between go through a hash.
 */
#include "managers/ProjectRowMatch.h"

#include <QHash>

#include <algorithm>

QList<qsizetype> ProjectRowMatch::keptRows(const QList<const void*>& before, const QList<const void*>& now)
{
    QList<qsizetype> kept(now.size(), -1);
    const qsizetype shorter = std::min(before.size(), now.size());
    qsizetype head = 0;
    // A null entry stops the run, so it is never matched.
    while (head < shorter && now[head] && before[head] == now[head]) {
        kept[head] = head;
        ++head;
    }
    qsizetype tail = 0;
    // The tail is limited to shorter - head so it never overlaps the head: before [a, b, c] and
    // now [a, x, b, c] give head 1, tail 2 and kept [0, -1, 1, 2].
    while (tail < shorter - head && now[now.size() - 1 - tail]
           && before[before.size() - 1 - tail] == now[now.size() - 1 - tail]) {
        kept[now.size() - 1 - tail] = before.size() - 1 - tail;
        ++tail;
    }
    // The rows between: by project, the first row of each taking its card.
    QHash<const void*, qsizetype> rowOf;
    for (qsizetype row = head; row < before.size() - tail; ++row) {
        if (before[row] && !rowOf.contains(before[row]))
            rowOf.insert(before[row], row);
    }
    for (qsizetype row = head; row < now.size() - tail; ++row) {
        if (const auto found = rowOf.constFind(now[row]); found != rowOf.cend()) {
            kept[row] = *found;
            // Erasing the entry lets a project listed twice give its card to its first row only.
            rowOf.erase(found);
        }
    }
    return kept;
}
