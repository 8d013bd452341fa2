#include "platform/PooledQueue.h"

#include "platform/WorkerPool.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Holds a one-thread pool with a job of `holder` until the gate answered is opened; waits until the job runs.
std::promise<void> holdThePool(PooledQueue& holder)
{
    std::promise<void> gate;
    auto held = std::make_shared<std::atomic<bool>>(false);
    holder.async([held, opened = gate.get_future().share()] {
        *held = true;
        opened.wait();
    });
    EXPECT_TRUE(waitUntil([&] { return held->load(); }));
    return gate;
}

}  // namespace

TEST(PooledQueueTest, RunsEachQueuesJobsInOrderOneAtATimeOnThePoolsThreads)
{
    constexpr int kProducers = 4;
    constexpr int kJobs = 500;
    WorkerPool pool(QStringLiteral("PoolTest"), 4, std::chrono::minutes(1));
    PooledQueue queue(pool);
    std::vector<std::pair<int, int>> ran;  // guarded by one job at a time, checked below
    std::atomic<int> atOnce = 0;
    std::atomic<int> mostAtOnce = 0;
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&, p] {
            for (int i = 0; i < kJobs; ++i) {
                queue.async([&, p, i] {
                    mostAtOnce = std::max(mostAtOnce.load(), ++atOnce);
                    ran.emplace_back(p, i);
                    --atOnce;
                });
            }
        });
    }
    for (std::thread& producer : producers)
        producer.join();
    queue.waitForIdle();

    EXPECT_EQ(mostAtOnce, 1);
    ASSERT_EQ(ran.size(), size_t{kProducers * kJobs});
    std::vector<int> next(kProducers, 0);
    for (const auto& [producer, index] : ran)
        ASSERT_EQ(index, next[static_cast<size_t>(producer)]++);
}

TEST(PooledQueueTest, QueuesTakeTurnsOneJobEach)
{
    WorkerPool pool(QStringLiteral("PoolTest"), 1, std::chrono::minutes(1));
    PooledQueue holder(pool);
    PooledQueue first(pool);
    PooledQueue second(pool);
    // The pool's one thread held: the two queues' jobs wait, then run as the queues' turns come.
    std::promise<void> gate = holdThePool(holder);
    std::string order;  // written by the pool's one thread only
    for (const char* job : {"a", "b", "c"})
        first.async([&order, job] { order += job; });
    for (const char* job : {"1", "2"})
        second.async([&order, job] { order += job; });
    gate.set_value();
    first.waitForIdle();
    second.waitForIdle();
    EXPECT_EQ(order, "a1b2c");
}

TEST(PooledQueueTest, DestroyingWaitsForTheJobUnderWayAndDropsTheJobsNotBegun)
{
    WorkerPool pool(QStringLiteral("PoolTest"), 1, std::chrono::minutes(1));
    {
        auto queue = std::make_unique<PooledQueue>(pool);
        std::promise<void> gate;
        std::atomic<bool> began = false;
        std::atomic<bool> finished = false;
        queue->async([&, opened = gate.get_future().share()] {
            began = true;
            opened.wait();
            finished = true;
        });
        ASSERT_TRUE(waitUntil([&] { return began.load(); }));
        bool finishedWhenDestroyed = false;
        std::thread destroyer([&] {
            queue.reset();
            finishedWhenDestroyed = finished;
        });
        gate.set_value();
        destroyer.join();
        EXPECT_TRUE(finishedWhenDestroyed);
    }

    // The pool's one thread held by another queue: the job given waits for it, and the queue goes first.
    PooledQueue holder(pool);
    std::promise<void> gate = holdThePool(holder);
    std::atomic<bool> ran = false;
    auto queue = std::make_unique<PooledQueue>(pool);
    queue->async([&] { ran = true; });
    queue.reset();
    gate.set_value();
    // Had the job been left on the pool, it would have run before this one, on the pool's one thread.
    PooledQueue after(pool);
    after.async([] {});
    after.waitForIdle();
    EXPECT_FALSE(ran);
}

TEST(PooledQueueTest, WaitingFromInsideAJobReturnsAtOnce)
{
    WorkerPool pool(QStringLiteral("PoolTest"), 1, std::chrono::minutes(1));
    PooledQueue queue(pool);
    std::atomic<bool> ran = false;
    queue.async([&] {
        queue.waitForIdle();
        ran = true;
    });
    queue.waitForIdle();
    EXPECT_TRUE(ran);
}
