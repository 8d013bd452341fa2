#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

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
