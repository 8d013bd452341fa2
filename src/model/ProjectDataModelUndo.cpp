// Set-aside pages of ProjectDataModel put back in place: undoing a move out of the set-aside list returns each
// page to the mark it came from, and undoing a deletion puts whole groups back with records for their lays.

#include "model/ProjectDataModel.h"

#include "platform/SafePath.h"

#include <algorithm>

bool ProjectDataModel::moveImageToTemporaryWithPage(qint64 page, qint64 mark)
{
    const EditScope scope(*this);
    if (!moveImageToTemporaryWithPage(page))
        return false;
    const qint64 target = std::clamp<qint64>(mark, 1, m_plist.temporarysArray.size());
    m_plist.temporarysArray.move(m_plist.temporarysArray.size() - 1, target - 1);
    return true;
}

bool ProjectDataModel::insertTemporaryPages(const QList<PageInfo>& pages, qint64 mark)
{
    const EditScope scope(*this);
    const bool safe = std::all_of(pages.cbegin(), pages.cend(), [](const PageInfo& page) {
        return SafePath::isSafeComponent(page.iconName + QStringLiteral("Snapshot.png"))
            && std::all_of(page.laysArray.cbegin(), page.laysArray.cend(), [](const QString& lay) {
                   return SafePath::isSafeComponent(lay + QStringLiteral(".png"));
               });
    });
    if (pages.isEmpty() || !safe)
        return false;
    const qint64 target = std::clamp<qint64>(mark, 1, m_plist.temporarysArray.size() + 1);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        notePageNamesLocked(pages[i]);
        m_plist.temporarysArray.insert(target - 1 + i, pages[i]);
    }
    // Without a record a lay counts as hidden, cannot be shown or hidden, and is left behind by a merge.
    for (const PageInfo& page : pages) {
        for (qsizetype position = 0; position < page.laysArray.size(); ++position) {
            if (!m_plist.laysDictionary.contains(page.laysArray[position]))
                createLay(page.laysArray[position], position + 1);
        }
    }
    requestSaveLocked();
    return true;
}
