/*
 * Runs one ffmpegEncode export on a Qt Concurrent thread and reports its Result through a
 * QFutureWatcher, whose finished signal is re-emitted from this object. A shared atomic flag, made
 * anew for each start, is read by the encoder's progress handler.
 */
#include "app/MovieEncodeTask.h"

#include "media/ffmpegEncode.h"
#include "model/ProjectDataModel.h"

#include <QtConcurrent/QtConcurrentRun>

MovieEncodeTask::MovieEncodeTask(QObject* parent)
    : QObject(parent)
{
    // The lambda lives in this object's context, so finished is emitted on this object's thread.
    connect(&m_watcher, &QFutureWatcher<Result>::finished, this,
            [this] { Q_EMIT finished(m_watcher.future().result()); });
}

MovieEncodeTask::~MovieEncodeTask()
{
    cancel();
    // Disconnected before waiting so that a completing export emits nothing into a task being
    // destroyed.
    m_watcher.disconnect(this);
    m_watcher.waitForFinished();
}

bool MovieEncodeTask::isRunning() const
{
    return m_watcher.isRunning();
}

bool MovieEncodeTask::start(std::shared_ptr<ProjectDataModel> project, const QString& path, Progress progress)
{
    if (isRunning() || !project)
        return false;
    // A fresh flag for each start, so an earlier cancel does not stop the next export; the worker
    // holds its own reference.
    m_cancelled = std::make_shared<std::atomic<bool>>(false);
    m_watcher.setFuture(QtConcurrent::run([project = std::move(project), path, cancelled = m_cancelled,
                                           progress = std::move(progress)] {
        ffmpegEncode encoder;
        encoder.setProjDataModel(project);
        encoder.setNeedAudio(true);
        encoder.setProgressHandler([cancelled, &progress](qint64 done, qint64 total) {
            // A zero total skips the report rather than dividing by zero.
            if (progress && total > 0)
                progress(static_cast<double>(done) / static_cast<double>(total));
            // The handler answers false once cancel() has set the flag.
            return !cancelled->load();
        });
        Result result;
        result.path = path;
        result.ok = encoder.encoder(path, ExportFrameSize);
        if (!result.ok) {
            result.error = encoder.errorString();
            result.writeFailure = encoder.writeFailure();
        }
        return result;
    }));
    return true;
}

void MovieEncodeTask::cancel()
{
    // Before the first start there is no flag, so cancel does nothing.
    if (m_cancelled)
        m_cancelled->store(true);
}

void MovieEncodeTask::waitForFinished()
{
    m_watcher.waitForFinished();
}
