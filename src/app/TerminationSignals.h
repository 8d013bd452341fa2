#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGHUP and SIGINT into an orderly quit of the application, so that the quit's saving runs
// also when the session or the user ends the process. The handler only writes a byte to a pipe; the main
// loop reads it and quits. One instance at a time.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    // Gives the signals back their default handling, unless the way out has begun (QuitBudget): the handlers
    // then stay until the process ends, so that a second signal cannot cut short the waits that follow.
    ~TerminationSignals() override;

    bool isInstalled() const { return m_notifier != nullptr; }

Q_SIGNALS:
    void terminationRequested(int signalNumber);

private:
    void readSignal();

    QSocketNotifier* m_notifier = nullptr;
};
