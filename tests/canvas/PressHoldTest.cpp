#include "canvas/PressHold.h"

#include "support/WaitUntil.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Counts the pointer events that reach it, and the presses its hold ended.
class Control : public QWidget {
public:
    explicit Control(QWidget* parent) : QWidget(parent)
    {
        hold = new PressHold(this, [this] { ++ended; });
    }

    PressHold* hold = nullptr;
    int presses = 0;
    int drags = 0;
    int releases = 0;
    int ended = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (event->buttons() & Qt::LeftButton)
            ++drags;
    }
    void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
};

// A window with the control in it, driven through the window as the window system drives it.
class PressHoldTest : public testing::Test {
protected:
    PressHoldTest()
    {
        window.resize(200, 200);
        control = new Control(&window);
        control->setGeometry(50, 50, 100, 100);
        window.show();
    }

    void press() { QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, QPoint(60, 60)); }
    void dragTo(int x) { QTest::mouseMove(window.windowHandle(), QPoint(x, 60)); }
    void release(int x) { QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, QPoint(x, 60)); }
    // The window system gives the release to another program (one that took the pointer, or any once this
    // window was minimised): this window gets nothing, and the button is up from now on.
    static void releaseElsewhere() { QTestPrivate::qtestMouseButtons.setFlag(Qt::LeftButton, false); }
    // A press or release handled at once, as the window system's are, without the step after it that the
    // QTest functions run: what the hold put off to the end of the step has not run yet.
    void sendWithinTheStep(QEvent::Type type, QPoint at)
    {
        QTestPrivate::qtestMouseButtons.setFlag(Qt::LeftButton, type == QEvent::MouseButtonPress);
        QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
        QWindow* handle = window.windowHandle();
        qt_handleMouseEvent(handle, at, handle->mapToGlobal(at), QTestPrivate::qtestMouseButtons, Qt::LeftButton, type,
                            Qt::NoModifier, QTest::lastMouseTimestamp);
    }

    // A question over the window, modal to it, as the application's alerts are.
    std::unique_ptr<QWidget> question()
    {
        auto sheet = std::make_unique<QWidget>(&window, Qt::Dialog);
        sheet->setWindowModality(Qt::WindowModal);
        sheet->resize(50, 50);
        sheet->show();
        return sheet;
    }

    QWidget window;
    Control* control = nullptr;
};

// Each way a press is taken from the control ends it once, at once or as soon as the step that took it is
// over; what still comes of that press (the drags and the release of a button held through it) does not reach
// the control, and the next press is the control's again, ended by its own release.
TEST_F(PressHoldTest, APressTakenIsEndedOnceAndWhatIsLeftOfItIsKeptFromTheControl)
{
    std::unique_ptr<QWidget> sheet;
    const struct {
        const char* taker;
        std::function<void()> take;
        std::function<void()> giveBack;
    } cases[] = {
        {"a question that blocks the window", [&] { sheet = question(); }, [&] { sheet.reset(); }},
        {"the control hidden", [this] { control->hide(); }, [this] { control->show(); }},
        {"its window hidden", [this] { window.hide(); }, [this] { window.show(); }},
        {"its window disabled", [this] { window.setEnabled(false); }, [this] { window.setEnabled(true); }},
        {"its window minimised", [this] { window.showMinimized(); }, [this] { window.showNormal(); }},
        {"its window turned full screen", [this] { window.showFullScreen(); }, [this] { window.showNormal(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.taker);
        control->presses = control->drags = control->releases = control->ended = 0;
        press();
        dragTo(80);
        ASSERT_EQ(control->presses, 1);
        ASSERT_EQ(control->drags, 1);
        c.take();
        ASSERT_TRUE(waitUntil([&] { return control->ended == 1; }));
        c.giveBack();
        ASSERT_TRUE(waitUntil([&] { return control->isVisible() && control->isEnabled(); }));
        dragTo(90);
        release(90);
        EXPECT_EQ(control->drags, 1) << "no drag of the press taken";
        EXPECT_EQ(control->releases, 0) << "no release of the press taken";

        press();
        dragTo(100);
        release(100);
        QCoreApplication::processEvents();
        EXPECT_EQ(control->presses, 2);
        EXPECT_EQ(control->releases, 1);
        EXPECT_EQ(control->ended, 1) << "a press released is not taken";
    }
}

// The window system gives the release to another program: the press ends as its release would at the next
// event of the same pointer here, a move with the button up (which a control that follows the pointer gets)
// or a new press, which is the control's.
TEST_F(PressHoldTest, APressWhoseReleaseWentElsewhereEndsAtThePointersNextEvent)
{
    const struct {
        const char* next;
        bool tracking;
        std::function<void()> send;
        int presses;
    } cases[] = {
        {"a move with the button up", true, [this] { QTest::mouseMove(window.windowHandle(), QPoint(70, 60)); }, 1},
        {"a new press", false, [this] { press(); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.next);
        control->setMouseTracking(c.tracking);
        control->presses = control->drags = control->releases = control->ended = 0;
        press();
        dragTo(80);
        releaseElsewhere();
        EXPECT_EQ(control->ended, 0);
        c.send();
        EXPECT_EQ(control->ended, 1);
        EXPECT_EQ(control->presses, c.presses);
        if (c.presses == 2) {
            dragTo(90);
            release(90);
            EXPECT_EQ(control->drags, 2) << "the new press is the control's";
            EXPECT_EQ(control->releases, 1);
            EXPECT_EQ(control->ended, 1);
        }
    }
}

// Once the button of a press taken is up (its release went nowhere, under the question), the pointer is the
// control's again: a drag it is handed (it takes the pointer, as a tile lifted out of its strip does) from a
// press it never saw reaches it, release and all.
TEST_F(PressHoldTest, AfterAPressTakenTheButtonUpGivesTheControlThePointerBack)
{
    control->setMouseTracking(true);
    press();
    dragTo(80);
    std::unique_ptr<QWidget> sheet = question();
    ASSERT_EQ(control->ended, 1);
    release(80);
    sheet.reset();
    QTest::mouseMove(window.windowHandle(), QPoint(90, 60));
    EXPECT_EQ(control->drags, 1);

    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
    control->grabMouse();
    dragTo(70);
    release(70);
    control->releaseMouse();
    EXPECT_EQ(control->drags, 2);
    EXPECT_EQ(control->releases, 1);
    EXPECT_EQ(control->ended, 1);
}

// A hide is looked at once its step is over, and only about the press it came in: when within one step the
// control is moved to another parent mid-press, let go and pressed again, and then hidden with a show already
// on its way, nothing is taken: the second press is still held.
TEST_F(PressHoldTest, AHideLookedAtLaterConcernsOnlyThePressItCameIn)
{
    press();
    control->hide();
    control->show();
    // Moved, it takes the pointer for the rest of the drag.
    control->grabMouse();
    sendWithinTheStep(QEvent::MouseButtonRelease, QPoint(60, 60));
    control->releaseMouse();
    ASSERT_EQ(control->releases, 1);
    sendWithinTheStep(QEvent::MouseButtonPress, QPoint(60, 60));
    ASSERT_EQ(control->presses, 2);
    QMetaObject::invokeMethod(control, [this] { control->show(); }, Qt::QueuedConnection);
    control->hide();
    QCoreApplication::processEvents();
    ASSERT_TRUE(control->isVisible());
    EXPECT_EQ(control->ended, 0);
    EXPECT_TRUE(control->hold->isHeld());
}

// What only looks like a taking: the control moved to another parent mid-press (a dragged tile lifted above
// its strip, which then takes the pointer for the rest of the drag), or a question shown once the press is over.
TEST_F(PressHoldTest, AMoveToAnotherParentOrAQuestionAfterTheReleaseTakesNothing)
{
    QWidget other(&window);
    other.setGeometry(0, 0, 200, 200);
    other.show();
    press();
    control->setParent(&other);
    control->show();
    control->grabMouse();
    dragTo(80);
    release(80);
    control->releaseMouse();
    QCoreApplication::processEvents();
    EXPECT_EQ(control->releases, 1);

    const std::unique_ptr<QWidget> sheet = question();
    QCoreApplication::processEvents();
    EXPECT_EQ(control->ended, 0);
}

// A hold without a button (the eyedropper's hold of the pointer) is taken by a question, and only between
// its begin and its end.
TEST_F(PressHoldTest, AHoldWithoutAButtonLastsFromItsBeginToItsEnd)
{
    int ended = 0;
    auto* hold = new PressHold(control, [&ended] { ++ended; }, Qt::NoButton);
    hold->hold();
    press();
    release(60);
    EXPECT_TRUE(hold->isHeld()) << "clicks neither begin nor end it";
    std::unique_ptr<QWidget> sheet = question();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(hold->isHeld());
    sheet.reset();

    hold->hold();
    hold->letGo();
    sheet = question();
    EXPECT_EQ(ended, 1);
}

// A hold whose ending changes a controller, not the widget pressed, ends nothing once either is gone: a
// question under a press on a widget that outlived its controller, or the way out after the widget went.
TEST_F(PressHoldTest, AHoldOwnedByAControllerEndsNothingOnceEitherIsGone)
{
    int ended = 0;
    auto controller = std::make_unique<QObject>();
    QPointer<PressHold> hold = new PressHold(controller.get(), control, [&ended] { ++ended; });
    controller.reset();
    EXPECT_TRUE(hold.isNull());
    press();
    std::unique_ptr<QWidget> sheet = question();
    QCoreApplication::processEvents();
    EXPECT_EQ(ended, 0);
    sheet.reset();
    release(60);

    controller = std::make_unique<QObject>();
    hold = new PressHold(controller.get(), control, [&ended] { ++ended; });
    hold->hold();
    delete control;
    control = nullptr;
    PressHold::takeAll();
    EXPECT_EQ(ended, 0);
}

}  // namespace

// Holds come and go by the thousand (a library's cards each have one): those left after many are gone, made
// before and after, are each ended once by the way out, and those gone are not.
TEST_F(PressHoldTest, TheWayOutEndsEveryHoldLeftAfterManyCameAndWent)
{
    int ended = 0;
    QList<QPointer<PressHold>> kept;
    for (int round = 0; round < 3; ++round) {
        std::vector<std::unique_ptr<QObject>> owners;
        for (int i = 0; i < 500; ++i) {
            owners.push_back(std::make_unique<QObject>());
            auto* hold = new PressHold(owners.back().get(), control, [&ended] { ++ended; });
            hold->hold();
            if (i % 100 == 0) {
                hold->setParent(nullptr);
                kept.append(hold);
            }
        }
    }
    PressHold::takeAll();
    EXPECT_EQ(ended, kept.size());
    for (const QPointer<PressHold>& hold : std::as_const(kept)) {
        ASSERT_FALSE(hold.isNull());
        EXPECT_FALSE(hold->isHeld());
        delete hold;
    }
}
