/*
 * Checks MainThread's helpers from the test's main thread, with work scheduled from std::thread
 * workers. The tests check whether work runs at once or is queued to the main thread. Queued work
 * runs only once the main thread polls in waitUntil, which is why each queued result is checked as
 * unset first and then awaited.
 */
#include "platform/MainThread.h"

#include "support/WaitUntil.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

TEST(MainThreadTest, KnowsWhichThreadIsMain)
{
    EXPECT_TRUE(MainThread::isMainThread());
    bool onWorker = true;
    // join orders the worker's write before the read below.
    std::thread([&] { onWorker = MainThread::isMainThread(); }).join();
    EXPECT_FALSE(onWorker);
}

TEST(MainThreadTest, RunOnMainIsDirectThereAndQueuedElsewhere)
{
    bool ranAtOnce = false;
    // On the main thread the work runs before runOnMain returns, which the next check relies on.
    MainThread::runOnMain([&] { ranAtOnce = true; });
    EXPECT_TRUE(ranAtOnce);

    std::atomic<QThread*> ranOn = nullptr;
    std::thread([&] { MainThread::runOnMain([&] { ranOn = QThread::currentThread(); }); }).join();
    // The worker has ended, yet the work has not run: it was queued, not run on the worker.
    EXPECT_EQ(ranOn.load(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return ranOn.load() != nullptr; }));
    EXPECT_EQ(ranOn.load(), QThread::currentThread());
}

TEST(MainThreadTest, RunOnMainAndWaitReturnsAfterTheWork)
{
    bool ranOnMain = false;
    // Waiting for queued work on the main thread would block the thread that has to run it, so
    // from there the work must run directly.
    MainThread::runOnMainAndWait([&] { ranOnMain = MainThread::isMainThread(); });  // must not deadlock
    EXPECT_TRUE(ranOnMain);

    std::atomic<bool> seenAfterReturn = false;
    std::atomic<bool> workerDone = false;
    std::thread worker([&] {
        bool value = false;
        MainThread::runOnMainAndWait([&] { value = MainThread::isMainThread(); });
        seenAfterReturn = value;
        workerDone = true;
    });
    // The worker blocks until the main thread runs its work, which happens while this thread
    // polls; joining first would deadlock.
    EXPECT_TRUE(waitUntil([&] { return workerDone.load(); }));
    worker.join();
    EXPECT_TRUE(seenAfterReturn);
}

TEST(MainThreadTest, RunAfterWaitsAndRespectsTheContext)
{
    QObject context;
    QElapsedTimer clock;
    clock.start();
    qint64 firedAfter = -1;
    // 0.05 seconds is 50 ms; the later check against 40 ms leaves 10 ms for timer imprecision.
    MainThread::runAfter(0.05, &context, [&] { firedAfter = clock.elapsed(); });
    EXPECT_EQ(firedAfter, -1);
    ASSERT_TRUE(waitUntil([&] { return firedAfter >= 0; }));
    EXPECT_GE(firedAfter, 40);

    // Scheduled from a plain thread: fires on the context's (main) thread.
    std::atomic<QThread*> firedOn = nullptr;
    std::thread([&] { MainThread::runAfter(0, &context, [&] { firedOn = QThread::currentThread(); }); }).join();
    ASSERT_TRUE(waitUntil([&] { return firedOn.load() != nullptr; }));
    EXPECT_EQ(firedOn.load(), QThread::currentThread());

    // A context destroyed before the delay cancels the call.
    bool fired = false;
    auto doomed = std::make_unique<QObject>();
    MainThread::runAfter(0.01, doomed.get(), [&] { fired = true; });
    // The context is destroyed at once, well before the 10 ms delay ends.
    doomed.reset();
    ASSERT_TRUE(waitPastTimers(10));
    EXPECT_FALSE(fired);
}
