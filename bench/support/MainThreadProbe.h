#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

// Watches a running program's main thread from outside: between events it sleeps in the event loop, so each
// stretch in which it does not sleep is one step of the main thread, whatever part of the program took it.
// The thread's state and its time on a processor are read every 0.2 ms. A step counts the processor time
// the thread had in it and the time it waited for the disk, not the time it stood ready while other
// programs had the processors: on a loaded machine the steps are what they would be on a quiet one.
class MainThreadProbe {
public:
    using Clock = std::chrono::steady_clock;

    explicit MainThreadProbe(pid_t pid);
    ~MainThreadProbe();
    MainThreadProbe(const MainThreadProbe&) = delete;
    MainThreadProbe& operator=(const MainThreadProbe&) = delete;

    // Forgets the steps so far.
    void reset();
    // The longest step since the reset, in milliseconds; a step still running counts with its time so far.
    double longestMs();
    // Steps over 8 ms since the reset.
    int overBudget();
    // Milliseconds since the last step over 3 ms ended; 0 while one runs.
    double quietMs();
    // Waits until the program has been quiet (no step over 3 ms) for `quietMs`, at least `minimumMs` after the
    // call and at most 20 s.
    void settle(int minimumMs = 400, int quietMs = 400);

private:
    struct Sample {
        char state = 0;      // R, S, D...; 0 once the process is gone
        unsigned long long cpuNs = 0;  // time on a processor so far
    };

    // The step under way so far.
    double busyMsLocked() const { return m_busy ? (m_cpuNow - m_cpuAtStart) / 1e6 + m_diskMs : 0; }
    Sample sample() const;
    void run();

    std::string m_statPath;
    std::string m_schedPath;
    std::thread m_thread;
    std::atomic<bool> m_stop = false;
    std::mutex m_mutex;
    bool m_busy = false;
    unsigned long long m_cpuAtStart = 0;
    unsigned long long m_cpuNow = 0;
    double m_diskMs = 0;
    double m_longest = 0;
    int m_overBudget = 0;
    Clock::time_point m_lastSlow = Clock::now();
};
