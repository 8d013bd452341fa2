/*
 * Filters and orders lists of feed entries for the gallery: it keeps entries marked by keyword or
 * description, searches own entries then community ones for a substring, and ranks entries by
 * date, rating or views. Every function works only on its arguments and returns a new list.
 */
#include "sharing/GalleryFilter.h"

#include <algorithm>
#include <numeric>

namespace GalleryFilter {

namespace {

// The keyword list as the service's client printed it, which is what the search has always looked in.
QString printedKeywords(const QStringList& keywords)
{
    const QString indent = QStringLiteral("\n    ");
    // ["a", "b"] prints as "(\n    a,\n    b\n)", so a key such as "a," can match across the
    // separators.
    return QStringLiteral("(") + indent + keywords.join(QStringLiteral(",") + indent) + QStringLiteral("\n)");
}

bool matches(const AtomFeed::Entry& entry, const QString& key)
{
    // An empty key keeps every entry; the other tests are case-sensitive substring searches.
    if (key.isEmpty())
        return true;
    return entry.title.contains(key) || (entry.keywords && printedKeywords(*entry.keywords).contains(key)) ||
           (entry.description && entry.description->contains(key));
}

qint64 sortKey(const AtomFeed::Entry& entry, VideoSortType sortType)
{
    switch (sortType) {
    case VideoSortTypeUpdated:
        // Invalid dates take the smallest key, so they land last once the order is reversed.
        return entry.updated.isValid() ? entry.updated.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
    case VideoSortTypeRated:
        // Missing counts count as zero: 10 likes and 3 dislikes give 7.
        return entry.likes.value_or(0) - entry.dislikes.value_or(0);
    case VideoSortTypeViewed:
        return entry.viewCount.value_or(0);
    case VideoSortTypeNone:
        break;
    }
    return 0;
}

}  // namespace

QList<AtomFeed::Entry> videoFromPeltra(const QList<AtomFeed::Entry>& entries)
{
    QList<AtomFeed::Entry> kept;
    for (const AtomFeed::Entry& entry : entries) {
        // Keywords must equal these words exactly, case included, while the description needs only
        // to contain "Animation".
        const bool keyword = entry.keywords && (entry.keywords->contains(QStringLiteral("peltra")) ||
                                                entry.keywords->contains(QStringLiteral("animation")));
        if (keyword || (entry.description && entry.description->contains(QStringLiteral("Animation"))))
            kept.append(entry);
    }
    return kept;
}

QList<AtomFeed::Entry> arrayWithKey(const QList<AtomFeed::Entry>& own, const QList<AtomFeed::Entry>& community,
                                    const QString& key)
{
    QList<AtomFeed::Entry> found;
    // Own entries come before community ones; an entry present in both lists appears twice.
    for (const QList<AtomFeed::Entry>* list : {&own, &community}) {
        for (const AtomFeed::Entry& entry : *list) {
            if (matches(entry, key))
                found.append(entry);
        }
    }
    return found;
}

QList<int> placementOrder(const QList<AtomFeed::Entry>& entries, VideoSortType sortType)
{
    QList<int> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return sortKey(entries.at(a), sortType) < sortKey(entries.at(b), sortType);
    });
    // Sorting ascending and then reversing puts equal keys in reverse input order: keys [5, 9, 5]
    // sort to [0, 2, 1] and become [1, 2, 0]. With VideoSortTypeNone, every key is 0, so the input
    // order is simply reversed.
    std::reverse(order.begin(), order.end());
    return order;
}

}  // namespace GalleryFilter
