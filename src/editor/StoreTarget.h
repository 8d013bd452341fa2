#pragma once

#include "model/UndoDrawingTarget.h"

#include <QString>

#include <memory>

class ProjectDataModel;

// Where a finished change is stored, fixed on the main thread when the change ends: one layer position of
// one page of a project, or the edited background with its image and icon files. The store writes there
// whatever page, project or mode is shown by the time it runs.
struct StoreTarget {
    // Page form.
    std::shared_ptr<ProjectDataModel> project;
    qint64 page = 0;
    qint64 layPosition = 0;
    // Background form.
    QString backgroundName;
    QString backgroundPath;
    QString backgroundIconPath;

    static StoreTarget onPage(std::shared_ptr<ProjectDataModel> project, qint64 page, qint64 layPosition);
    static StoreTarget onBackground(const QString& name, const QString& imagePath, const QString& iconPath);

    bool isBackground() const { return !backgroundName.isEmpty(); }
    // The file the change's image goes to (the layer's or the background's); empty when the project has no
    // such page.
    QString imagePath() const;
    // The same target as the undo history records it.
    UndoDrawingTarget undoTarget() const;
};
