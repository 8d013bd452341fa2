// The way out's one budget: once its deadline has passed, the process ends whatever still runs, and a wait on a
// serial queue that could not return without its job never goes past it.

#include "platform/QuitBudget.h"
#include "platform/SerialQueue.h"
#include "support/SpawnedTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kCaseVariable = QStringLiteral("PELTRA_QUIT_BUDGET_CASE");
constexpr int kEndedStatus = 3;

[[noreturn]] void endForTest()
{
    ::_exit(kEndedStatus);
}

enum class Held { QueueDestroyed, WaitForJob, OtherThread };

}  // namespace

// The child's part: the way out begins, and something is still under way that never ends by itself.
TEST(QuitBudgetChild, SomethingStillRunsAtTheDeadline)
{
    if (qEnvironmentVariableIsEmpty(qPrintable(kCaseVariable)))
        GTEST_SKIP() << "started by QuitBudgetTest only";
    SpawnedTest::becomeChild();
    const auto held = static_cast<Held>(qEnvironmentVariableIntValue(qPrintable(kCaseVariable)));
    std::promise<void> never;
    const std::shared_future<void> forever = never.get_future().share();
    if (held == Held::OtherThread) {
        // The watch ends the process at the deadline, wherever its threads are.
        QuitBudget::setEnd(endForTest);
        QuitBudget::begin(std::chrono::milliseconds(50));
        forever.wait();
    }
    // The end is set once the budget has begun, so that no watch runs: only the wait itself can end the process.
    QuitBudget::begin(std::chrono::milliseconds(0));
    QuitBudget::setEnd(endForTest);
    auto queue = std::make_unique<SerialQueue>(QStringLiteral("held"));
    const quint64 ticket = queue->async([forever] { forever.wait(); });
    if (held == Held::WaitForJob)
        queue->waitFor(ticket);
    queue.reset();
    ADD_FAILURE() << "the wait went past the deadline";
}

TEST(QuitBudgetTest, WhatStillRunsAtTheDeadlineEndsWithTheProcess)
{
    const struct {
        const char* label;
        Held held;
    } cases[] = {
        {"a serial queue destroyed while its job runs", Held::QueueDestroyed},
        {"a wait for a serial queue's job", Held::WaitForJob},
        {"a thread held anywhere else", Held::OtherThread},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const int status = SpawnedTest::run(QStringLiteral("QuitBudgetChild.SomethingStillRunsAtTheDeadline"),
                                            {{kCaseVariable, QString::number(static_cast<int>(c.held))}});
        ASSERT_TRUE(WIFEXITED(status)) << "wait status " << status;
        EXPECT_EQ(WEXITSTATUS(status), kEndedStatus);
    }
}

TEST(QuitBudgetTest, TheDeadlineIsTheFirstBudgetsAndPassesOnlyOnTheWayOut)
{
    QuitBudget::reset();
    EXPECT_FALSE(QuitBudget::hasBegun());
    EXPECT_TRUE(QuitBudget::deadline().isForever());
    QuitBudget::begin(std::chrono::hours(1));
    const QDeadlineTimer first = QuitBudget::deadline();
    QuitBudget::begin(std::chrono::milliseconds(0));
    EXPECT_TRUE(QuitBudget::hasBegun());
    EXPECT_EQ(QuitBudget::deadline(), first) << "a second quit keeps the first one's deadline";
    EXPECT_GT(QuitBudget::deadline().remainingTime(), 0);
    QuitBudget::reset();
    EXPECT_TRUE(QuitBudget::deadline().isForever());
}
