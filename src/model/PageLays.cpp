/*
 * Reads and cuts a page's lay list down to the kPerPage lays a page draws.
 */
#include "model/PageLays.h"

namespace PageLays {

QStringList drawn(const QStringList& laysArray)
{
    return laysArray.mid(0, kPerPage);
}

bool cutToSize(QStringList& laysArray)
{
    if (laysArray.size() <= kPerPage)
        return false;
    laysArray.resize(kPerPage);
    return true;
}

}  // namespace PageLays
