#pragma once

#include "model/LibraryOwner.h"

#include <QString>

// Stands in for the application-wide model: counts the saves a library asks for and holds the name of the
// background being edited.
class FakeLibraryOwner : public LibraryOwner {
public:
    void libraryDidChange() override { ++saves; }
    QString editedBackgroundName() const override { return edited; }
    void beginBackgroundEditing(const QString& name) override { edited = name; }

    int saves = 0;
    QString edited;
};
