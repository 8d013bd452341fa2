#pragma once

#include <QList>
#include <QtGlobal>

class ProjectDataModel;

// The pages of a project that show blank because a picture they draw is in the folder but does not read (empty,
// cut short, damaged, or larger than any picture the program decodes), and whether its background picture is
// such a one. A lay with no file is a layer never drawn, which is blank by right, and is not counted.
struct UnreadablePictures {
    QList<qint64> pages;  // page-list pages, from 1, in order
    QList<qint64> marks;  // set-aside pages, from 1, in order
    bool background = false;

    bool isEmpty() const { return pages.isEmpty() && marks.isEmpty() && !background; }

    // Tries every picture the project's pages draw (PageLays) and its background, each file once however many
    // pages share it, decoded as the editor decodes it but on a few threads at most, each holding one picture
    // at a time. For a project just opened, on a worker.
    static UnreadablePictures of(const ProjectDataModel& project);
};
