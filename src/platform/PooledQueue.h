#pragma once

#include <functional>
#include <memory>

class WorkerPool;

// Jobs run one at a time, in the order given, on the threads of a WorkerPool: the queue has no thread of its
// own and costs nothing while it has no job, so an owner made thousands of times (a card in a list) does not
// keep a thread each. Queues on one pool take turns, one job each. The pool must outlive the queue.
// Destroying the queue drops the jobs not yet begun and waits for the one under way.
class PooledQueue {
public:
    explicit PooledQueue(WorkerPool& pool);
    ~PooledQueue();
    PooledQueue(const PooledQueue&) = delete;
    PooledQueue& operator=(const PooledQueue&) = delete;

    void async(std::function<void()> job);
    // Waits until every job queued so far has run; returns at once from inside a job of this queue.
    void waitForIdle();

private:
    struct State;
    std::shared_ptr<State> m_state;
};
