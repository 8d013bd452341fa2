#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

// Spins the calling thread's event loop until `done` holds or the time is up; answers `done()`.
template <typename Predicate>
bool waitUntil(Predicate done, int msec = 5000)
{
    const QDeadlineTimer deadline(msec);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return done();
}
