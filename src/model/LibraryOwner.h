#pragma once

#include <QString>

// What the background and stamp libraries need from the application-wide model that owns them. The model
// answers from its own state; the libraries call it without holding their locks, so it may read them back.
class LibraryOwner {
public:
    virtual ~LibraryOwner() = default;

    // A change of a library's list or records is complete: the owner saves its whole state.
    virtual void libraryDidChange() = 0;
    // The name of the background the canvas is editing, or empty when no background is being edited.
    virtual QString editedBackgroundName() const = 0;
    // Enters background editing on the named user background.
    virtual void beginBackgroundEditing(const QString& name) = 0;
};
