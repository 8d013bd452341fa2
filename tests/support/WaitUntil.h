#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QObject>
#include <QThread>
#include <QTimer>

// Spins the calling thread's event loop until `done` holds or the time is up; answers `done()`. The default
// limit is only a safety net: a passing wait returns as soon as `done` holds, and sanitizer builds on a loaded
// machine have been seen to need more than five seconds for a page load.
template <typename Predicate>
bool waitUntil(Predicate done, int msec = 30000)
{
    const QDeadlineTimer deadline(msec);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return done();
}

// Returns once every timer this thread started so far that falls due within `msec` has fired, for checks
// that what such a timer would do has not happened. A thread's timers fire in the order they fall due, however
// late the machine gets to them, so this waits for an event, not for the machine to be quick enough: a timer
// started now that falls due after them fires after them. Coarse timers (QTimer's default) may fall due up
// to a twentieth late, which the margin covers.
inline bool waitPastTimers(int msec)
{
    QObject context;
    bool fired = false;
    QTimer::singleShot(msec + msec / 10 + 1, Qt::PreciseTimer, &context, [&fired] { fired = true; });
    return waitUntil([&fired] { return fired; }, msec + 30000);
}
