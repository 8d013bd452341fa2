#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

// One worker thread running its jobs in the order given. The destructor finishes every queued job.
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

private:
    struct State;
    std::unique_ptr<State> m_state;
};
