#include "platform/SerialQueue.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <set>
#include <thread>
#include <utility>
#include <vector>

TEST(SerialQueueTest, RunsEachProducersJobsInOrderOnOneThread)
{
    constexpr int kProducers = 4;
    constexpr int kJobs = 1000;
    SerialQueue queue("test");
    std::vector<std::pair<int, int>> ran;  // touched by the worker only until waitForIdle returns
    std::set<QThread*> threads;

    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&, p] {
            for (int i = 0; i < kJobs; ++i)
                queue.async([&, p, i] {
                    ran.emplace_back(p, i);
                    threads.insert(QThread::currentThread());
                });
        });
    }
    for (std::thread& producer : producers)
        producer.join();
    queue.waitForIdle();

    ASSERT_EQ(ran.size(), size_t{kProducers * kJobs});
    std::vector<int> next(kProducers, 0);
    for (const auto& [producer, index] : ran)
        ASSERT_EQ(index, next[static_cast<size_t>(producer)]++);
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_NE(*threads.begin(), QThread::currentThread());
}

TEST(SerialQueueTest, SyncRunsAfterEarlierJobsAndWaits)
{
    SerialQueue queue("test");
    std::atomic<bool> slowDone = false;
    queue.async([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        slowDone = true;
    });
    bool sawSlowDone = false;
    queue.sync([&] { sawSlowDone = slowDone; });
    EXPECT_TRUE(sawSlowDone);

    // From inside a job neither sync nor waitForIdle may wait for the job that is running.
    bool nestedRan = false;
    queue.sync([&] {
        queue.sync([&] { nestedRan = true; });
        queue.waitForIdle();
    });
    EXPECT_TRUE(nestedRan);
}

TEST(SerialQueueTest, DestructorFinishesEveryQueuedJob)
{
    std::atomic<int> count = 0;
    {
        SerialQueue queue("test");
        for (int i = 0; i < 50; ++i)
            queue.async([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                ++count;
            });
        // A job queued by a job while the queue closes still runs.
        queue.async([&] { queue.async([&] { ++count; }); });
    }
    EXPECT_EQ(count, 51);
}

TEST(SerialQueueTest, WaitForATicketDoesNotWaitForLaterJobs)
{
    SerialQueue queue("test");
    std::atomic<bool> earlierDone = false;
    std::atomic<bool> laterDone = false;
    std::promise<void> gate;
    const quint64 ticket = queue.async([&] { earlierDone = true; });
    // Were waitFor to wait for this job too, it would return only once the gate timed out, with the job done.
    queue.async([&, opened = gate.get_future().share()] {
        opened.wait_for(std::chrono::seconds(10));
        laterDone = true;
    });
    queue.waitFor(ticket);
    EXPECT_TRUE(earlierDone);
    EXPECT_FALSE(laterDone);
    gate.set_value();
    queue.waitForIdle();
    EXPECT_TRUE(laterDone);
}

// A wait with a deadline answers whether the jobs ran: false at the deadline while a job is held, true once it ran.
TEST(SerialQueueTest, AWaitWithADeadlineSaysWhetherTheJobsRan)
{
    SerialQueue queue("test");
    std::promise<void> gate;
    const quint64 ticket = queue.async([opened = gate.get_future().share()] { opened.wait(); });
    EXPECT_FALSE(queue.waitFor(ticket, QDeadlineTimer(0)));
    EXPECT_FALSE(queue.waitForIdle(QDeadlineTimer(0)));
    gate.set_value();
    EXPECT_TRUE(queue.waitFor(ticket, QDeadlineTimer(QDeadlineTimer::Forever)));
    bool fromTheWorker = false;
    queue.sync([&] { fromTheWorker = queue.waitForIdle(QDeadlineTimer(0)); });
    EXPECT_TRUE(fromTheWorker) << "a job of the queue never waits for itself";
}
