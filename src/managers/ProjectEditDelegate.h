#pragma once

class ProjectEditViewController;

// The owner of a title-and-description editor; it reads the edited values from the editor.
class ProjectEditDelegate {
public:
    virtual ~ProjectEditDelegate() = default;

    // OK was pressed; false keeps the editor open.
    virtual bool projectEditShouldEdit(ProjectEditViewController* editor) = 0;
    // Cancel was pressed, before the editor closes.
    virtual void projectEditDidCancel(ProjectEditViewController*) {}
    // OK was accepted, before the editor closes.
    virtual void projectEditDidEdit(ProjectEditViewController*) {}
};
