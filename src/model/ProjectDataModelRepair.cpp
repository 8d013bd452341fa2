// Bringing a project read from disk, or page lists handed in whole, into the shape every operation relies
// on. Anything "Project.plist" says may come from a damaged or crafted file.

#include "model/LayRecovery.h"
#include "model/PageLays.h"
#include "model/PageListMath.h"
#include "model/ProjectDataModel.h"
#include "model/ProjectFileNames.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <utility>

ProjectDataModel::Repairs ProjectDataModel::repairLocked()
{
    m_plist.frameLayCount = PageLays::kPerPage;
    // First, so that nothing below spends a moment on a lay no page can draw.
    qint64 cut = 0;
    for (QList<PageInfo>* list : {&m_plist.imagesArray, &m_plist.temporarysArray}) {
        for (PageInfo& page : *list) {
            if (PageLays::cutToSize(page.laysArray))
                ++cut;
        }
    }
    // Before any fresh name is made: names from a file may stand above every name this process issues.
    m_plist.laysDictionary.forEach([this](const QString& name, const LayInfo&) { noteNameLocked(name); });
    for (const QList<PageInfo>* list : {&m_plist.imagesArray, &m_plist.temporarysArray}) {
        for (const PageInfo& page : *list)
            notePageNamesLocked(page);
    }

    const QStringList replaced = replaceUnusableNamesLocked();

    for (QList<PageInfo>* list : {&m_plist.imagesArray, &m_plist.temporarysArray}) {
        PageListMath::reconcileGroups(*list);
        // Every page has a lay for each position; a duplicate keeps naming exactly its key frame's lays.
        QStringList keyLays;
        for (PageInfo& page : *list) {
            if (page.isDuplicate()) {
                page.laysArray = keyLays;
                continue;
            }
            while (page.laysArray.size() < m_plist.frameLayCount)
                page.laysArray.append(freshLayNameLocked());
            keyLays = page.laysArray;
        }
    }

    // Set-aside pages beyond the limit go back to the end of the page list, whole groups at a time.
    if (m_plist.temporarysArray.size() > kMaxTemporaryPages) {
        qsizetype keep = kMaxTemporaryPages;
        while (keep > 0 && m_plist.temporarysArray[keep].isDuplicate())
            --keep;
        m_plist.imagesArray.append(m_plist.temporarysArray.mid(keep));
        m_plist.temporarysArray.resize(keep);
    }
    if (m_plist.imagesArray.isEmpty())
        m_plist.imagesArray.append(newEmptyPageLocked());

    for (const QList<PageInfo>* list : {&m_plist.imagesArray, &m_plist.temporarysArray}) {
        for (const PageInfo& page : *list) {
            for (qsizetype i = 0; i < page.laysArray.size(); ++i) {
                if (!m_plist.laysDictionary.contains(page.laysArray[i])) {
                    LayInfo lay;
                    lay.layPosition = i + 1;
                    m_plist.laysDictionary.insert(page.laysArray[i], lay);
                }
            }
        }
    }
    recomputeMarksLocked();
    return {cut, replaced};
}

QStringList ProjectDataModel::replaceUnusableNamesLocked()
{
    // Names become file names: one that could leave the working folder, or that leads to a file the program
    // keeps for itself or to a lay's picture, is replaced by a fresh one (the same replacement everywhere, so
    // that a group keeps sharing its lays). The record moves with it.
    const ProjectFileNames::Unusable unusable =
        ProjectFileNames::unusable(m_plist.imagesArray, m_plist.temporarysArray, m_plist.laysDictionary.keys());
    QHash<QString, QString> lays;
    for (const QString& name : unusable.lays) {
        const QString fresh = freshLayNameLocked();
        lays.insert(name, fresh);
        // The lay's drawing, as the file made elsewhere meant it, goes with the lay under a second name, whatever
        // the first one was; the file under the first name stays as it was (the program's own file stays the
        // program's, and the list kept aside names the others). Until the lay has it, the list that names that
        // file is never written over.
        const QString drawing = ProjectFileNames::drawingOf(projectDicPath(), name);
        if (!drawing.isEmpty() && !linkFile(drawing, fileInFolderLocked(fresh + QStringLiteral(".png")))) {
            qWarning("Cannot give the lay named %s a picture of its own; the project will not be saved over its list",
                     qUtf8Printable(name));
            m_saveBlocked = true;
        }
        if (m_plist.laysDictionary.contains(name))
            m_plist.laysDictionary.insert(fresh, m_plist.laysDictionary.take(name));
    }
    QHash<QString, QString> icons;
    for (const QString& name : unusable.icons)
        icons.insert(name, freshIconNameLocked());
    for (QList<PageInfo>* list : {&m_plist.imagesArray, &m_plist.temporarysArray}) {
        for (PageInfo& page : *list) {
            for (QString& lay : page.laysArray)
                lay = lays.value(lay, lay);
            page.iconName = icons.value(page.iconName, page.iconName);
        }
    }
    return unusable.lays + unusable.icons;
}

void ProjectDataModel::recomputeMarksLocked()
{
    m_plist.laysDictionary.forEachRecord([](LayInfo& lay) { lay.refPageArray.clear(); });
    m_plist.markShift = 0;
    m_plist.pageIds.clear();
    m_plist.pageIds.reserve(m_plist.imagesArray.size());
    for (const PageInfo& page : std::as_const(m_plist.imagesArray)) {
        const qint64 id = ++m_lastPageId;
        m_plist.pageIds.append(id);
        for (const QString& name : page.laysArray) {
            LayInfo* lay = m_plist.laysDictionary.find(name);
            if (lay && (lay->refPageArray.isEmpty() || lay->refPageArray.last() != id))
                lay->refPageArray.append(id);
        }
    }
}

qint64 ProjectDataModel::adoptLayPictures(const QMap<QString, LayInfo>& records, bool replacePages)
{
    QList<PageInfo> made;
    QList<QStringList> madePaths;
    {
        const EditScope scope(*this);
        const QString folder = projectDicPath();
        if (folder.isEmpty())
            return 0;
        QList<LayRecovery::Lay> lays;
        const QStringList files = QDir(folder).entryList(QDir::Files | QDir::NoSymLinks);
        for (const QString& file : files) {
            // Only what no page names: the records of a damaged list may name what its pages lost.
            if (!LayRecovery::isLayFileName(file)
                || isNamedIn(file, replacePages ? QList<PageInfo>() : m_plist.imagesArray, m_plist.temporarysArray, {}))
                continue;
            const QString name = file.chopped(4);
            const LayInfo record = records.value(name);
            lays.append({name, record.layPosition, record.refPageArray.isEmpty() ? 0 : record.refPageArray.first()});
        }
        const QList<QStringList> pages = LayRecovery::pages(lays, m_plist.frameLayCount);
        if (pages.isEmpty())
            return 0;
        if (replacePages) {
            // The pages in their place were made for the list that was lost: blank, their lays never drawn.
            for (const PageInfo& page : std::as_const(m_plist.imagesArray)) {
                for (const QString& lay : page.laysArray)
                    m_plist.laysDictionary.remove(lay);
            }
            m_plist.imagesArray.clear();
        }
        for (QStringList page : pages) {
            QStringList paths;
            for (qsizetype i = 0; i < page.size(); ++i) {
                if (page[i].isEmpty())
                    page[i] = freshLayNameLocked();
                noteNameLocked(page[i]);
                if (!m_plist.laysDictionary.contains(page[i])) {
                    LayInfo lay;
                    lay.layPosition = i + 1;
                    m_plist.laysDictionary.insert(page[i], lay);
                }
                paths.append(fileInFolderLocked(page[i] + QStringLiteral(".png")));
            }
            PageInfo info;
            info.laysArray = page;
            info.iconName = freshIconNameLocked();
            noteNameLocked(info.iconName);
            m_plist.imagesArray.append(info);
            made.append(info);
            madePaths.append(paths);
        }
        recomputeMarksLocked();
        if (!m_recovery)
            m_recovery = Recovery{};
        m_recovery->pagesRebuilt = made.size();
        // Snapshots and icons no page names now: those of the pages replaced, or what an earlier start drew for
        // pages it never got to list. They are made from the lays, which stay.
        for (const QString& file : files) {
            if (LayRecovery::isPageImageFileName(file)
                && !isNamedIn(file, m_plist.imagesArray, m_plist.temporarysArray, {}))
                QFile::remove(fileInFolderLocked(file));
        }
    }
    // The list names the pages before their images are drawn, so that a kill in between leaves nothing that no
    // list names: pages without images, which are drawn when they are shown.
    saveData();
    for (qsizetype i = 0; i < made.size(); ++i)
        drawPageImages(madePaths[i], made[i].iconName);
    return made.size();
}
