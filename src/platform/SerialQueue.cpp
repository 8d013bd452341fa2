#include "platform/SerialQueue.h"

#include "platform/QuitBudget.h"

#include <QThread>

#include <condition_variable>
#include <deque>
#include <mutex>

struct SerialQueue::State {
    std::mutex mutex;
    std::condition_variable wake;      // the worker: a job arrived or the queue is closing
    std::condition_variable progress;  // waiters: a job finished
    std::deque<std::function<void()>> jobs;
    quint64 queued = 0;  // tickets handed out
    quint64 done = 0;    // tickets finished, in order
    bool closing = false;
    std::unique_ptr<QThread> thread;

    void run()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return closing || !jobs.empty(); });
            if (jobs.empty())
                return;
            const std::function<void()> job = std::move(jobs.front());
            jobs.pop_front();
            lock.unlock();
            job();
            lock.lock();
            ++done;
            progress.notify_all();
        }
    }

    quint64 enqueue(std::function<void()> job)
    {
        const std::lock_guard lock(mutex);
        jobs.push_back(std::move(job));
        wake.notify_one();
        return ++queued;
    }

    bool waitFor(quint64 ticket, QDeadlineTimer deadline)
    {
        std::unique_lock lock(mutex);
        const auto ran = [this, ticket] { return done >= ticket; };
        if (deadline.isForever()) {
            progress.wait(lock, ran);
            return true;
        }
        return progress.wait_until(lock, deadline.deadline<std::chrono::steady_clock>(), ran);
    }

    // For a caller that goes on as if the jobs had run: on the way out, past the quit's deadline the process
    // ends (where it has an end), since the jobs may use what the caller then destroys.
    void waitForOrEnd(quint64 ticket)
    {
        if (!waitFor(ticket, QuitBudget::deadline())) {
            QuitBudget::endNow();
            waitFor(ticket, QDeadlineTimer(QDeadlineTimer::Forever));
        }
    }

    bool onWorker() const { return QThread::currentThread() == thread.get(); }
};

SerialQueue::SerialQueue(const QString& name) : m_state(std::make_unique<State>())
{
    m_state->thread.reset(QThread::create([state = m_state.get()] { state->run(); }));
    m_state->thread->setObjectName(name);
    m_state->thread->start();
}

SerialQueue::~SerialQueue()
{
    {
        const std::lock_guard lock(m_state->mutex);
        m_state->closing = true;
    }
    m_state->wake.notify_one();
    if (!m_state->thread->wait(QuitBudget::deadline())) {
        QuitBudget::endNow();
        m_state->thread->wait();
    }
}

quint64 SerialQueue::async(std::function<void()> job)
{
    if (job)
        return m_state->enqueue(std::move(job));
    const std::lock_guard lock(m_state->mutex);
    return m_state->queued;
}

void SerialQueue::sync(const std::function<void()>& job)
{
    if (!job)
        return;
    // From inside a job the queue is already serialised behind us; waiting would never end.
    if (m_state->onWorker()) {
        job();
        return;
    }
    m_state->waitForOrEnd(m_state->enqueue([&job] { job(); }));
}

void SerialQueue::waitForIdle()
{
    quint64 ticket;
    {
        const std::lock_guard lock(m_state->mutex);
        ticket = m_state->queued;
    }
    waitFor(ticket);
}

void SerialQueue::waitFor(quint64 ticket)
{
    if (!m_state->onWorker())
        m_state->waitForOrEnd(ticket);
}

bool SerialQueue::waitForIdle(QDeadlineTimer deadline)
{
    quint64 ticket;
    {
        const std::lock_guard lock(m_state->mutex);
        ticket = m_state->queued;
    }
    return waitFor(ticket, deadline);
}

bool SerialQueue::waitFor(quint64 ticket, QDeadlineTimer deadline)
{
    return m_state->onWorker() || m_state->waitFor(ticket, deadline);
}
