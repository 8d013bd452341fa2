#pragma once

#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// A FIFO that no one writes to, as a hostile file a user may choose: a reader that waits in the kernel's
// open for a writer never comes back. So that such a reader fails its test instead of hanging the run, a
// thread stands by while the guard lives and, once the time is up, opens the writing end for a moment,
// which lets the stuck reader go (and says so).
class StuckFifo {
public:
    explicit StuckFifo(QString path, int msec = 30000);
    ~StuckFifo();
    StuckFifo(const StuckFifo&) = delete;
    StuckFifo& operator=(const StuckFifo&) = delete;

    bool isMade() const { return m_made; }
    QString path() const { return m_path; }
    // True once the stand-by had to let a waiting reader go.
    bool releasedAReader() const { return m_released; }

private:
    QString m_path;
    bool m_made = false;
    std::atomic<bool> m_released = false;
    std::mutex m_mutex;
    std::condition_variable m_finished;
    bool m_done = false;
    std::thread m_standBy;
};
