// The questions of one window, one at a time: what shows is what takes the click and the keys, the next shows
// once it is answered, a question about a subject already open is not asked twice, and the questions about
// something that goes are cancelled.

#include "panels/AlertQueue.h"

#include "panels/AlertView.h"
#include "panels/LXButton.h"
#include "panels/SheetWindow.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class AlertQueueTest : public testing::Test {
protected:
    AlertQueueTest()
    {
        owner.resize(600, 400);
        owner.show();
        // A window that belongs to the owner, as a side window belongs to the editor's.
        side.resize(200, 300);
        side.show();
    }
    ~AlertQueueTest() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    struct Asked {
        std::shared_ptr<AlertView> alert;
        int performed = 0;
        int closed = 0;
    };

    // An alert with an operation, over `over`; kept so that the test can look at it after it closed.
    std::shared_ptr<Asked> ask(const QString& message, QWidget* over, const QString& subject = QString(),
                               const void* about = nullptr)
    {
        auto asked = std::make_shared<Asked>();
        asked->alert = AlertView::alertViewWithTitle(QStringLiteral("Warning"), message, QStringLiteral("Cancel"),
                                                     QStringLiteral("OK"), &context,
                                                     [raw = asked.get()](AlertView&) { ++raw->performed; });
        QObject::connect(asked->alert.get(), &AlertView::closed, &context, [raw = asked.get()] { ++raw->closed; });
        asked->alert->setSubject(subject);
        asked->alert->setAbout(about);
        asked->alert->showOverWindow(over);
        return asked;
    }

    // The alerts on screen.
    static QList<QWidget*> shownAlerts()
    {
        QList<QWidget*> shown;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && qobject_cast<SheetWindow*>(window))
                shown.append(window);
        }
        return shown;
    }

    // `asked` is the one alert on screen, and it has the keyboard.
    static bool isTheOneShown(const Asked& asked)
    {
        return waitUntil([&asked] {
            const QList<QWidget*> shown = shownAlerts();
            return shown.size() == 1 && shown.first() == asked.alert->window()
                && QGuiApplication::focusWindow() == shown.first()->windowHandle();
        });
    }

    QObject context;
    QWidget owner;
    QWidget side{&owner, Qt::Tool};
};

// Asked over the window and over a window that belongs to it, the alerts come one after the other in the
// order asked; each is answered the way a person answers the one they see, and only OK and Return perform.
TEST_F(AlertQueueTest, TheQuestionsOfAWindowShowOneAtATimeEachAnsweredAsItIsSeen)
{
    const struct {
        const char* how;
        QWidget* over;
        std::function<void(AlertView&)> answer;
        int performed;
    } cases[] = {
        {"a click on OK", &owner,
         [](AlertView& alert) {
             QWidget* window = alert.window();
             const QPoint at = alert.okBtn()->mapTo(window, alert.okBtn()->rect().center());
             QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
         },
         1},
        {"Return", &side, [](AlertView& alert) { QTest::keyClick(alert.window()->windowHandle(), Qt::Key_Return); }, 1},
        {"Escape", &side, [](AlertView& alert) { QTest::keyClick(alert.window()->windowHandle(), Qt::Key_Escape); }, 0},
        {"a click on Cancel", &owner,
         [](AlertView& alert) {
             QWidget* window = alert.window();
             const QPoint at = alert.cancelBtn()->mapTo(window, alert.cancelBtn()->rect().center());
             QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
         },
         0},
    };
    QList<std::shared_ptr<Asked>> asked;
    for (const auto& c : cases)
        asked.append(ask(QString::fromLatin1(c.how), c.over));
    for (qsizetype i = 0; i < asked.size(); ++i) {
        SCOPED_TRACE(cases[i].how);
        ASSERT_TRUE(isTheOneShown(*asked[i]));
        for (qsizetype later = i + 1; later < asked.size(); ++later)
            EXPECT_TRUE(asked[later]->alert->isPresented() && !asked[later]->alert->isShown()) << "waits its turn";
        cases[i].answer(*asked[i]->alert);
        EXPECT_EQ(asked[i]->performed, cases[i].performed);
        EXPECT_EQ(asked[i]->closed, 1);
        EXPECT_FALSE(asked[i]->alert->isShown());
    }
    EXPECT_TRUE(waitUntil([] { return shownAlerts().isEmpty(); }));
    EXPECT_TRUE(waitUntil([this] { return QGuiApplication::focusWindow() == owner.windowHandle(); }))
        << "the keyboard is back with the window";
}

// A failure of the same file told again while the first is on screen or waiting is not shown a second time:
// the alert closes at once, without a window. A question without a subject always waits its turn.
TEST_F(AlertQueueTest, AQuestionAboutASubjectOpenOrWaitingIsNotAskedTwice)
{
    const auto first = ask(QStringLiteral("first"), &owner, QStringLiteral("file:a"));
    const auto second = ask(QStringLiteral("second"), &side, QStringLiteral("file:b"));
    const struct {
        const char* label;
        QString subject;
        bool asked;
    } cases[] = {
        {"the subject on screen", QStringLiteral("file:a"), false},
        {"the subject waiting", QStringLiteral("file:b"), false},
        {"another subject", QStringLiteral("file:c"), true},
        {"no subject", QString(), true},
    };
    QList<std::shared_ptr<Asked>> later;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        later.append(ask(QString::fromLatin1(c.label), &owner, c.subject));
        EXPECT_EQ(later.last()->alert->isPresented(), c.asked);
        EXPECT_EQ(later.last()->closed, c.asked ? 0 : 1);
        EXPECT_FALSE(later.last()->alert->isShown());
    }
    EXPECT_EQ(AlertQueue::of(&owner).waiting().size(), 3);
    ASSERT_TRUE(isTheOneShown(*first));
    first->alert->cancel(nullptr);
    ASSERT_TRUE(isTheOneShown(*second));
    // Closed, a subject may be told again.
    second->alert->cancel(nullptr);
    const auto again = ask(QStringLiteral("again"), &owner, QStringLiteral("file:a"));
    EXPECT_TRUE(again->alert->isPresented());
    AlertQueue::of(&owner).cancelAllBut();
    EXPECT_TRUE(waitUntil([] { return shownAlerts().isEmpty(); }));
}

// The questions about something that goes (the project a page question asks about) are cancelled, on screen or
// waiting, and perform nothing; the others stay in their order. A question whose window goes without an
// answer makes way for the next.
TEST_F(AlertQueueTest, CancellingTheQuestionsAboutSomethingLeavesTheOthersInLine)
{
    const int left = 0;
    const int kept = 0;
    const auto shownAbout = ask(QStringLiteral("about the project left"), &owner, QString(), &left);
    auto* bare = new SheetWindow(&owner);
    bare->resize(100, 100);
    bare->present();
    const auto other = ask(QStringLiteral("about another"), &side, QString(), &kept);
    const auto waitingAbout = ask(QStringLiteral("also about it"), &owner, QString(), &left);
    ASSERT_TRUE(isTheOneShown(*shownAbout));

    AlertQueue::of(&side).cancelAbout(&left);
    for (const auto& gone : {shownAbout, waitingAbout}) {
        EXPECT_EQ(gone->closed, 1);
        EXPECT_EQ(gone->performed, 0);
        EXPECT_FALSE(gone->alert->isPresented());
    }
    ASSERT_TRUE(waitUntil([bare] { return bare->isVisible(); })) << "the next in line";
    delete bare;
    ASSERT_TRUE(isTheOneShown(*other));
    EXPECT_EQ(other->closed, 0);
    other->alert->cancel(nullptr);
}

}  // namespace
