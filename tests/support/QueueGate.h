#pragma once

#include "platform/SerialQueue.h"

#include <future>
#include <utility>

// Holds a serial queue's worker in a job of its own until the gate opens, so that every job queued behind
// it waits: a test sees what callers did before the worker ran, then lets it run. Leaving scope opens the
// gate and waits for the queue, so a failed assertion never leaves the worker held.
class QueueGate {
public:
    explicit QueueGate(SerialQueue& queue) : m_queue(queue)
    {
        m_queue.async([opened = m_opened.get_future().share()] { opened.wait(); });
    }
    ~QueueGate() { drain(); }
    QueueGate(const QueueGate&) = delete;
    QueueGate& operator=(const QueueGate&) = delete;

    // Lets the worker run and waits until every job queued so far has run.
    void drain()
    {
        if (!std::exchange(m_open, true))
            m_opened.set_value();
        m_queue.waitForIdle();
    }

private:
    SerialQueue& m_queue;
    std::promise<void> m_opened;
    bool m_open = false;
};
