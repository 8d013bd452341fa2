/*
 * Builds projects for model tests and brings them to a settled state on disk. projectWithPages
 * makes a saved project, grows it to the wanted page count, writes a small picture for every file
 * its pages name, and waits for the store queue. The set of names it wrote is what
 * ProjectInvariants later requires to still exist.
 */
#include "ProjectTestSupport.h"

#include "model/StoreQueue.h"
#include "platform/SerialQueue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>

QString ProjectTestSupport::uniqueProjectName()
{
    // The counter is atomic, so concurrent callers get distinct numbers; the process id keeps
    // names apart across test processes.
    static std::atomic<int> counter{0};
    return QStringLiteral("project-%1-%2").arg(QCoreApplication::applicationPid()).arg(++counter);
}

std::shared_ptr<ProjectDataModel> ProjectTestSupport::newProject()
{
    // The project can fail to be made; only a made one is saved, and null is passed back to the
    // caller.
    auto model = ProjectDataModel::initWithProjectName(uniqueProjectName());
    if (model)
        model->saveData();
    return model;
}

std::shared_ptr<ProjectDataModel> ProjectTestSupport::projectWithPages(int pages, QSet<QString>* written)
{
    auto model = newProject();
    // Fails the current test but returns the null model, so the caller must check it before use.
    if (!model) {
        ADD_FAILURE() << "no project";
        return model;
    }
    // The new project already holds one page, so the loop starts at 2; for `pages` of 1 or less
    // nothing is added.
    for (int page = 2; page <= pages; ++page)
        model->createImageAtPage(page);
    // Stands in for `written` when the caller passed none; its contents are discarded.
    QSet<QString> files;
    drawMissingFiles(*model, written ? written : &files);
    // Waits so that the saved list and any file removals are on disk before the caller inspects
    // the folder.
    waitForWrites();
    return model;
}

QImage ProjectTestSupport::filledImage(QSize size, const QColor& color)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

bool ProjectTestSupport::writePng(const QString& path, const QImage& image)
{
    return image.save(path, "PNG");
}

void ProjectTestSupport::drawMissingFiles(ProjectDataModel& model, QSet<QString>* written)
{
    const QDir folder(model.projectDicPath());
    // Writes a 4 by 3 green PNG only when the file is absent, but records every name, so files
    // already there are required to survive too. A failed write is not reported.
    auto draw = [&](const QString& fileName) {
        if (!QFileInfo::exists(folder.filePath(fileName)))
            writePng(folder.filePath(fileName), filledImage(QSize(4, 3), Qt::green));
        written->insert(fileName);
    };
    for (const QList<PageInfo>& list : {model.imagesArray(), model.temporarysArray()}) {
        for (const PageInfo& page : list) {
            for (const QString& lay : page.laysArray)
                draw(lay + QStringLiteral(".png"));
            draw(page.iconName + QStringLiteral("Icon.png"));
            draw(page.iconName + QStringLiteral("Snapshot.png"));
        }
    }
}

void ProjectTestSupport::waitForWrites()
{
    // Blocks until the shared store queue has finished the work handed to it so far.
    StoreQueue::shared().waitForIdle();
}

QSet<QString> ProjectTestSupport::folderFiles(const ProjectDataModel& model)
{
    // Lists plain and hidden files only, without subfolders.
    const QStringList names = QDir(model.projectDicPath()).entryList(QDir::Files | QDir::Hidden);
    return QSet<QString>(names.cbegin(), names.cend());
}

QStringList ProjectTestSupport::iconOrder(const ProjectDataModel& model)
{
    QStringList icons;
    for (const PageInfo& page : model.imagesArray())
        icons.append(page.iconName);
    return icons;
}
