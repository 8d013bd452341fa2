#pragma once

#include <QString>

// The images a drawing replaced, named by the caller when the change ended: one layer position of one page
// of a named project, or the edited background with its image and icon files. An entry keeps its target, so
// recording, undo and redo concern the images that were written, whatever becomes bound or edited later.
struct UndoDrawingTarget {
    // Page form.
    QString projectName;
    qint64 page = 0;
    qint64 layPosition = 0;
    // Background form: the background's name and the files the canvas writes for it.
    QString backgroundName;
    QString backgroundPath;
    QString backgroundIconPath;

    static UndoDrawingTarget onPage(const QString& projectName, qint64 page, qint64 layPosition)
    {
        UndoDrawingTarget target;
        target.projectName = projectName;
        target.page = page;
        target.layPosition = layPosition;
        return target;
    }

    static UndoDrawingTarget onBackground(const QString& name, const QString& imagePath, const QString& iconPath)
    {
        UndoDrawingTarget target;
        target.backgroundName = name;
        target.backgroundPath = imagePath;
        target.backgroundIconPath = iconPath;
        return target;
    }

    bool isBackground() const { return !backgroundName.isEmpty(); }
};
