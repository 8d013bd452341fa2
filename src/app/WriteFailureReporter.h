#pragma once

#include "platform/AtomicFile.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <memory>

class AlertView;
class QWidget;
struct Notification;

// Tells the person at the desk of every file that could not be written: a stroke that was not stored, a
// page operation whose list of pages was not written, preferences, a project file or a movie not saved. The
// atomic writer keeps the earlier version of every such file, so the message says that too, and names the
// cause the system gave (no space left, no permission, a read-only disk). One alert shows at a time: a
// failure that comes while it is on screen waits behind it, and one about a file that the alert on screen,
// or one waiting, already names is merged into that one. Nothing is dropped. Main thread only.
class WriteFailureReporter : public QObject {
    Q_OBJECT
public:
    // How long the way out waits for the person to close the alert before the program ends anyway.
    static constexpr std::chrono::milliseconds kQuitWaitLimit{10000};

    // Alerts belong to `window` (which may go away first).
    explicit WriteFailureReporter(QWidget* window, QObject* parent = nullptr);
    ~WriteFailureReporter() override;

    // Tells a failure about the file at `path` (empty: a failure known by its message alone).
    void tell(const QString& title, const QString& message, const QString& path);

    // For quitting, after the last writes: tells the failures that are still on their way from a worker and
    // returns once the user has closed the alerts, or after `limit` (at once when nothing failed). A failure
    // the user had no time to read is written to the standard error.
    void reportBeforeQuit(std::chrono::milliseconds limit = kQuitWaitLimit);
    // An alert of this reporter is on screen, or waiting for its window to show.
    bool isShowing() const { return static_cast<bool>(m_shown); }
    // Failures waiting behind the one on screen.
    qsizetype waitingCount() const { return m_waiting.size(); }

    // The alert's message for a failed write of `path`.
    static QString messageFor(const QString& path, AtomicFile::Failure failure, const QString& reason);

Q_SIGNALS:
    // The last alert was closed and none waits.
    void allTold();

private:
    struct Failure {
        QString title;
        QString message;
        QString key;
    };

    void fileWriteFailed(const Notification& notice);
    void showNext();
    // What makes two failures one: the file, or the message when no file is named.
    static QString keyOf(const QString& message, const QString& path);

    QPointer<QWidget> m_window;
    std::shared_ptr<AlertView> m_shown;
    Failure m_shownFailure;
    QList<Failure> m_waiting;
};
