#pragma once

#include "model/ProjectDataModel.h"

#include <QColor>
#include <QImage>
#include <QSet>
#include <QString>

#include <memory>

// Projects for tests, in the private Library folder the test binary runs against.
class ProjectTestSupport {
public:
    ProjectTestSupport() = delete;

    // A name no other test of this run uses.
    static QString uniqueProjectName();
    // A new one-page project whose "Project.plist" is written.
    static std::shared_ptr<ProjectDataModel> newProject();
    // A project of `pages` single key frames, every lay, icon and snapshot file on disk.
    static std::shared_ptr<ProjectDataModel> projectWithPages(int pages, QSet<QString>* written = nullptr);

    static QImage filledImage(QSize size, const QColor& color);
    static bool writePng(const QString& path, const QImage& image);
    // Writes a small picture for every lay, icon and snapshot that a page of either list names and that
    // has no file yet (as drawing would), and adds the names to `written`.
    static void drawMissingFiles(ProjectDataModel& model, QSet<QString>* written);
    // Waits until the store worker has written what every change so far handed it ("Project.plist", and
    // the removal of the files it no longer names).
    static void waitForWrites();
    // The names of the files in the project's folder.
    static QSet<QString> folderFiles(const ProjectDataModel& model);
    // The icon names of the page list, in page order: a page's identity across moves.
    static QStringList iconOrder(const ProjectDataModel& model);
};
