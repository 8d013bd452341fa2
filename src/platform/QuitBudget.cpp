#include "platform/QuitBudget.h"

#include <atomic>
#include <limits>
#include <mutex>
#include <thread>

namespace {

constexpr qint64 kNotLeaving = std::numeric_limits<qint64>::max();
constexpr qint64 kNanosecondsPerSecond = 1000 * 1000 * 1000;

// The deadline as QDeadlineTimer's own count of nanoseconds, kNotLeaving while the program is not leaving.
std::atomic<qint64> g_deadline{kNotLeaving};
std::atomic<QuitBudget::End> g_end{nullptr};
std::mutex g_onBeginMutex;
std::function<void()> g_onBegin;

}  // namespace

void QuitBudget::begin(std::chrono::milliseconds limit)
{
    qint64 expected = kNotLeaving;
    if (!g_deadline.compare_exchange_strong(expected, QDeadlineTimer(limit).deadlineNSecs()))
        return;
    const std::function<void()> onBegin = [] {
        const std::lock_guard lock(g_onBeginMutex);
        return g_onBegin;
    }();
    if (onBegin)
        onBegin();
    // The one watch: whatever still runs at the deadline (a worker's job, a thread pool being drained as the
    // application object goes, a wait in a destructor) ends with the process. A process that ends first
    // takes the sleeping thread with it.
    if (g_end.load() != nullptr) {
        std::thread([] {
            for (QDeadlineTimer due = deadline(); !due.hasExpired();)
                std::this_thread::sleep_for(std::chrono::nanoseconds(due.remainingTimeNSecs()));
            endNow();
        }).detach();
    }
}

bool QuitBudget::hasBegun()
{
    return g_deadline.load() != kNotLeaving;
}

QDeadlineTimer QuitBudget::deadline()
{
    const qint64 due = g_deadline.load();
    if (due == kNotLeaving)
        return QDeadlineTimer(QDeadlineTimer::Forever);
    QDeadlineTimer timer;
    timer.setPreciseDeadline(due / kNanosecondsPerSecond, due % kNanosecondsPerSecond);
    return timer;
}

void QuitBudget::setEnd(End end)
{
    g_end = end;
}

void QuitBudget::setOnBegin(std::function<void()> onBegin)
{
    const std::lock_guard lock(g_onBeginMutex);
    g_onBegin = std::move(onBegin);
}

void QuitBudget::endNow()
{
    if (const End end = g_end.load())
        end();
}

void QuitBudget::reset()
{
    g_deadline = kNotLeaving;
}
