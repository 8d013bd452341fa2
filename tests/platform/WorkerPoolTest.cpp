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

// Jobs given at once while threads wait idle each begin, a new thread taking the one the waiting threads
// cannot: none waits behind a job that holds its thread. (Each round one more thread waits.)
TEST(WorkerPoolTest, JobsGivenTogetherWhileThreadsWaitEachGetAThread)
{
    WorkerPool pool(QStringLiteral("BurstTest"), 8, std::chrono::minutes(1));
    std::atomic<int> begun = 0;
    const auto holding = [&begun](const std::shared_future<void>& opened) {
        return [&begun, opened] {
            ++begun;
            opened.wait();
        };
    };
    // Two threads, each held by a job until both have begun.
    int threads = 2;
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    for (int i = 0; i < threads; ++i)
        pool.start(holding(opened));
    ASSERT_TRUE(waitUntil([&] { return begun == threads; }));
    for (int round = 0; round < 3; ++round, ++threads) {
        SCOPED_TRACE(testing::Message() << threads << " threads waiting");
        gate.set_value();
        ASSERT_TRUE(waitUntil([&] { return pool.idleThreadCount() == threads; }));
        gate = {};
        opened = gate.get_future().share();
        begun = 0;
        for (int i = 0; i <= threads; ++i)
            pool.start(holding(opened));
        ASSERT_TRUE(waitUntil([&] { return begun == threads + 1; })) << begun << " of " << threads + 1 << " begun";
    }
    gate.set_value();
}
