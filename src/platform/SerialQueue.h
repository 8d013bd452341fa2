#pragma once

#include <QDeadlineTimer>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

// One worker thread running its jobs in the order given. The destructor finishes every queued job: an owner
// whose jobs can be redone stops them first. On the way out (QuitBudget) no wait on a queue outlasts the quit's
// deadline: the waits that answer whether the jobs ran return there, and the others, whose callers go on as if
// the jobs had run, end the process there (QuitBudget::endNow).
class SerialQueue {
public:
    explicit SerialQueue(const QString& name);
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    // Answers the job's ticket, for waitFor.
    quint64 async(std::function<void()> job);
    // Runs `job` on the worker after everything queued before it, and waits. From inside a job of this
    // queue it runs at once (waiting there could never end).
    void sync(const std::function<void()>& job);
    // Waits until every job queued so far has run; returns at once from inside a job of this queue.
    void waitForIdle();
    // Waits until the job of `ticket` and every one queued before it have run, not for later ones; returns at
    // once from inside a job of this queue.
    void waitFor(quint64 ticket);
    // The same, returning at `deadline` at the latest: true when the jobs have run (or the caller is the worker).
    bool waitForIdle(QDeadlineTimer deadline);
    bool waitFor(quint64 ticket, QDeadlineTimer deadline);

private:
    struct State;
    std::unique_ptr<State> m_state;
};
