/*
 * Provides the library's wall clock and monotonic clock through one mutex-guarded pair of
 * replaceable functions. When a function is set it is used; when it is empty the system clock is.
 * Dates are formatted from the wall clock in local time with fixed patterns.
 */
#include "LXSystem-sdk/LXClock.h"

#include <QElapsedTimer>
#include <QMutex>

namespace {

struct Clocks {
    QMutex mutex;
    std::function<QDateTime()> wall;
    std::function<double()> monotonic;
};

Clocks& clocks()
{
    // A function-local static is built on first use, so the clocks exist before any caller needs
    // them.
    static Clocks instance;
    return instance;
}

double systemMonotonicSeconds()
{
    // The timer starts on the first call, so monotonic seconds count from the first use of the
    // system clock.
    static const QElapsedTimer start = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    // Nanoseconds become seconds; for example 1500000000 ns gives 1.5.
    return static_cast<double>(start.nsecsElapsed()) / 1e9;
}

}  // namespace

QDateTime LXClock::now()
{
    Clocks& c = clocks();
    const QMutexLocker lock(&c.mutex);
    // The lock is held while a replacement runs, so a replacement must not call LXClock itself,
    // because QMutex is not recursive.
    return c.wall ? c.wall() : QDateTime::currentDateTime();
}

double LXClock::monotonicSeconds()
{
    Clocks& c = clocks();
    const QMutexLocker lock(&c.mutex);
    return c.monotonic ? c.monotonic() : systemMonotonicSeconds();
}

void LXClock::setClocks(std::function<QDateTime()> wall, std::function<double()> monotonic)
{
    Clocks& c = clocks();
    const QMutexLocker lock(&c.mutex);
    c.wall = std::move(wall);
    c.monotonic = std::move(monotonic);
}

QString LXClock::dateTimeText(const QDateTime& time)
{
    // The time is converted to local time first, so a UTC input prints as the user's local hour.
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString LXClock::dateText(const QDateTime& time)
{
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd"));
}
