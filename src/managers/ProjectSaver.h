#pragma once

#include "platform/SerialQueue.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QStringList>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class PTDataModel;
class ProjectDataModel;
class QWidget;

// Writes projects into their project files, for the Project menu and the project strip. A save shows the
// busy indicator and starts a moment later. The editor's pending change and the project's "Project.plist" are
// handed to the store's worker; the archive is then written on a worker of its own, one save after the other
// in the order asked for, which waits there for the change and first writes the list itself when the store's
// worker has not yet, so that the file holds what the user sees without the window waiting for the disk,
// while the indicator tells how far it got. A change that could not be stored (the working folder's disk is
// full) does not stop the save: the file gets what is stored, and an alert says what it lacks. The archive is
// written beside the target and renamed over it: a save that fails is told in an alert and leaves the earlier
// file as it was; one that succeeds makes the file the project's own. Main thread only.
class ProjectSaver : public QObject {
    Q_OBJECT
public:
    explicit ProjectSaver(PTDataModel& model, QObject* parent = nullptr);
    ~ProjectSaver() override;

    // Runs before every write: queues the store of the editor's pending change, and answers a wait for the
    // archive's worker that returns once that change is on disk, false when a drawing of the project could
    // not be stored (the archive then holds what is stored, and the user is told).
    using Flush = std::function<std::function<bool()>(const std::shared_ptr<ProjectDataModel>& project)>;
    void setFlush(Flush flush) { m_flush = std::move(flush); }
    // The window the panels and alerts belong to.
    void setWindow(QWidget* window) { m_window = window; }
    // Where a failed save is told: the write failures' reporter, which merges it into the alert that tells
    // the failed write of the same file with its cause (a failed save is not told twice) and queues it behind
    // any other. Without one the save's own alert shows.
    using FailureAlert = std::function<void(const QString& title, const QString& message, const QString& path)>;
    void setFailureAlert(FailureAlert alert) { m_failureAlert = std::move(alert); }

    // Saves the current project to its recorded file, asking for one when it has none; with no current
    // project nothing happens.
    void saveDocument();
    // Asks for a file (proposing the recorded one, or the project's name) and saves `project` there; null
    // means the current project.
    void saveAsDocument(const std::shared_ptr<ProjectDataModel>& project = nullptr);
    // A save still waiting for its moment runs now (the way out).
    void runPendingSave();
    bool hasPendingSave() const { return static_cast<bool>(m_pendingSave) || m_saveAfterWrites; }
    // Waits until every archive being written is on disk and its outcome handled (the way out), or until
    // `deadline`: answers the files still being written then, whose earlier versions stay as they were.
    QStringList waitForSaves(QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));
    // An archive is being written.
    bool isWriting() const { return !m_writing.isEmpty(); }

private:
    struct Written {
        std::weak_ptr<ProjectDataModel> project;
        QString path;
        QString error;
        QStringList notStored;  // what a file written whole lacks, for the user
    };

    void schedule(std::function<void()> save);
    void ansySaveToFile();
    void ansySaveToFileWithUrl(const std::weak_ptr<ProjectDataModel>& project, const QUrl& url);
    // Queues the editor's change and the project's property list on the store's worker; answers the wait for
    // the change (null without an editor).
    std::function<bool()> flush(const std::shared_ptr<ProjectDataModel>& project);
    // Hands the archive to the worker, which first waits for `stored`; its outcome comes back through
    // collectWritten().
    void write(const std::shared_ptr<ProjectDataModel>& project, const QString& path, std::function<bool()> stored);
    // Records the files written and tells the failures, on the main thread.
    void collectWritten();
    // Asks for the file to save to; empty when the user cancels.
    QUrl askForFile(const QString& folder, const QString& name);
    void saveFailed(const QString& path, const QString& error);
    void savedWithout(const QString& path, const QStringList& notStored);

    PTDataModel& m_model;
    Flush m_flush;
    FailureAlert m_failureAlert;
    QPointer<QWidget> m_window;
    QTimer m_saveTimer;
    std::function<void()> m_pendingSave;
    QStringList m_writing;  // the files of the archives handed to the worker and not yet collected
    bool m_saveAfterWrites = false;  // a Save waits for the archives being written to be recorded
    std::mutex m_writtenMutex;
    std::vector<Written> m_written;
    // Last: it finishes the archive being written before the rest of the saver goes.
    SerialQueue m_writer{QStringLiteral("ProjectSaver")};
};
