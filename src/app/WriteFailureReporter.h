#pragma once

#include "platform/AtomicFile.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class AlertView;
class QWidget;
struct Notification;

// Tells the person at the desk of every file that could not be written: a stroke that was not stored, a
// page operation whose list of pages was not written, preferences or a project file not saved. The atomic
// writer keeps the earlier version of every such file, so the message says that too, and names the cause
// the system gave (no space left, no permission, a read-only disk). Failures that come while its alert is on
// screen are told by that alert. Main thread only.
class WriteFailureReporter : public QObject {
    Q_OBJECT
public:
    // Alerts are centred over `window` (which may go away first).
    explicit WriteFailureReporter(QWidget* window, QObject* parent = nullptr);
    ~WriteFailureReporter() override;

    // For quitting, after the last writes: tells the failures that are still on their way from a worker and
    // returns only once the user has closed the alert (at once when nothing failed).
    void reportBeforeQuit();
    bool isShowing() const;

    // The alert's message for a failed write of `path`.
    static QString messageFor(const QString& path, AtomicFile::Failure failure, const QString& reason);

private:
    void fileWriteFailed(const Notification& notice);

    QPointer<QWidget> m_window;
    std::weak_ptr<AlertView> m_shown;
};
