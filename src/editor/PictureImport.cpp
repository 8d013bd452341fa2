#include "editor/PictureImport.h"

#include "editor/ImportPathList.h"
#include "model/PTUndoManager.h"
#include "model/ProjectDataModel.h"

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
    const QStringList paths = ImportPathList::picturePaths(chosen);
    if (!project || paths.isEmpty())
        return result;
    const qint64 countBefore = project->imageCount();
    // The field's number is unsigned: anything beyond the pages inserts after the last one.
    qint64 page = static_cast<qint64>(std::min(beginPage, static_cast<quint64>(countBefore)));
    page = project->keyFramePageWithPage(page) + project->keyFrameDupCountWithPage(page) - 1;
    result.beginPage = page;
    if (!undoManager.addTempWithLoadBeginPage(page, paths.size()))
        return result;
    project->createImageBeginPage(page, paths, layPosition);
    // What the project really inserted, not what was asked for.
    result.count = project->imageCount() - countBefore;
    return result;
}
