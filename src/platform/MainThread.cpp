#include "platform/MainThread.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <climits>

bool MainThread::isMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void MainThread::runOnMain(std::function<void()> fn)
{
    if (isMainThread())
        fn();
    else
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
}

void MainThread::runOnMainAndWait(const std::function<void()>& fn)
{
    if (isMainThread())
        fn();
    else
        QMetaObject::invokeMethod(QCoreApplication::instance(), fn, Qt::BlockingQueuedConnection);
}

void MainThread::runAfter(double seconds, QObject* context, std::function<void()> fn)
{
    QObject* const target = context ? context : QCoreApplication::instance();
    // Negative and NaN delays mean "as soon as possible".
    const int msec = seconds > 0 ? static_cast<int>(std::min(seconds * 1000.0, static_cast<double>(INT_MAX))) : 0;
    // The timer is started from the target's own thread: a timer needs the event dispatcher of the thread
    // that starts it, which a caller on a plain worker thread does not have.
    QMetaObject::invokeMethod(
        target, [target, msec, fn = std::move(fn)] { QTimer::singleShot(msec, target, fn); },
        target->thread() == QThread::currentThread() ? Qt::DirectConnection : Qt::QueuedConnection);
}
