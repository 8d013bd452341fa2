#pragma once

#include "platform/AppPaths.h"

#include <QString>

// A Library of the test's own for as long as it lives, so that projects a test makes never meet those of
// another test in the same run (or of the same test repeated). Declare it before the data model it feeds.
class OwnLibrary {
public:
    explicit OwnLibrary(const QString& dir) : m_previous(AppPaths::libraryDir())
    {
        AppPaths::setLibraryDir(dir);
        AppPaths::ensureFolders();
    }
    ~OwnLibrary() { AppPaths::setLibraryDir(m_previous); }
    OwnLibrary(const OwnLibrary&) = delete;
    OwnLibrary& operator=(const OwnLibrary&) = delete;

private:
    QString m_previous;
};
