// Page operations of ProjectDataModel: creating, inserting, copying, deleting and moving pages within and
// between the page list and the set-aside list, their array forms, and repeat counts.

#include "model/PageListMath.h"
#include "model/ProjectDataModel.h"

#include "platform/SafePath.h"


#include <algorithm>

namespace {

const QString kPng = QStringLiteral(".png");
const QString kSnapshotSuffix = QStringLiteral("Snapshot.png");
const QString kIconSuffix = QStringLiteral("Icon.png");

}  // namespace

QStringList ProjectDataModel::newLaysLocked()
{
    QStringList lays;
    for (qint64 position = 1; position <= m_plist.frameLayCount; ++position)
        lays.append(createLay(freshLayNameLocked(), position));
    return lays;
}

PageInfo ProjectDataModel::newEmptyPageLocked()
{
    PageInfo page;
    page.laysArray = newLaysLocked();
    page.iconName = freshIconNameLocked();
    return page;
}

bool ProjectDataModel::createImageAtPage(qint64 page)
{
    const EditScope scope(*this);
    if (page < 1)
        return false;
    const PageInfo fresh = newEmptyPageLocked();
    return insertImageWithLays(fresh.laysArray, fresh.iconName, page);
}

bool ProjectDataModel::insertImageWithLays(const QStringList& lays, const QString& icon, qint64 page)
{
    const EditScope scope(*this);
    if (page < 1 || !SafePath::isSafeComponent(icon)
        || !std::all_of(lays.cbegin(), lays.cend(), [](const QString& lay) { return SafePath::isSafeComponent(lay); }))
        return false;
    page = std::min<qint64>(page, m_plist.imagesArray.size() + 1);
    PageInfo info;
    info.laysArray = lays;
    info.iconName = icon;
    notePageNamesLocked(info);
    insertPagesLocked(page, {info});
    requestSaveLocked();
    return true;
}

bool ProjectDataModel::copyImageAtPage(qint64 page, bool* imagesLeft)
{
    QStringList copies;
    QList<QPair<QString, QString>> lays;
    QList<QPair<QString, QString>> images;
    QString icon;
    {
        const EditScope scope(*this);
        const PageInfo* found = pageLocked(page, false);
        if (!found)
            return false;
        const PageInfo source = *found;
        // The copies are recorded first so that the files go to the names actually stored.
        copies = newLaysLocked();
        for (qsizetype i = 0; i < std::min(source.laysArray.size(), copies.size()); ++i)
            lays.append({fileInFolderLocked(source.laysArray[i] + kPng), fileInFolderLocked(copies[i] + kPng)});
        // The copy shows every lay, so the source's snapshot and icon are its own whenever they show every
        // lay too: taken over, they spare decoding both lays and encoding two pictures.
        if (imagesShowEveryLayLocked(source)) {
            icon = freshIconNameLocked();
            for (const QString& suffix : {kSnapshotSuffix, kIconSuffix})
                images.append({fileInFolderLocked(source.iconName + suffix), fileInFolderLocked(icon + suffix)});
        }
    }
    // The files are in place before the property list names them.
    for (const auto& [from, to] : lays)
        linkFile(from, to);
    if (!icon.isEmpty()) {
        bool taken = true;
        for (const auto& [from, to] : images)
            taken = linkFile(from, to) && taken;
        const EditScope scope(*this);
        if (taken && insertImageWithLays(copies, icon, page + 1))
            return true;
        removeFileLaterForIconLocked(icon);
    }
    if (!imagesLeft)
        return createImageWithLays(copies, page + 1);
    // Its images are drawn later under a name of their own; until then the copy names files that do not
    // exist yet, and shows nothing.
    const EditScope scope(*this);
    if (!insertImageWithLays(copies, freshIconNameLocked(), page + 1))
        return false;
    *imagesLeft = true;
    return true;
}

bool ProjectDataModel::imagesShowEveryLayLocked(const PageInfo& page) const
{
    // A snapshot leaves a lay out only after the visibility refresh drew it while the lay was hidden; it
    // marks the page it drew, and duplicates share the key frame's images.
    if (!std::all_of(page.laysArray.cbegin(), page.laysArray.cend(),
                     [this](const QString& lay) { return isOpenWithLayName(lay); }))
        return false;
    const qint64 every = page.laysArray.size() >= 63 ? -1 : (qint64(1) << page.laysArray.size()) - 1;
    auto leavesLayOut = [&page, every](const PageInfo& other) {
        return other.iconName == page.iconName && other.layOpenMark && (*other.layOpenMark & every) != every;
    };
    return std::none_of(m_plist.imagesArray.cbegin(), m_plist.imagesArray.cend(), leavesLayOut)
        && std::none_of(m_plist.temporarysArray.cbegin(), m_plist.temporarysArray.cend(), leavesLayOut);
}

void ProjectDataModel::insertPagesLocked(qint64 page, const QList<PageInfo>& pages)
{
    const qsizetype at = page - 1;
    m_plist.imagesArray.insert(at, pages.size(), PageInfo());
    std::copy(pages.cbegin(), pages.cend(), m_plist.imagesArray.begin() + at);
    m_plist.pageIds.insert(at, pages.size(), 0);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const qint64 id = m_plist.pageIds[at + i] = ++m_lastPageId;
        for (qsizetype position = 0; position < pages[i].laysArray.size(); ++position) {
            const QString& lay = pages[i].laysArray[position];
            // A page brought back may name a lay whose record went while only set-aside pages named it.
            if (!m_plist.laysDictionary.contains(lay))
                createLay(lay, position + 1);
            addMarkLocked(id, lay);
        }
    }
}

void ProjectDataModel::removePagesLocked(qint64 page, qsizetype count)
{
    for (qsizetype i = page - 1; i < page - 1 + count; ++i) {
        for (const QString& lay : m_plist.imagesArray[i].laysArray)
            removeMarkLocked(m_plist.pageIds[i], lay);
    }
    m_plist.imagesArray.remove(page - 1, count);
    m_plist.pageIds.remove(page - 1, count);
}

bool ProjectDataModel::deleteImageAtPage(qint64 page, bool mark)
{
    const EditScope scope(*this);
    requestSaveLocked();
    QList<PageInfo>& list = listLocked(mark);
    if (page < 1 || page > list.size())
        return false;
    // The page and the duplicates behind it go together; a stale repeat count cannot reach further.
    const QList<PageInfo> removed = list.mid(page - 1, PageListMath::duplicatesAfter(list, page - 1) + 1);
    for (const PageInfo& info : removed)
        removeFileLaterForIconLocked(info.iconName);
    if (!mark) {
        removePagesLocked(page, removed.size());
        ensureNonEmptyLocked();
        return true;
    }
    m_plist.temporarysArray.remove(page - 1, removed.size());
    for (const PageInfo& info : removed) {
        for (const QString& lay : info.laysArray) {
            const LayInfo* record = m_plist.laysDictionary.constFind(lay);
            if ((!record || record->refPageArray.isEmpty()) && !checkLayUsed(lay))
                deleteLay(lay);
        }
    }
    return true;
}

void ProjectDataModel::ensureNonEmptyLocked()
{
    if (m_plist.imagesArray.isEmpty())
        createImageAtPage(1);
}

bool ProjectDataModel::moveImageToTemporaryWithPage(qint64 page)
{
    const EditScope scope(*this);
    if (page < 1 || page > m_plist.imagesArray.size())
        return false;
    // Set aside first: its lays stay while a set-aside page names them.
    m_plist.temporarysArray.append(m_plist.imagesArray[page - 1]);
    removePagesLocked(page, 1);
    ensureNonEmptyLocked();
    requestSaveLocked();
    return true;
}

bool ProjectDataModel::moveTemporaryAtpage(qint64 temporaryPage, qint64 imagePage)
{
    const EditScope scope(*this);
    if (temporaryPage < 1 || temporaryPage > m_plist.temporarysArray.size())
        return false;
    imagePage = std::clamp<qint64>(imagePage, 1, m_plist.imagesArray.size() + 1);
    insertPagesLocked(imagePage, {m_plist.temporarysArray.takeAt(temporaryPage - 1)});
    requestSaveLocked();
    return true;
}

bool ProjectDataModel::moveImageFrom(qint64 from, qint64 to)
{
    const EditScope scope(*this);
    const qint64 count = m_plist.imagesArray.size();
    if (from < 1 || from > count)
        return false;
    to = std::clamp<qint64>(to, 1, count);
    if (from == to)
        return false;
    // The marks name the page itself: they follow it.
    m_plist.imagesArray.move(from - 1, to - 1);
    m_plist.pageIds.move(from - 1, to - 1);
    requestSaveLocked();
    return true;
}

// --- Array forms ---

QList<qint64> ProjectDataModel::decArrayWithArray(const QList<qint64>& pages)
{
    return PageListMath::distinctDescending(pages);
}

QList<qint64> ProjectDataModel::incArrayWithArray(const QList<qint64>& pages)
{
    return PageListMath::distinctAscending(pages);
}

QList<qint64>& ProjectDataModel::arrayWithArray(QList<qint64>& pages, qint64 page)
{
    PageListMath::raiseFrom(pages, page);
    return pages;
}

std::optional<QList<qint64>> ProjectDataModel::moveImagesToTemporaryWithPages(const QList<qint64>& pages)
{
    const EditScope scope(*this);
    const QList<qint64> descending = PageListMath::distinctDescending(pages);
    if (m_plist.temporarysArray.size() + descending.size() > kMaxTemporaryPages)
        return std::nullopt;
    // Smallest first, each number lowered by the pages already taken out before it, so that the pages
    // reach the set-aside list in page order. Only moves that happened shift the ones behind them.
    qint64 taken = 0;
    for (auto it = descending.crbegin(); it != descending.crend(); ++it) {
        if (moveImageToTemporaryWithPage(*it - taken))
            ++taken;
    }
    requestSaveLocked();
    return descending;
}

QList<qint64> ProjectDataModel::moveTemporaryAtpages(const QList<qint64>& temporaryPages, qint64 imagePage)
{
    const EditScope scope(*this);
    const QList<qint64> ascending = PageListMath::distinctAscending(temporaryPages);
    const qint64 target = std::min<qint64>(m_plist.imagesArray.size() + 1, std::max<qint64>(imagePage, 0));
    for (auto it = ascending.crbegin(); it != ascending.crend(); ++it)
        moveTemporaryAtpage(*it, target);
    requestSaveLocked();
    return ascending;
}

QList<qint64> ProjectDataModel::moveImagesFrom(const QList<qint64>& pages, qint64 target)
{
    const EditScope scope(*this);
    for (const auto& [from, to] : PageListMath::blockMovePlan(pages, m_plist.imagesArray.size(), target))
        moveImageFrom(from, to);
    requestSaveLocked();
    return PageListMath::distinctAscending(pages);
}

void ProjectDataModel::deleteImageAtPages(const QList<qint64>& pages, bool mark)
{
    const EditScope scope(*this);
    for (qint64 page : PageListMath::distinctDescending(pages))
        deleteImageAtPage(page, mark);
    requestSaveLocked();
}

QList<qint64> ProjectDataModel::copyImageAtPages(const QList<qint64>& pages)
{
    const EditScope scope(*this);
    const QList<qint64> ascending = PageListMath::distinctAscending(pages);
    for (auto it = ascending.crbegin(); it != ascending.crend(); ++it)
        copyImageAtPage(*it);
    return ascending;
}

// --- Repeat counts ---

void ProjectDataModel::setKeyFrameDupCount(qint64 count, qint64 page)
{
    const EditScope scope(*this);
    if (count < 1 || !keyFrameWithPage(page))
        return;
    // The group is what really follows the key frame: a stale or crafted count never reaches the next
    // key frame.
    const qint64 current = 1 + PageListMath::duplicatesAfter(m_plist.imagesArray, page - 1);
    if (current > count) {
        removePagesLocked(page + 1, current - count);
    } else if (current < count) {
        PageInfo duplicate = m_plist.imagesArray[page - 1];
        duplicate.frameInfo = PageInfo::kDuplicate;
        duplicate.repeatNumber.reset();
        insertPagesLocked(page + 1, QList<PageInfo>(count - current, duplicate));
    }
    m_plist.imagesArray[page - 1].repeatNumber = count;
}
