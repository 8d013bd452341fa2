#include "platform/WorkerPool.h"

#include "support/ThreadNames.h"
#include "support/WaitUntil.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <set>

TEST(WorkerPoolTest, NeverTakesMoreThreadsThanItsBoundAndFinishesEveryJobGiven)
{
    constexpr int kBound = 3;
    constexpr int kJobs = 300;
    std::promise<void> gate;
    const std::shared_future<void> opened = gate.get_future().share();
    std::atomic<int> blocked = 0;
    std::atomic<int> ran = 0;
    std::mutex mutex;
    std::set<QThread*> threads;
    {
        WorkerPool pool(QStringLiteral("BoundTest"), kBound, std::chrono::minutes(1));
        // As many jobs as the bound, each holding its thread: every thread of the pool is busy.
        for (int i = 0; i < kBound; ++i) {
            pool.start([&] {
                ++blocked;
                opened.wait();
                ++ran;
            });
        }
        ASSERT_TRUE(waitUntil([&] { return blocked == kBound; }));
        for (int i = 0; i < kJobs; ++i) {
            pool.start([&] {
                const std::lock_guard lock(mutex);
                threads.insert(QThread::currentThread());
                ++ran;
            });
        }
        // The jobs behind them wait for a thread: none more is started for them.
        EXPECT_EQ(pool.threadCount(), kBound);
        EXPECT_EQ(threadsNamed("BoundTest"), kBound);
        EXPECT_EQ(ran, 0);
        gate.set_value();
    }
    EXPECT_EQ(ran, kBound + kJobs);
    EXPECT_LE(threads.size(), size_t{kBound});
    EXPECT_TRUE(waitUntil([] { return threadsNamed("BoundTest") == 0; }));
}

TEST(WorkerPoolTest, ThreadsEndOnceIdleAndAreStartedAgainForNewWork)
{
    WorkerPool pool(QStringLiteral("IdleTest"), 2, std::chrono::milliseconds(10));
    std::atomic<int> ran = 0;
    pool.start([&] { ++ran; });
    ASSERT_TRUE(waitUntil([&] { return ran == 1 && pool.threadCount() == 0; }));
    pool.start([&] { ++ran; });
    ASSERT_TRUE(waitUntil([&] { return ran == 2; }));
}
