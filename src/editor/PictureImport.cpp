#include "editor/PictureImport.h"

#include "editor/ImportPathList.h"
#include "model/ImageData.h"
#include "model/PTUndoManager.h"
#include "model/ProjectDataModel.h"

#include <QFileInfo>
#include <QtConcurrent>

#include <algorithm>

PictureImport::~PictureImport()
{
    m_watcher.disconnect();
    m_watcher.waitForFinished();
}

bool PictureImport::start(std::shared_ptr<ProjectDataModel> project, PTUndoManager& undoManager,
                          const QStringList& chosen, quint64 beginPage, qint64 layPosition, Done done)
{
    if (isRunning())
        return false;
    m_running = true;
    m_watcher.disconnect();
    QObject::connect(&m_watcher, &QFutureWatcher<Result>::finished, &m_watcher, [this, done = std::move(done)] {
        m_running = false;
        done(m_watcher.result());
    });
    m_watcher.setFuture(QtConcurrent::run([project = std::move(project), &undoManager, chosen, beginPage, layPosition] {
        return run(project, undoManager, chosen, beginPage, layPosition);
    }));
    return true;
}

PictureImport::Result PictureImport::run(const std::shared_ptr<ProjectDataModel>& project, PTUndoManager& undoManager,
                                         const QStringList& chosen, quint64 beginPage, qint64 layPosition)
{
    Result result;
    result.project = project;
    // Every picture is read and checked before the history records how many pages come: a file that is no
    // whole picture is named to the user instead of becoming a blank page.
    QStringList pictures;
    for (const QString& path : ImportPathList::picturePaths(chosen)) {
        QString why;
        if (ImageData::pictureWithContentsOfFile(path, &why))
            pictures.append(path);
        else
            result.skipped.append(QStringLiteral("\u201c%1\u201d: %2").arg(QFileInfo(path).fileName(), why));
    }
    if (!project || pictures.isEmpty())
        return result;
    const qint64 countBefore = project->imageCount();
    // The field's number is unsigned: anything beyond the pages inserts after the last one.
    qint64 page = static_cast<qint64>(std::min(beginPage, static_cast<quint64>(countBefore)));
    page = project->keyFramePageWithPage(page) + project->keyFrameDupCountWithPage(page) - 1;
    result.beginPage = page;
    if (!undoManager.addTempWithLoadBeginPage(page, pictures.size()))
        return result;
    project->createImageBeginPage(page, pictures, layPosition, &result.skipped);
    // A file changed since it was checked still takes a page, an empty one, so the history's count holds.
    for (qint64 inserted = project->imageCount() - countBefore; inserted < pictures.size(); ++inserted)
        project->createImageAtPage(page + inserted + 1);
    // What the project really inserted, not what was asked for.
    result.count = project->imageCount() - countBefore;
    return result;
}
