#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

// A few worker threads shared by many small jobs: a thread is started when a job finds none free, never more
// than the pool's bound, and ends once it has waited `idle` for a job. A program that gives the pool the work
// of thousands of owners keeps as many threads as one that gives it the work of a few. Jobs begin in the order
// given. Thread-safe. The destructor finishes every job given, then waits for the threads to end.
class WorkerPool {
public:
    WorkerPool(const QString& name, int maxThreads, std::chrono::milliseconds idle);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void start(std::function<void()> job);
    int maxThreadCount() const { return m_maxThreads; }
    // Threads started and not yet ended.
    int threadCount() const;
    // Of them, those waiting for a job.
    int idleThreadCount() const;

private:
    struct State;
    const int m_maxThreads;
    std::unique_ptr<State> m_state;
};
