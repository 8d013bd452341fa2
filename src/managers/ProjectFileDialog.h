#pragma once

#include <QString>

#include <memory>

class QFileDialog;
class QWidget;

// The open and save panels of project files: the project types "pt", "PT", "PT2", "pt2", the localised
// titles and prompts. A name typed without an extension is saved with "pt", so the file shows in the open
// panel and on the desktop as a project.
class ProjectFileDialog {
public:
    // Several files, no folders.
    static std::unique_ptr<QFileDialog> openDialog(QWidget* parent);
    // Proposes `name` (and starts in `folder` when it is not empty).
    static std::unique_ptr<QFileDialog> saveDialog(QWidget* parent, const QString& folder, const QString& name);
};
