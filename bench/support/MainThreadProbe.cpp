/*
 * From a background thread that the constructor starts and the destructor stops, run samples the
 * watched thread's /proc state and processor time and turns each stretch not in state S into one
 * step. The public readers share the step fields with run under m_mutex. A step lasts from the
 * last sample before it began until the thread sleeps again or its files stop reading.
 */
#include "MainThreadProbe.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Gives an empty string when the file cannot be opened, as once the process has exited; at most
// 511 bytes are read.
std::string readAll(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file)
        return {};
    char text[512] = {};
    const size_t read = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    return std::string(text, read);
}

}  // namespace

// The main thread's thread id equals the process id, so these files describe that thread alone.
MainThreadProbe::MainThreadProbe(pid_t pid)
    : m_statPath("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/stat")
    , m_schedPath("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/schedstat")
{
    m_thread = std::thread([this] { run(); });
}

MainThreadProbe::~MainThreadProbe()
{
    // run sees the flag within one 0.2 ms pass plus a sample, which bounds the join.
    m_stop = true;
    m_thread.join();
}

void MainThreadProbe::reset()
{
    const std::lock_guard lock(m_mutex);
    m_longest = 0;
    m_overBudget = 0;
    // Restarting the quiet clock makes settle after a reset wait a full quiet period.
    m_lastSlow = Clock::now();
}

double MainThreadProbe::longestMs()
{
    const std::lock_guard lock(m_mutex);
    return std::max(m_longest, busyMsLocked());
}

int MainThreadProbe::overBudget()
{
    const std::lock_guard lock(m_mutex);
    return m_overBudget;
}

double MainThreadProbe::quietMs()
{
    const std::lock_guard lock(m_mutex);
    if (busyMsLocked() > 3)
        return 0;
    return std::chrono::duration<double, std::milli>(Clock::now() - m_lastSlow).count();
}

void MainThreadProbe::settle(int minimumMs, int quietMs)
{
    const auto start = Clock::now();
    for (;;) {
        const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if ((elapsed >= minimumMs && this->quietMs() >= quietMs) || elapsed > 20000)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

MainThreadProbe::Sample MainThreadProbe::sample() const
{
    Sample now;
    const std::string stat = readAll(m_statPath);
    // The command name in parentheses may hold ')' itself, so the last one is taken; the state
    // letter follows one space after it.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size())
        return now;
    now.state = stat[close + 2];
    // schedstat's first field is the thread's processor time in nanoseconds.
    now.cpuNs = std::strtoull(readAll(m_schedPath).c_str(), nullptr, 10);
    return now;
}

void MainThreadProbe::run()
{
    auto last = Clock::now();
    while (!m_stop) {
        const Sample now = sample();
        const bool busy = now.state != 0 && now.state != 'S';
        const auto at = Clock::now();
        {
            const std::lock_guard lock(m_mutex);
            if (busy && !m_busy) {
                m_busy = true;
                m_cpuAtStart = m_cpuNow;  // the processor time it had at the last sleep seen
                m_diskMs = 0;
            }
            if (busy && now.state == 'D')
                m_diskMs += std::chrono::duration<double, std::milli>(at - last).count();
            // After exit the last processor time is kept, so the step that exit ends has what was
            // measured.
            if (now.state != 0)
                m_cpuNow = now.cpuNs;
            if (!busy && m_busy) {
                // Example: 100,000,000 ns at the start and 112,500,000 ns now, no disk wait, give
                // 12.5 ms: over 8, so counted, and over 3, so the quiet clock restarts.
                const double step = busyMsLocked();
                m_busy = false;
                m_longest = std::max(m_longest, step);
                if (step > 8)
                    ++m_overBudget;
                if (step > 3)
                    m_lastSlow = at;
            }
        }
        last = at;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}
