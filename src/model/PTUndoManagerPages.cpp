// PTUndoManager: changes of the page lists. Deleted pages (kind 2) and imported ones (kind 6) come back from
// their files kept in the undo folder under names issued for them; duplications (kind 3) and moves (kind 5)
// keep no files and are undone and redone by the project's own page operations.

#include "model/PTUndoManager.h"

#include "model/ProjectDataModel.h"

#include "platform/SafePath.h"

#include <algorithm>
#include <utility>

namespace {

const QString kIcon = QStringLiteral("Icon");
const QString kSnapshot = QStringLiteral("Snapshot");
const QString kPng = QStringLiteral(".png");

}  // namespace

QString PTUndoManager::projectFileLocked(const QString& fileName) const
{
    const QString folder = m_prjModel ? m_prjModel->projectDicPath() : QString();
    return folder.isEmpty() ? QString() : SafePath::childPath(folder, fileName).value_or(QString());
}

QList<PTUndoManager::KeptFile> PTUndoManager::pageFilesLocked(qint64 page, bool mark, const PageRecord& record) const
{
    const ProjectDataModel& model = *m_prjModel;
    QList<KeptFile> files;
    const qint64 positions = std::min<qint64>(model.frameLayCount(), record.laysName.size());
    for (qint64 position = 1; position <= positions; ++position)
        files.append({model.layFullPathAtPage(page, mark, position), record.laysName[position - 1]});
    files.append({model.iconFullPathAtPage(page, mark), record.iconName + kIcon});
    files.append({model.snapshotFullPathAtPage(page, mark), record.iconName + kSnapshot});
    return files;
}

void PTUndoManager::removeKeptPagesLocked(const QList<PageRecord>& records)
{
    for (const PageRecord& record : records) {
        for (const QString& lay : record.laysName)
            UndoFolders::remove(m_folders.path(Folder::Undo, lay));
        UndoFolders::remove(m_folders.path(Folder::Undo, record.iconName + kIcon));
        UndoFolders::remove(m_folders.path(Folder::Undo, record.iconName + kSnapshot));
    }
}

std::optional<QList<PTUndoManager::PageRecord>>
PTUndoManager::pagesInfoArrayWithPages(const QList<qint64>& pages, bool isTemporary, qint64& cursor)
{
    ProjectDataModel& model = *m_prjModel;
    const qint64 count = isTemporary ? model.temporaryCount() : model.imageCount();
    QList<PageRecord> records;
    for (auto it = pages.crbegin(); it != pages.crend(); ++it) {
        const qint64 page = *it;
        if (page < 1 || page > count)
            continue;
        PageRecord record;
        record.page = page;
        record.fromTemp = isTemporary;
        for (qint64 position = 1; position <= model.frameLayCount(); ++position)
            record.laysName.append(extendString());
        record.keyFrameDupCount = model.keyFrameDupCountWithPage(page, isTemporary);
        record.iconName = extendString();
        if (!keepFilesLocked(pageFilesLocked(page, isTemporary, record), Folder::Undo)) {
            removeKeptPagesLocked(records);
            return std::nullopt;
        }
        if (!isTemporary && cursor >= page)
            cursor = std::max<qint64>(cursor - 1, 1);
        records.append(record);
    }
    return records;
}

void PTUndoManager::recoverPagesWithArray(QList<PageRecord> records)
{
    if (!m_prjModel)
        return;
    ProjectDataModel& model = *m_prjModel;
    // Lowest page first, so that every page goes back in front of the pages that stood behind it.
    std::stable_sort(records.begin(), records.end(),
                     [](const PageRecord& a, const PageRecord& b) { return a.page < b.page; });
    for (const PageRecord& record : std::as_const(records)) {
        // A redo that deleted the page may still wait for its "Project.plist" to remove these names' files:
        // the files put back must outlive it.
        QStringList layFiles;
        for (const QString& lay : record.laysName)
            layFiles.append(lay + kPng);
        model.keepFiles(layFiles);
        for (const QString& lay : record.laysName)
            UndoFolders::bringBack(m_folders.path(Folder::Undo, lay), projectFileLocked(lay + kPng));
        const QString keptIcon = m_folders.path(Folder::Undo, record.iconName + kIcon);
        const QString keptSnapshot = m_folders.path(Folder::Undo, record.iconName + kSnapshot);
        if (!record.fromTemp) {
            // A page of the page list gets a fresh snapshot and icon drawn from its lays.
            UndoFolders::remove(keptIcon);
            UndoFolders::remove(keptSnapshot);
            model.createImageWithLays(record.laysName, record.page);
            model.setKeyFrameDupCount(record.keyFrameDupCount, record.page);
            continue;
        }
        const QString icon = extendString();
        UndoFolders::bringBack(keptIcon, projectFileLocked(icon + kIcon + kPng));
        UndoFolders::bringBack(keptSnapshot, projectFileLocked(icon + kSnapshot + kPng));
        PageInfo keyFrame;
        keyFrame.laysArray = record.laysName;
        keyFrame.iconName = icon;
        keyFrame.frameInfo = PageInfo::kKeyFrame;
        if (record.keyFrameDupCount >= 1)
            keyFrame.repeatNumber = record.keyFrameDupCount;
        PageInfo duplicate;
        duplicate.laysArray = record.laysName;
        duplicate.iconName = icon;
        duplicate.frameInfo = PageInfo::kDuplicate;
        QList<PageInfo> group{keyFrame};
        for (qint64 i = 1; i < record.keyFrameDupCount; ++i)
            group.append(duplicate);
        model.insertTemporaryPages(group, record.page);
    }
}

bool PTUndoManager::keepAndDeletePagesLocked(const QList<PageRecord>& records)
{
    // Every path is taken before the first deletion moves any page.
    QList<KeptFile> files;
    for (const PageRecord& record : records)
        files.append(pageFilesLocked(record.page, record.fromTemp, record));
    if (!keepFilesLocked(files, Folder::Undo))
        return false;
    for (const PageRecord& record : records)
        m_prjModel->deleteImageAtPage(record.page, record.fromTemp);
    return true;
}

// --- Pages deleted (kind 2) ---

bool PTUndoManager::addTempWithPagesDelete(const QList<qint64>& pages, const QList<qint64>& tempPages)
{
    const Lock lock(m_mutex);
    if ((pages.isEmpty() && tempPages.isEmpty()) || !m_prjModel)
        return false;
    qint64 cursor = m_cuPage;
    const auto main = pagesInfoArrayWithPages(ProjectDataModel::incArrayWithArray(pages), false, cursor);
    if (!main)
        return false;
    const auto temporary = pagesInfoArrayWithPages(ProjectDataModel::incArrayWithArray(tempPages), true, cursor);
    if (!temporary) {
        removeKeptPagesLocked(*main);
        return false;
    }
    UndoEntry entry;
    entry.type = UndoTypePagesDelete;
    entry.pages = *main + *temporary;
    const qint64 shown = std::exchange(m_cuPage, cursor);
    addTempLocked(entry, shown);
    return true;
}

bool PTUndoManager::redoPagesDeleteLocked(const UndoEntry& entry)
{
    if (!m_prjModel)
        return true;
    QList<PageRecord> records = entry.pages;
    // Highest first within each list, so that no deletion moves a page still to be deleted.
    std::stable_sort(records.begin(), records.end(),
                     [](const PageRecord& a, const PageRecord& b) { return a.page > b.page; });
    const qint64 pageCount = m_prjModel->imageCount();
    const qint64 temporaryCount = m_prjModel->temporaryCount();
    records.removeIf([&](const PageRecord& record) {
        return record.page < 1 || record.page > (record.fromTemp ? temporaryCount : pageCount);
    });
    return keepAndDeletePagesLocked(records);
}

// --- Pages duplicated (kind 3) ---

bool PTUndoManager::addTempWithPagesCopy(const QList<qint64>& pages)
{
    const Lock lock(m_mutex);
    const qint64 count = m_prjModel ? m_prjModel->imageCount() : 0;
    const QList<qint64> ascending = ProjectDataModel::incArrayWithArray(pages);
    UndoEntry entry;
    entry.type = UndoTypePagesCopy;
    const qint64 shown = m_cuPage;
    for (auto it = ascending.crbegin(); it != ascending.crend(); ++it) {
        if (*it < 1 || *it > count)
            continue;
        PageRecord record;
        record.page = *it;
        entry.pages.append(record);
        if (*it <= m_cuPage)
            ++m_cuPage;
    }
    addTempLocked(entry, shown);
    return true;
}

void PTUndoManager::undoPagesCopyLocked(const UndoEntry& entry)
{
    // Lowest first: each copy stands right after its page once the copies before it are gone.
    if (!m_prjModel)
        return;
    for (auto it = entry.pages.crbegin(); it != entry.pages.crend(); ++it)
        m_prjModel->deleteImageAtPage(it->page + 1, false);
}

void PTUndoManager::redoPagesCopyLocked(const UndoEntry& entry)
{
    if (!m_prjModel)
        return;
    for (const PageRecord& record : entry.pages)
        m_prjModel->copyImageAtPage(record.page);
}

// --- Pages moved (kind 5) ---

bool PTUndoManager::addTempWithMovePages(const QList<qint64>& pages, bool fromTemporary, qint64 toPage,
                                         bool toTemporary)
{
    const Lock lock(m_mutex);
    UndoEntry entry;
    entry.type = UndoTypePagesMove;
    entry.pagesFrom = ProjectDataModel::incArrayWithArray(pages);
    entry.fromTemp = fromTemporary;
    entry.pageTo = toPage;
    entry.toTemp = toTemporary;
    addTempLocked(entry, m_cuPage);
    return true;
}

void PTUndoManager::undoPagesMoveLocked(const UndoEntry& entry)
{
    if (!m_prjModel)
        return;
    ProjectDataModel& model = *m_prjModel;
    const QList<qint64>& from = entry.pagesFrom;
    const qint64 count = from.size();
    const qint64 target = entry.pageTo;
    if (entry.fromTemp && !entry.toTemp) {
        // The pages stand at the target in set-aside order; each goes back to its mark.
        for (qint64 mark : from)
            model.moveImageToTemporaryWithPage(target, mark);
    } else if (!entry.fromTemp && entry.toTemp) {
        // The pages are the last of the set-aside list, in page order.
        const qint64 first = model.temporaryCount() - count + 1;
        for (qint64 page : from)
            model.moveTemporaryAtpage(first, page);
    } else if (!entry.fromTemp && !entry.toTemp) {
        qint64 next = target;
        for (qint64 j = 0; j < count; ++j) {
            const qint64 page = from[j];
            if (page > next) {
                model.moveImageFrom(next, page + count - 1 - j);
            } else {
                if (page < next)
                    model.moveImageFrom(next, page);
                ++next;
            }
        }
    }
}

bool PTUndoManager::redoPagesMoveLocked(const UndoEntry& entry)
{
    if (!m_prjModel)
        return true;
    ProjectDataModel& model = *m_prjModel;
    if (entry.fromTemp && !entry.toTemp) {
        model.moveTemporaryAtpages(entry.pagesFrom, entry.pageTo);
    } else if (!entry.fromTemp && entry.toTemp) {
        // A full set-aside list refuses the move; the entry then stays to be redone, and is never undone
        // as if its pages had moved.
        return model.moveImagesToTemporaryWithPages(entry.pagesFrom).has_value();
    } else if (!entry.fromTemp && !entry.toTemp) {
        model.moveImagesFrom(entry.pagesFrom, entry.pageTo);
    }
    return true;
}

// --- Pictures imported (kind 6) ---

bool PTUndoManager::addTempWithLoadBeginPage(qint64 page, qint64 count)
{
    const Lock lock(m_mutex);
    if (!m_prjModel)
        return false;
    const qint64 pageCount = m_prjModel->imageCount();
    UndoEntry entry;
    entry.type = UndoTypeLoadPages;
    // Only names are taken now: undo keeps the imported pages' files under them.
    for (qint64 i = 1; i <= count; ++i) {
        if (page + i < 1 || page + i > pageCount + count)
            continue;
        PageRecord record;
        record.page = page + i;
        for (qint64 position = 1; position <= m_prjModel->frameLayCount(); ++position)
            record.laysName.append(extendString());
        record.iconName = extendString();
        entry.pages.append(record);
    }
    const qint64 shown = m_cuPage;
    if (m_cuPage >= page)
        m_cuPage += count;
    addTempLocked(entry, shown);
    return true;
}

bool PTUndoManager::undoLoadPagesLocked(const UndoEntry& entry)
{
    if (!m_prjModel)
        return true;
    qint64 count = m_prjModel->imageCount();
    QList<PageRecord> records;
    for (auto it = entry.pages.crbegin(); it != entry.pages.crend(); ++it) {
        if (it->page < 1 || it->page > count)
            continue;
        records.append(*it);
        --count;
    }
    return keepAndDeletePagesLocked(records);
}

void PTUndoManager::redoLoadPagesLocked(const UndoEntry& entry)
{
    recoverPagesWithArray(entry.pages);
}
