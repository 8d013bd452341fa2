#include "editor/PictureImport.h"

#include "editor/ImportPathList.h"
#include "model/ImageData.h"
#include "model/PTUndoManager.h"
#include "model/ProjectDataModel.h"
#include "platform/QuitBudget.h"

#include <QFileInfo>
#include <QtConcurrent>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

// An import's end, which its owner may wait for with a deadline (a future's wait has none).
struct PictureImport::Work {
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable ended;
    std::optional<Result> result;
    bool cutShortTold = false;

    bool stopped() const { return stop.load() || QuitBudget::hasBegun(); }

    void finish(const Result& done)
    {
        {
            const std::lock_guard lock(mutex);
            result = done;
        }
        ended.notify_all();
    }

    // Whether the import has ended by `deadline`; the caller holds `lock`.
    bool waitUntil(std::unique_lock<std::mutex>& lock, QDeadlineTimer deadline)
    {
        const auto over = [this] { return result.has_value(); };
        if (deadline.isForever()) {
            ended.wait(lock, over);
            return true;
        }
        return ended.wait_until(lock, deadline.deadline<std::chrono::steady_clock>(), over);
    }
};

PictureImport::~PictureImport()
{
    m_watcher.disconnect();
    if (!m_work)
        return;
    // Nobody takes the answer any more: the import stops at its next picture. It uses the project and the
    // history, which the program may end with: past the quit's deadline the program ends first.
    m_work->stop = true;
    std::unique_lock lock(m_work->mutex);
    if (!m_work->waitUntil(lock, QuitBudget::deadline())) {
        QuitBudget::endNow();
        m_work->waitUntil(lock, QDeadlineTimer(QDeadlineTimer::Forever));
    }
}

bool PictureImport::start(std::shared_ptr<ProjectDataModel> project, PTUndoManager& undoManager,
                          const QStringList& chosen, quint64 beginPage, qint64 layPosition, Done done)
{
    if (isRunning())
        return false;
    m_running = true;
    m_work = std::make_shared<Work>();
    m_watcher.disconnect();
    QObject::connect(&m_watcher, &QFutureWatcher<Result>::finished, &m_watcher, [this, done = std::move(done)] {
        m_running = false;
        done(m_watcher.result());
    });
    m_watcher.setFuture(
        QtConcurrent::run([work = m_work, project = std::move(project), &undoManager, chosen, beginPage, layPosition] {
            const Result result =
                run(project, undoManager, chosen, beginPage, layPosition, [&work] { return work->stopped(); });
            work->finish(result);
            return result;
        }));
    return true;
}

std::optional<PictureImport::Result> PictureImport::cutShortBy(QDeadlineTimer deadline)
{
    if (!m_work)
        return std::nullopt;
    std::unique_lock lock(m_work->mutex);
    if (!m_work->waitUntil(lock, deadline) || !m_work->result->cutShort || std::exchange(m_work->cutShortTold, true))
        return std::nullopt;
    return m_work->result;
}

PictureImport::Result PictureImport::run(const std::shared_ptr<ProjectDataModel>& project, PTUndoManager& undoManager,
                                         const QStringList& chosen, quint64 beginPage, qint64 layPosition,
                                         const std::function<bool()>& stop)
{
    Result result;
    result.project = project;
    const auto stopped = [&stop, &result] {
        result.cutShort = result.cutShort || (stop && stop());
        return result.cutShort;
    };
    // Every picture is read and checked before the history records how many pages come: a file that is no
    // whole picture is named to the user instead of becoming a blank page.
    const QStringList paths = ImportPathList::picturePaths(chosen);
    QStringList pictures;
    for (const QString& path : paths) {
        if (stopped())
            break;
        QString why;
        if (ImageData::pictureWithContentsOfFile(path, &why))
            pictures.append(path);
        else
            result.skipped.append(QStringLiteral("\u201c%1\u201d: %2").arg(QFileInfo(path).fileName(), why));
    }
    // Cut short while the pictures were checked, the import makes no page of the ones it checked: it says how
    // many the person chose.
    if (result.cutShort) {
        result.pictures = paths.size() - result.skipped.size();
        return result;
    }
    result.pictures = pictures.size();
    if (!project || pictures.isEmpty())
        return result;
    const qint64 countBefore = project->imageCount();
    // The field's number is unsigned: anything beyond the pages inserts after the last one.
    qint64 page = static_cast<qint64>(std::min(beginPage, static_cast<quint64>(countBefore)));
    page = project->keyFramePageWithPage(page) + project->keyFrameDupCountWithPage(page) - 1;
    result.beginPage = page;
    if (!undoManager.addTempWithLoadBeginPage(page, pictures.size()))
        return result;
    project->createImageBeginPage(page, pictures, layPosition, &result.skipped, stopped);
    // A file changed since it was checked still takes a page, an empty one, so the history's count holds. Cut
    // short, the program is leaving, and its history with it.
    for (qint64 inserted = project->imageCount() - countBefore; !result.cutShort && inserted < pictures.size(); ++inserted)
        project->createImageAtPage(page + inserted + 1);
    // What the project really inserted, not what was asked for.
    result.count = project->imageCount() - countBefore;
    return result;
}
