#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// The lock of a model that is listed at once and read on a worker afterwards: a recursive mutex that, while
// its gate is closed, only the reading thread takes. Every other thread that locks it waits for the reading to
// end, so nobody sees the model half read, or empty before its reading began. Open unless closed.
class GatedMutex {
public:
    void lock();
    bool try_lock();
    void unlock() { m_mutex.unlock(); }

    // From now on only the thread that admits itself next locks, until open().
    void close();
    // The calling thread is the reader.
    void admit();
    void open();
    bool isOpen() const { return m_open.load(std::memory_order_acquire); }

private:
    // Whether the calling thread may lock now; waits for the gate to open otherwise when `wait`.
    bool mayLock(bool wait);

    std::recursive_mutex m_mutex;
    std::atomic<bool> m_open{true};
    std::mutex m_gateMutex;
    std::condition_variable m_opened;
    std::thread::id m_reader;
};
