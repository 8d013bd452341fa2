/*
 * Builds either form of a store target and answers, from the form it holds, the file its image is
 * written to and the matching undo target; a non-empty background name selects the background
 * form.
 */
#include "editor/StoreTarget.h"

#include "model/ProjectDataModel.h"

StoreTarget StoreTarget::onPage(std::shared_ptr<ProjectDataModel> project, qint64 page, qint64 layPosition)
{
    StoreTarget target;
    target.project = std::move(project);
    target.page = page;
    target.layPosition = layPosition;
    return target;
}

StoreTarget StoreTarget::onBackground(const QString& name, const QString& imagePath, const QString& iconPath)
{
    StoreTarget target;
    target.backgroundName = name;
    target.backgroundPath = imagePath;
    target.backgroundIconPath = iconPath;
    return target;
}

QString StoreTarget::imagePath() const
{
    if (isBackground())
        return backgroundPath;
    // Without a project the page form has no file and answers an empty path.
    return project ? project->layFullPathAtPage(page, false, layPosition) : QString();
}

UndoDrawingTarget StoreTarget::undoTarget() const
{
    if (isBackground())
        return UndoDrawingTarget::onBackground(backgroundName, backgroundPath, backgroundIconPath);
    return UndoDrawingTarget::onPage(project ? project->curProjectName() : QString(), page, layPosition);
}
