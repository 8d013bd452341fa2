/*
 * Runs queued jobs on at most m_maxThreads QThreads. Threads start on demand and end after waiting
 * `idle` with no job. start() queues a job and starts a thread when more jobs wait than threads
 * do; each thread loops in State::run(), taking jobs under the shared mutex. The destructor sets
 * closing, wakes every thread and waits for each one.
 */
#include "platform/WorkerPool.h"

#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

struct WorkerPool::State {
    QString name;
    std::chrono::milliseconds idle;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    int live = 0;     // threads in their loop
    int waiting = 0;  // of them, those waiting for a job
    bool closing = false;
    std::vector<std::unique_ptr<QThread>> threads;

    void run()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            ++waiting;
            // Returns when a job arrives, the pool closes or `idle` passes; the predicate also
            // covers spurious wakeups.
            wake.wait_for(lock, idle, [this] { return closing || !jobs.empty(); });
            --waiting;
            // With nothing queued, after a timeout or on closing, the thread leaves the live
            // count; while closing, jobs still queued are run first.
            if (jobs.empty()) {
                --live;
                return;
            }
            const std::function<void()> job = std::move(jobs.front());
            jobs.pop_front();
            // The job runs unlocked, so start() and the other threads are not held up by it.
            lock.unlock();
            job();
            lock.lock();
        }
    }

    // The thread objects of threads that have ended; under the lock.
    void reapEnded()
    {
        const auto ended = std::remove_if(threads.begin(), threads.end(), [](const std::unique_ptr<QThread>& thread) {
            if (!thread->isFinished())
                return false;
            // A finished thread is joined before its QThread object is destroyed.
            thread->wait();
            return true;
        });
        threads.erase(ended, threads.end());
    }
};

// A maxThreads below 1 becomes 1, so a queued job can always get a thread.
WorkerPool::WorkerPool(const QString& name, int maxThreads, std::chrono::milliseconds idle)
    : m_maxThreads(std::max(1, maxThreads)), m_state(std::make_unique<State>())
{
    m_state->name = name;
    m_state->idle = idle;
}

WorkerPool::~WorkerPool()
{
    {
        const std::lock_guard lock(m_state->mutex);
        m_state->closing = true;
    }
    m_state->wake.notify_all();
    for (const std::unique_ptr<QThread>& thread : m_state->threads)
        thread->wait();
}

void WorkerPool::start(std::function<void()> job)
{
    if (!job)
        return;
    const std::lock_guard lock(m_state->mutex);
    m_state->jobs.push_back(std::move(job));
    // Every job waiting has a thread on its way to it, as far as the bound allows.
    if (static_cast<int>(m_state->jobs.size()) > m_state->waiting && m_state->live < m_maxThreads) {
        // Removing ended threads here keeps the list from growing with every thread that timed
        // out.
        m_state->reapEnded();
        // Counted before it starts, so the next start() sees it. For example, with 3 jobs queued,
        // 1 thread waiting and 2 of 4 threads live, a third thread starts.
        ++m_state->live;
        std::unique_ptr<QThread> thread(QThread::create([state = m_state.get()] { state->run(); }));
        thread->setObjectName(m_state->name);
        thread->start();
        m_state->threads.push_back(std::move(thread));
    }
    // Wakes one waiting thread; a new thread checks the queue before it waits anyway.
    m_state->wake.notify_one();
}

int WorkerPool::threadCount() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->live;
}

int WorkerPool::idleThreadCount() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->waiting;
}
