/*
 * Tests NotificationCenter, which hands a notification to handlers registered by name, optionally
 * by sender, and by a QObject context. A handler of a main-thread context runs before a
 * main-thread post returns; otherwise delivery is queued to the context's thread. Removing or
 * destroying a context drops deliveries already queued to it. Handlers may add and remove
 * observers during a post, and a context may outlive the centre. The last test covers notices kept
 * until the first observer of their name registers.
 */
#include "platform/NotificationCenter.h"

#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

// A context living on its own thread with a running event loop; deleted on that thread when it ends.
struct WorkerContext {
    // Declared before object, so the thread exists when the constructor moves the object to it.
    QThread thread;
    // The object has no parent and the struct never deletes it; the finished connection frees it
    // on the worker thread.
    QObject* object = new QObject;

    WorkerContext()
    {
        object->moveToThread(&thread);
        // Connected before start, so the connection is in place however soon the thread ends.
        QObject::connect(&thread, &QThread::finished, object, &QObject::deleteLater);
        thread.start();
    }
    ~WorkerContext()
    {
        // After wait returns, no handler can still be running on the worker thread.
        thread.quit();
        thread.wait();
    }
};

}  // namespace

TEST(NotificationCenterTest, DeliversOnTheContextsThread)
{
    NotificationCenter center;
    QObject mainContext;
    WorkerContext worker;
    std::atomic<QThread*> mainSeen = nullptr;
    std::atomic<QThread*> workerSeen = nullptr;
    // Two handlers times two posts: four calls means both posts reached both contexts.
    std::atomic<int> calls = 0;
    QVariantMap received;
    center.addObserver("N", &mainContext, [&](const Notification& n) {
        mainSeen = QThread::currentThread();
        // Only the main-thread handler writes this, and only the main thread reads it, so no
        // atomic is needed.
        received = n.userInfo;
        ++calls;
    });
    center.addObserver("N", worker.object, [&](const Notification&) {
        workerSeen = QThread::currentThread();
        ++calls;
    });

    // Posted on the main thread: the main context's handler has run before the post returns.
    center.postNotification("N", nullptr, {{"key", 1}});
    EXPECT_EQ(mainSeen.load(), QThread::currentThread());
    EXPECT_EQ(received.value("key").toInt(), 1);
    // The worker context's delivery is queued even for a main-thread post, so it is awaited.
    ASSERT_TRUE(waitUntil([&] { return workerSeen.load() != nullptr; }));
    EXPECT_EQ(workerSeen.load(), &worker.thread);

    // Posted from a plain thread: the main context's handler is queued to the main thread.
    mainSeen = nullptr;
    std::thread([&] { center.postNotification("N", nullptr, {{"key", 2}}); }).join();
    EXPECT_EQ(mainSeen.load(), nullptr);
    // Two calls came from the first post, so four means both handlers have run for the second.
    ASSERT_TRUE(waitUntil([&] { return calls == 4; }));
    EXPECT_EQ(mainSeen.load(), QThread::currentThread());
    EXPECT_EQ(received.value("key").toInt(), 2);
}

TEST(NotificationCenterTest, MatchesNameAndSender)
{
    NotificationCenter center;
    QObject context;
    // Only the addresses are used, to tell the two senders apart; the values never matter.
    const int senderA = 0;
    const int senderB = 0;
    int fromA = 0;
    int fromAnyone = 0;
    center.addObserver("N", &context, [&](const Notification&) { ++fromA; }, &senderA);
    center.addObserver("N", &context, [&](const Notification&) { ++fromAnyone; });

    center.postNotification("N", &senderA);
    center.postNotification("N", &senderB);
    center.postNotification("N");
    center.postNotification("Other", &senderA);

    // Of the three posts named "N", only the one from &senderA reaches the sender-bound handler.
    // The other handler hears all three. The post named "Other" reaches neither.
    EXPECT_EQ(fromA, 1);
    EXPECT_EQ(fromAnyone, 3);
}

TEST(NotificationCenterTest, RemoveObserverByNameOrAll)
{
    NotificationCenter center;
    QObject context;
    QObject other;
    int a = 0;
    int b = 0;
    int otherCalls = 0;
    center.addObserver("A", &context, [&](const Notification&) { ++a; });
    center.addObserver("B", &context, [&](const Notification&) { ++b; });
    center.addObserver("A", &other, [&](const Notification&) { ++otherCalls; });

    // Only context's registration for "A" goes; its "B" and other's "A" stay.
    center.removeObserver(&context, "A");
    center.postNotification("A");
    center.postNotification("B");
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(otherCalls, 1);

    // Without a name, every registration of the context is removed.
    center.removeObserver(&context);
    center.postNotification("A");
    center.postNotification("B");
    EXPECT_EQ(b, 1);
    EXPECT_EQ(otherCalls, 2);
}

TEST(NotificationCenterTest, NothingReachesADestroyedContext)
{
    NotificationCenter center;
    int calls = 0;
    auto context = std::make_unique<QObject>();
    center.addObserver("N", context.get(), [&](const Notification&) { ++calls; });

    // A delivery already queued when the context dies is dropped.
    std::thread([&] { center.postNotification("N"); }).join();
    // The worker's post left a delivery queued to the main thread; the context dies before
    // processEvents runs it.
    context.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);

    // Posting after the context died neither calls nor touches it (ASan watches the latter).
    center.postNotification("N");
    std::thread([&] { center.postNotification("N"); }).join();
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
}

TEST(NotificationCenterTest, RemovalAfterPostDropsTheQueuedDelivery)
{
    NotificationCenter center;
    QObject context;
    int calls = 0;
    center.addObserver("N", &context, [&](const Notification&) { ++calls; });
    std::thread([&] { center.postNotification("N"); }).join();
    // The delivery is already queued when the observer is removed.
    center.removeObserver(&context);
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
}

TEST(NotificationCenterTest, HandlersMayChangeObserversDuringDelivery)
{
    NotificationCenter center;
    QObject self;
    auto victim = std::make_unique<QObject>();
    QObject removed;
    QObject late;
    int selfCalls = 0;
    int victimCalls = 0;
    int removedCalls = 0;
    int lateCalls = 0;
    // During the first post this handler removes itself and `removed` and destroys victim, all of
    // which were registered after it. The zero counts below show those removals take effect within
    // the same delivery.
    center.addObserver("N", &self, [&](const Notification&) {
        ++selfCalls;
        center.removeObserver(&self);
        center.removeObserver(&removed);
        victim.reset();
        center.addObserver("N", &late, [&](const Notification&) { ++lateCalls; });
    });
    center.addObserver("N", victim.get(), [&](const Notification&) { ++victimCalls; });
    center.addObserver("N", &removed, [&](const Notification&) { ++removedCalls; });

    center.postNotification("N");
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(victimCalls, 0);
    EXPECT_EQ(removedCalls, 0);
    EXPECT_EQ(lateCalls, 0);  // added during this post, so it sees the next one

    // self stays at one call because it removed itself; late, added during the first post, now
    // hears this one.
    center.postNotification("N");
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(lateCalls, 1);
}

TEST(NotificationCenterTest, ConcurrentRegistrationAndPosting)
{
    // Each thread registers 50 contexts and removes every odd one, keeping 25. Eight threads × 25
    // gives the 200 (8 × 50 / 2) expected below.
    constexpr int kThreads = 8;
    constexpr int kPerThread = 50;
    NotificationCenter center;
    std::vector<std::unique_ptr<QObject>> contexts;
    for (int i = 0; i < kThreads * kPerThread; ++i)
        contexts.push_back(std::make_unique<QObject>());
    std::atomic<int> calls = 0;

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                // Each thread uses its own slice of the vector, which was filled before any thread
                // started.
                QObject* context = contexts[static_cast<size_t>(t * kPerThread + i)].get();
                center.addObserver("N", context, [&](const Notification&) { ++calls; });
                center.postNotification("N");
                if (i % 2 == 1)
                    center.removeObserver(context);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    QCoreApplication::processEvents();  // the deliveries the workers queued to the main thread

    // Reset after the drain, so that only the final main-thread post is counted.
    calls = 0;
    center.postNotification("N");
    EXPECT_EQ(calls, kThreads * kPerThread / 2);
}

TEST(NotificationCenterTest, ContextMayOutliveTheCentre)
{
    // Declared before the centre, so the context is destroyed after it.
    QObject context;
    {
        NotificationCenter center;
        center.addObserver("N", &context, [](const Notification&) {});
    }
    // Destroying the context now must not reach into the destroyed centre (ASan watches this).
}

// A notice posted while nobody listens (a failure as the program starts) waits for the first observer of its
// name, which hears it once as it registers, in the order posted and on its own thread; a notice someone
// heard, a plain post, and what the first observer took are not kept for later observers; only so many wait.
TEST(NotificationCenterTest, ANoticeNobodyHeardWaitsForItsFirstObserver)
{
    NotificationCenter center;
    const int sender = 0;
    // No observer of "Failed" exists yet, so both notices posted from this thread are kept.
    std::thread early([&] {
        for (const char* path : {"a", "b"})
            center.postNotificationKeptUntilHeard("Failed", &sender, {{"Path", QString::fromLatin1(path)}});
    });
    early.join();
    // A plain post with no observer is not kept: the first observer hears only "a" and "b".
    center.postNotification("Failed", &sender, {{"Path", "plain"}});
    center.postNotificationKeptUntilHeard("Other", nullptr, {{"Path", "other"}});

    QObject first;
    QStringList heard;
    // A main-thread observer receives the kept notices inside addObserver, so the check right
    // after holds without waiting.
    center.addObserver("Failed", &first, [&](const Notification& n) { heard << n.userInfo.value("Path").toString(); });
    EXPECT_EQ(heard, QStringList({"a", "b"}));
    WorkerContext worker;
    std::atomic<bool> workerHeard = false;
    // Posted before a worker-thread observer exists, so this notice is delivered to it on the
    // worker thread, and is therefore awaited.
    center.postNotificationKeptUntilHeard("OnAWorker");
    center.addObserver("OnAWorker", worker.object, [&](const Notification&) {
        workerHeard = QThread::currentThread() == &worker.thread;
    });
    EXPECT_TRUE(waitUntil([&] { return workerHeard.load(); })) << "on the context's thread";

    center.postNotificationKeptUntilHeard("Failed", &sender, {{"Path", "c"}});
    EXPECT_EQ(heard, QStringList({"a", "b", "c"})) << "heard at once, and so not kept";
    QObject later;
    int laterHeard = 0;
    // Processing events delivers nothing here: the kept notices went to the first observer.
    center.addObserver("Failed", &later, [&](const Notification&) { ++laterHeard; });
    QCoreApplication::processEvents();
    EXPECT_EQ(laterHeard, 0);
    QObject other;
    QStringList otherHeard;
    center.addObserver("Other", &other, [&](const Notification& n) { otherHeard << n.userInfo.value("Path").toString(); });
    EXPECT_EQ(otherHeard, QStringList{"other"}) << "each name waits for its own observer";

    // kKeptLimit + 10 notices are posted while no one listens, so 10 are over the limit.
    for (int i = 0; i < NotificationCenter::kKeptLimit + 10; ++i)
        center.postNotificationKeptUntilHeard("Flood", nullptr, {{"Index", i}});
    QObject flooded;
    QList<int> indexes;
    center.addObserver("Flood", &flooded, [&](const Notification& n) { indexes << n.userInfo.value("Index").toInt(); });
    // The last index heard is kKeptLimit − 1, so the notices past the limit were dropped, not the
    // earliest.
    EXPECT_EQ(indexes.size(), NotificationCenter::kKeptLimit);
    EXPECT_EQ(indexes.last(), NotificationCenter::kKeptLimit - 1) << "the earliest are kept";
}
