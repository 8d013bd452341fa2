#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <optional>

class ProjectDataModel;

// The pages of a project that show blank because a picture they draw is in the folder but does not read (empty,
// cut short, damaged, or larger than a page's drawing, which its header tells without decoding it:
// ImageData::kPagePictureMaxPixels), and whether its background picture is such a one (held to the limit of
// any picture, not a page's). A lay with no file is a layer never drawn, which is blank by right, and is not
// counted.
struct UnreadablePictures {
    QList<qint64> pages;  // page-list pages, from 1, in order
    QList<qint64> marks;  // set-aside pages, from 1, in order
    bool background = false;

    bool isEmpty() const { return pages.isEmpty() && marks.isEmpty() && !background; }

    // The files a project's pages draw (PageLays) and its background, as they stand when it is read: what the
    // pages found are numbered by, however the project is edited while they are tried.
    struct Drawn {
        struct Page {
            bool mark = false;
            qint64 page = 0;
            QStringList files;
        };
        QList<Page> pages;
        QString background;
    };
    static Drawn drawnBy(const ProjectDataModel& project);

    // Tries every picture drawn, each file once however many pages share it, decoded as the editor decodes it
    // but on a few threads at most, each holding one picture at a time. A file gone by then (a lay replaced
    // since) is not counted. On a worker.
    static UnreadablePictures of(const Drawn& drawn);
    // Asked before each picture is tried: true stops the look, which then answers nothing (the project went,
    // the program quits).
    using Stop = std::function<bool()>;
    // Whether the picture at a path reads; empty for the decoding above.
    using Check = std::function<bool(const QString& path)>;
    static std::optional<UnreadablePictures> of(const Drawn& drawn, const Stop& stop, const Check& readable = {});
    static UnreadablePictures of(const ProjectDataModel& project) { return of(drawnBy(project)); }
};
