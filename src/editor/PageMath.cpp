/*
 * Clamps page numbers into the project's range and formats the page mark as zero-padded page over
 * count.
 */
#include "editor/PageMath.h"

#include <algorithm>

qint64 PageMath::clampedPage(qint64 page, qint64 pageCount)
{
    return std::max<qint64>(std::min(page, pageCount), 1);
}

QString PageMath::pageMarkText(qint64 page, qint64 pageCount)
{
    return QString::asprintf("%03lld/%03lld", static_cast<long long>(page), static_cast<long long>(pageCount));
}
