/*
 * Runs each queue's jobs one at a time on a shared WorkerPool. async appends a job and puts one
 * turn on the pool when none is pending; each turn runs one job, then reschedules itself while
 * jobs remain. Every pending turn holds the shared State, so it outlives the queue, and the queued
 * and done counters drive the waits.
 */
#include "platform/PooledQueue.h"

#include "platform/WorkerPool.h"

#include <QtGlobal>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

struct PooledQueue::State : std::enable_shared_from_this<State> {
    explicit State(WorkerPool& workers) : pool(workers) {}

    WorkerPool& pool;
    std::mutex mutex;
    std::condition_variable progress;  // a job finished, or the queue was closed
    std::deque<std::function<void()>> jobs;
    quint64 queued = 0;  // jobs given
    quint64 done = 0;    // jobs run or dropped
    bool scheduled = false;  // a turn of this queue is on the pool, waiting or under way
    bool running = false;
    bool closed = false;
    std::thread::id runner;

    // Under the lock.
    void schedule()
    {
        scheduled = true;
        // A turn still on the pool after the queue is destroyed finds the jobs cleared and only
        // resets scheduled.
        pool.start([self = shared_from_this()] { self->turn(); });
    }

    // One job, then the queue's next turn goes behind the other queues' waiting turns.
    void turn()
    {
        std::unique_lock lock(mutex);
        if (jobs.empty()) {
            scheduled = false;
            return;
        }
        const std::function<void()> job = std::move(jobs.front());
        jobs.pop_front();
        running = true;
        runner = std::this_thread::get_id();
        // Unlocked while the job runs, so the job may call async; runner lets a wait from inside a
        // job return at once instead of deadlocking.
        lock.unlock();
        job();
        lock.lock();
        running = false;
        runner = {};
        ++done;
        if (jobs.empty())
            scheduled = false;
        else
            schedule();
        progress.notify_all();
    }
};

PooledQueue::PooledQueue(WorkerPool& pool) : m_state(std::make_shared<State>(pool)) {}

PooledQueue::~PooledQueue()
{
    std::unique_lock lock(m_state->mutex);
    m_state->closed = true;
    // Dropped jobs count as done, so pending waitForIdle calls are satisfied.
    m_state->done += m_state->jobs.size();
    m_state->jobs.clear();
    m_state->progress.notify_all();
    if (m_state->runner == std::this_thread::get_id())
        return;
    m_state->progress.wait(lock, [this] { return !m_state->running; });
}

void PooledQueue::async(std::function<void()> job)
{
    if (!job)
        return;
    const std::lock_guard lock(m_state->mutex);
    if (m_state->closed)
        return;
    m_state->jobs.push_back(std::move(job));
    ++m_state->queued;
    if (!m_state->scheduled)
        m_state->schedule();
}

void PooledQueue::waitForIdle()
{
    std::unique_lock lock(m_state->mutex);
    if (m_state->runner == std::this_thread::get_id())
        return;
    // For example, with queued 5 and done 3 it waits for two more jobs, not for jobs added later.
    const quint64 ticket = m_state->queued;
    m_state->progress.wait(lock, [this, ticket] { return m_state->done >= ticket; });
}
