#pragma once

#include "platform/AtomicFile.h"

#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class AlertView;
class QWidget;
struct Notification;

// Tells the person at the desk of every file that could not be written: a stroke that was not stored, a
// page operation whose list of pages was not written, preferences, a project file or a movie not saved; of
// every change of projects the project list refused (kProjectChangeRefusedNotification); and of what a copy of
// a project was made without (kProjectCopyLeftOutNotification). The
// atomic writer keeps the earlier version of every such file, so the message says that too, and names the
// cause the system gave (no space left, no permission, a read-only disk). Failures of writes made before the
// reporter was there (while the program starts) are told as well, once the window shows.
//
// Each failure is an alert in the window's line of questions (AlertQueue): one shows at a time; a failure of a
// file that an alert on screen or waiting already names is merged into that one, and one of the same cause as
// an alert still waiting for its turn is added to it (a full disk at the start fails several files at once).
// Nothing is dropped. Main thread only.
class WriteFailureReporter : public QObject {
    Q_OBJECT
public:
    // How long the way out may take, from its start, before the program ends whatever still runs and without the
    // person having closed the alerts; the way out's waits (the stores, this reporter's) end kQuitEndReserve
    // before it, for what the program does after.
    static constexpr std::chrono::milliseconds kQuitWaitLimit{10000};
    static constexpr std::chrono::milliseconds kQuitEndReserve{1500};

    // Alerts belong to `window` (which may go away first).
    explicit WriteFailureReporter(QWidget* window, QObject* parent = nullptr);
    ~WriteFailureReporter() override;

    // Tells a failure about the file at `path` (empty: a failure known by its message alone).
    void tell(const QString& title, const QString& message, const QString& path);

    // For the start of the way out: every other question of the window is cancelled, since nothing answered
    // from now on would be saved; the failures stay.
    void cancelOtherQuestions();
    // For quitting, after the last writes: tells the failures that are still on their way from a worker and
    // returns once the user has closed the alerts, or at `deadline` (at once when nothing failed). A failure
    // the user had not closed by then is written to the standard error.
    void reportBeforeQuit(QDeadlineTimer deadline = QDeadlineTimer(kQuitWaitLimit - kQuitEndReserve));
    // Ends the wait of reportBeforeQuit at once, as its deadline would.
    void cutWait() { Q_EMIT waitCut(); }
    // For quitting: the files whose writes were still under way when the way out could wait no longer (a
    // stroke's store, a project file) are named on the standard error at once; their earlier versions stay.
    static void tellUnfinished(const QStringList& paths);
    // Alerts of this reporter are on screen or waiting for their turn.
    bool isTelling() const { return !m_told.isEmpty(); }

    // Of the subjects of one alert, so many are named; the rest are counted, so that the alert fits on the
    // screen however many files failed.
    static constexpr int kNamedLimit = 12;

    // The alert's message for a failed write of `path`.
    static QString messageFor(const QString& path, AtomicFile::Failure failure, const QString& reason);
    // The message for failed writes of one cause, each named as the person knows it (see messageFor): a
    // subject named for several files is one line with their number, and past kNamedLimit subjects the rest
    // are counted.
    static QString messageFor(const QStringList& subjects, AtomicFile::Failure failure, const QString& reason);
    // The message for writes that the end of the program cut short, as above.
    static QString unfinishedMessageFor(const QStringList& paths);

Q_SIGNALS:
    // The last alert was closed and none waits.
    void allTold();
    void waitCut();

private:
    struct Told {
        std::shared_ptr<AlertView> alert;
        QString message;
        QStringList keys;  // what it tells of (keyOf)
        // A failed write's cause, and what it names, to which a failure of the same cause may be added.
        std::optional<AtomicFile::Failure> failure;
        QString reason;
        QStringList subjects;
    };

    void show(const QString& title, Told told);
    void fileWriteFailed(const Notification& notice);
    void closed(const AlertView* alert);
    QList<const QWidget*> alertWindows() const;
    // The message of `subjects` in the sentence of `formatKey` ("%@" the subject), as messageFor says it.
    static QString messageFor(const QStringList& subjects, const char* formatKey, const QString& reason);
    // What makes two failures one: the file, or the message when no file is named.
    static QString keyOf(const QString& message, const QString& path);
    bool isTold(const QString& key) const;

    QPointer<QWidget> m_window;
    // In the order told.
    QList<Told> m_told;
};
