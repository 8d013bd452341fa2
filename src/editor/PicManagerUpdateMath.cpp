/*
 * Works out which page the editor shows after the picture manager changes the project's pages,
 * read from the update's info map. Deleted or duplicated pages at or before the current page shift
 * it down or up, and a move is recomputed from the moved page list. Inserts and opens also report
 * a page to open.
 */
#include "editor/PicManagerUpdateMath.h"

#include <QVariantList>

#include <algorithm>

namespace {

qint64 number(const QVariantMap& info, const char* key)
{
    // A missing key reads as 0, and every value passes through int.
    return info.value(QString::fromLatin1(key)).toInt();
}

QList<qint64> pageList(const QVariantMap& info)
{
    QList<qint64> pages;
    for (const QVariant& page : info.value(QStringLiteral("pages")).toList())
        pages.append(page.toInt());
    return pages;
}

qint64 pageAfterMove(const QVariantMap& info, qint64 c)
{
    const QList<qint64> pages = pageList(info);
    const auto m = static_cast<qint64>(pages.size());
    // m counts the listed pages and l those at or before c. For example, with fromPage and toPage
    // both set, pages {2,3}, c 3 and toPage 6, l is 2 and the result is 8.
    const auto l = static_cast<qint64>(std::count_if(pages.begin(), pages.end(), [c](qint64 p) { return p <= c; }));
    const qint64 from = number(info, "fromPage");
    const qint64 to = number(info, "toPage");
    if (from == -1 && to != -1)
        return to < c ? c + m : c;
    if (from != -1 && to == -1)
        return std::max<qint64>(c - l, 1);
    const bool moved = from != -1 && pages.contains(c);
    if (moved)
        return to + l;
    return to + l < c ? c + m - l : c - l;
}

}  // namespace

PicManagerUpdateMath::PageChange PicManagerUpdateMath::pageAfterUpdate(const QVariantMap& info, qint64 current,
                                                                        qint64 countBefore, qint64 countAfter)
{
    PageChange change;
    change.page = current;
    switch (number(info, "PicManagerUpdateTypeKey")) {
    case PicManagerUpdateTypeDelete:
        for (qint64 page : pageList(info)) {
            // Each listed page at or before the current one pulls it back by one, never below 1.
            if (page <= current)
                change.page = std::max<qint64>(change.page - 1, 1);
        }
        break;
    case PicManagerUpdateTypeDuplicate:
        for (qint64 page : pageList(info)) {
            // Each listed page at or before the current one pushes it on by one, never past the
            // new count.
            if (page <= current)
                change.page = std::min(change.page + 1, countAfter);
        }
        break;
    case PicManagerUpdateTypeMove:
        change.page = pageAfterMove(info, current);
        change.drawingsKept = true;
        break;
    case PicManagerUpdateTypeInsert:
        if (current >= number(info, "BeginPage"))
            change.page = current + number(info, "Count");
        change.openedPage = number(info, "page");
        break;
    case PicManagerUpdateTypeOpen:
        change.openedPage = number(info, "page");
        break;
    case PicManagerUpdateTypeRepeatCount:
        // The page shown follows the pages that the change added or removed before it.
        if (number(info, "page") < current)
            change.page = current + countAfter - countBefore;
        break;
    default:
        break;
    }
    return change;
}
