/*
 * Rebuilds page lists from recovered lays, and recognises lay and page-image files by the shape of
 * their names.
 */
#include "model/LayRecovery.h"

#include <QMap>

#include <algorithm>

namespace LayRecovery {

QList<QStringList> pages(QList<Lay> lays, int layCount)
{
    if (layCount < 1)
        return {};
    // Sorting by name first means the earliest name wins a contested slot on a marked page, and
    // the solitary pages come out in name order.
    std::sort(lays.begin(), lays.end(), [](const Lay& a, const Lay& b) { return a.name < b.name; });
    QMap<qint64, QStringList> marked;
    QList<QStringList> alone;
    for (const Lay& lay : std::as_const(lays)) {
        const bool placed = lay.position >= 1 && lay.position <= layCount;
        if (placed && lay.mark >= 1) {
            QStringList& page = marked[lay.mark];
            // A page just created by operator[] grows to layCount empty names; a page already
            // present already has that size.
            page.resize(layCount);
            if (page[lay.position - 1].isEmpty()) {
                page[lay.position - 1] = lay.name;
                continue;
            }
        }
        QStringList page(layCount);
        // A lay with no usable slot lands here: its mark is below 1, or its slot is taken, or its
        // position is out of range. With layCount 3, position 5 puts the name in entry 0.
        page[placed ? lay.position - 1 : 0] = lay.name;
        alone.append(page);
    }
    // QMap yields values in ascending key order, so the marked pages come first in mark order,
    // then the solitary ones.
    return marked.values() + alone;
}

bool isLayFileName(const QString& fileName)
{
    constexpr qsizetype kDigits = 17;
    if (fileName.size() != kDigits + 4 || !fileName.endsWith(QLatin1String(".png")))
        return false;
    // The check is limited to ASCII because isDigit also accepts digits of other scripts. The size
    // test is 17 + 4 = 21 characters.
    return std::all_of(fileName.cbegin(), fileName.cbegin() + kDigits, [](QChar c) { return c.isDigit() && c.unicode() < 128; });
}

bool isPageImageFileName(const QString& fileName)
{
    for (const QLatin1String suffix : {QLatin1String("Icon.png"), QLatin1String("Snapshot.png")}) {
        if (fileName.endsWith(suffix) && isLayFileName(fileName.chopped(suffix.size()) + QStringLiteral(".png")))
            return true;
    }
    return false;
}

}  // namespace LayRecovery
