#pragma once

#include <QString>

#include <memory>

class ProjectDataModel;

// What a confirmation of the desk asks about: a page of a project, drawn on one layer in one mode of the
// editor (or the background being drawn). Its answer acts only while the editor still shows the same, so that
// a question left open while something else moved the desk on (a project opened from the desktop, a page
// turned) can never act on another page.
struct PageQuestion {
    std::weak_ptr<const ProjectDataModel> project;
    qint64 page = 0;
    qint64 layPosition = 0;
    int state = 0;
    QString background;

    // Whether what the editor shows now (`shown`) is still what was asked about; never for a project gone.
    bool isAbout(const PageQuestion& shown) const;
};
