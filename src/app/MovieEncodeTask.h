#pragma once

#include "platform/AtomicFile.h"

#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class ProjectDataModel;

// One video export at a time, on a worker thread, so that the windows keep drawing while a long animation
// is encoded. The outcome arrives on the thread that started it. Destroying the task cancels a running
// export and waits for it to stop: the exporter then leaves no file behind.
class MovieEncodeTask : public QObject {
    Q_OBJECT
public:
    struct Result {
        bool ok = false;
        QString error;  // why it failed, for the alert; empty on success
        QString path;   // the file asked for
        // Why the file could not be written, when that was the failure (a full disk, as a rule).
        AtomicFile::Failure writeFailure = AtomicFile::Failure::None;
    };

    explicit MovieEncodeTask(QObject* parent = nullptr);
    ~MovieEncodeTask() override;

    bool isRunning() const;
    // Takes the share of the frames done (0 to 1), called on the worker thread as the export goes on.
    using Progress = std::function<void(double fraction)>;

    // Encodes `project` into `path` at the export size with the project's sound, telling `progress` (when
    // given) after each frame. False, with nothing started, while another export runs.
    bool start(std::shared_ptr<ProjectDataModel> project, const QString& path, Progress progress = {});
    // Asks a running export to stop; it then finishes as a failure.
    void cancel();
    // Blocks until no export runs; the outcome of one that was running is still delivered.
    void waitForFinished();

Q_SIGNALS:
    void finished(const MovieEncodeTask::Result& result);

private:
    QFutureWatcher<Result> m_watcher;
    std::shared_ptr<std::atomic<bool>> m_cancelled;
};
