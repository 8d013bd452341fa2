// PTUndoManager: drawings (kind 1). Recording keeps the old images by a second link while the project files
// stay in place; undo and redo keep the current images in the other folder first and only then rename the
// kept ones over the project files, so each file is at every moment either its old or its new version.

#include "model/PTUndoManager.h"

#include "model/DerivedFiles.h"
#include "model/ProjectDataModel.h"
#include "platform/RenameHook.h"

#include <algorithm>

bool PTUndoManager::addTempWithPage(qint64 page, qint64 layPosition)
{
    const std::shared_ptr<ProjectDataModel> model = prjModel();
    return model && addTempWithDrawingTarget(UndoDrawingTarget::onPage(model->curProjectName(), page, layPosition));
}

bool PTUndoManager::addTempWithDrawingTarget(const UndoDrawingTarget& target)
{
    const Lock lock(m_mutex);
    if (target.isBackground()) {
        if (target.backgroundPath.isEmpty() || target.backgroundIconPath.isEmpty())
            return false;
    } else {
        // A change stored late must not set aside the images of a project that is no longer bound.
        if (!m_prjModel || m_prjModel->curProjectName() != target.projectName || target.page < 1
            || target.page > m_prjModel->imageCount() || target.layPosition < 1
            || target.layPosition > m_prjModel->frameLayCount())
            return false;
    }
    UndoEntry entry;
    entry.type = UndoTypeDraw;
    entry.target = target;
    entry.imageName = extendString();
    entry.iconName = extendString();
    if (!keepFilesLocked(drawingFilesLocked(entry), Folder::Undo))
        return false;
    // A drawing on a page shows that page when it is undone or redone, wherever the desk stood before.
    if (!target.isBackground())
        m_cuPage = target.page;
    addTempLocked(entry, m_cuPage);
    return true;
}

QList<PTUndoManager::KeptFile> PTUndoManager::drawingFilesLocked(const UndoEntry& entry) const
{
    const UndoDrawingTarget& target = entry.target;
    // The background's icon is kept under the plain icon name; a page's icon and snapshot share one.
    if (target.isBackground())
        return {{target.backgroundPath, entry.imageName}, {target.backgroundIconPath, entry.iconName}};
    if (!m_prjModel)
        return {};
    const ProjectDataModel& model = *m_prjModel;
    return {{model.layFullPathAtPage(target.page, false, target.layPosition), entry.imageName},
            {model.iconFullPathAtPage(target.page, false), entry.iconName + QStringLiteral("Icon")},
            {model.snapshotFullPathAtPage(target.page, false), entry.iconName + QStringLiteral("Snapshot")}};
}

bool PTUndoManager::swapDrawingLocked(const UndoEntry& entry, Folder keepIn, Folder takeFrom)
{
    const QList<KeptFile> files = drawingFilesLocked(entry);
    if (files.isEmpty() || std::any_of(files.cbegin(), files.cend(), [](const KeptFile& file) { return file.path.isEmpty(); }))
        return false;
    if (!keepFilesLocked(files, keepIn))
        return false;
    // The first file is the picture, the others are made from it: cut short, the swap leaves them behind the
    // picture in place, to be made again.
    QList<KeptFile> order = files;
    if (!DerivedFiles::pictureFirst(DerivedFiles::modified(m_folders.path(takeFrom, files.first().name)),
                                    DerivedFiles::modified(files.first().path)))
        order.append(order.takeFirst());
    for (const KeptFile& file : std::as_const(order)) {
        if (UndoFolders::bringBack(m_folders.path(takeFrom, file.name), file.path))
            RenameHook::renamed(file.path);
    }
    return true;
}
