/*
 * Checks how an alert is answered and when it ends. An alert made by alertViewWithTitle and shown
 * keeps itself alive until a button, a key or the window manager closes it, unless the caller
 * still holds its shared_ptr. Presses go through PanelTestEvents and keys through QTest. The
 * Caller helper records whether the selector ran, while weak_ptr and QPointer watches tell an
 * ended alert from a merely hidden window. Closed windows are deleted later, so settle flushes
 * those deletes between steps and again in the fixture's destructor. Button layout, long messages,
 * SheetWindow::keptInside clamping and LXButton's tap rule are also checked here.
 */
#include "panels/AlertView.h"

#include "panels/AlertViewLayout.h"
#include "panels/ImageButton.h"
#include "panels/LXButton.h"
#include "panels/SheetWindow.h"
#include "PanelTestEvents.h"
#include "platform/SpecGeometry.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

using PanelTestEvents::click;

// Windows of ended alerts go once the press that closed them is over.
void settle()
{
    // Delivering only the queued DeferredDelete events runs the deleteLater calls left by a close
    // without spinning a full event loop, so a QPointer to a closed window reads null afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Counts how often the alert's window goes away.
class HideCounter : public QObject {
public:
    // A single close must leave exactly 1 here; a second Hide would show the alert closing twice.
    int hides = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            ++hides;
        // Returning false passes every event on unchanged, so the filter only counts.
        return false;
    }
};

// context is the QObject passed as the alert's delegate; destroying the Caller destroys it, which
// the delegate-gone case relies on.
struct Caller {
    QObject context;
    int calls = 0;
    bool shownDuringCall = false;
    AlertView* argument = nullptr;

    // The lambda captures this, so the Caller must outlive any alert that may still call it. It
    // records the call count, whether the alert still reported itself shown during the call, and
    // which alert was passed in.
    AlertView::Selector selector()
    {
        return [this](AlertView& alert) {
            ++calls;
            shownDuringCall = alert.isShown();
            argument = &alert;
        };
    }
};

// Every alert a test made is gone, with its window, before the next test.
class AlertViewTest : public testing::Test {
protected:
    // Runs after each test's locals are destroyed, so windows of alerts that ended in one test are
    // deleted before the next test starts.
    ~AlertViewTest() override { settle(); }
};

void pressButton(LXButton* button)
{
    // Pressing at the centre makes the release land inside the button, which LXButton needs before
    // it counts a tap.
    click(button, QPointF(button->width() / 2.0, button->height() / 2.0));
}

TEST_F(AlertViewTest, EachButtonRunsTheOperationAtMostOnceAndClosesOnce)
{
    // expectedCalls is 1 only when OK is pressed with both a delegate context and a selector
    // given; a missing one of these makes OK run nothing.
    const struct {
        const char* name;
        bool pressOk;
        bool withDelegate;
        bool withSelector;
        int expectedCalls;
    } cases[] = {
        {"ok", true, true, true, 1},
        {"cancel", false, true, true, 0},
        {"ok without a delegate", true, false, true, 0},
        {"ok without an operation", true, true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Caller caller;
        std::weak_ptr<AlertView> watch;
        {
            auto alert = AlertView::alertViewWithTitle(QStringLiteral("Warning"), QStringLiteral("Sure?"),
                                                       QStringLiteral("Cancel"), QStringLiteral("Delete"),
                                                       c.withDelegate ? &caller.context : nullptr,
                                                       c.withSelector ? caller.selector() : AlertView::Selector());
            // Once the block ends, the local shared_ptr is gone and watch holds only a weak
            // reference, so the alert lives only through its own hold while shown.
            alert->show();
            watch = alert;
        }
        // Nobody keeps the alert but itself while it is on screen.
        ASSERT_FALSE(watch.expired());
        // Locking keeps the alert alive for the checks after the press, which would otherwise end
        // it.
        const std::shared_ptr<AlertView> alert = watch.lock();
        HideCounter counter;
        // The filter goes on before the press so that the one Hide caused by closing is counted.
        alert->window()->installEventFilter(&counter);
        pressButton(c.pressOk ? alert->okBtn() : alert->cancelBtn());
        EXPECT_EQ(caller.calls, c.expectedCalls);
        EXPECT_FALSE(alert->isShown());
        EXPECT_EQ(counter.hides, 1);
        if (c.expectedCalls == 1) {
            // shownDuringCall being true shows the selector runs before the alert hides.
            EXPECT_TRUE(caller.shownDuringCall);
            EXPECT_EQ(caller.argument, alert.get());
        }
        // The counter is destroyed at the end of the iteration while the window may outlive it
        // until settle, so the filter is taken off first.
        alert->window()->removeEventFilter(&counter);
    }
}

TEST_F(AlertViewTest, AnAlertNobodyKeepsGoesAfterItCloses)
{
    std::weak_ptr<AlertView> watch;
    {
        auto alert = AlertView::alertViewWithTitle(QStringLiteral("Done"), QStringLiteral("Uploaded."),
                                                   QStringLiteral("OK"), QString(), nullptr, {});
        alert->show();
        watch = alert;
    }
    // QPointer turns null when the window is deleted, which tells a hidden window from a destroyed
    // one.
    QPointer<QWidget> window = watch.lock()->window();
    // With an empty OK title, the cancel button is the alert's only button.
    pressButton(watch.lock()->cancelBtn());
    // The alert itself has ended at once, yet its window is only hidden until settle runs the
    // deferred delete.
    EXPECT_TRUE(watch.expired());
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isVisible());
    settle();
    EXPECT_FALSE(window);
}

TEST_F(AlertViewTest, AKeptAlertSurvivesClosingAndShowsAgainWhereItFirstAppeared)
{
    Caller caller;
    const auto alert = AlertView::alertViewWithTitle(QStringLiteral("Warning"), QStringLiteral("Delete it?"),
                                                     QStringLiteral("Cancel"), QStringLiteral("Delete"),
                                                     &caller.context, caller.selector());
    // Only the first show decides the window's place; the later shows at (100, 100) below must
    // land at firstPlace.
    alert->showInPosition(QPointF(300, 300));
    const QPoint firstPlace = alert->window()->pos();
    // setMessage after the first show does not change the label; the check at the end finds the
    // original text still shown.
    alert->setMessage(QStringLiteral("changed later"));

    // Cancel, cancel, OK, OK: every round closes the alert, none of them ends it.
    const bool pressOk[] = {false, false, true, true};
    for (bool ok : pressOk) {
        if (!alert->isShown())
            alert->showInPosition(QPointF(100, 100));
        ASSERT_TRUE(alert->isShown());
        EXPECT_EQ(alert->window()->pos(), firstPlace);
        pressButton(ok ? alert->okBtn() : alert->cancelBtn());
        settle();
        EXPECT_FALSE(alert->isShown());
    }
    // Only the two OK rounds call the selector; the cancel rounds add nothing.
    EXPECT_EQ(caller.calls, 2);
    // After closing, the alert holds no reference to itself, so the test's pointer is the only
    // one.
    EXPECT_EQ(alert.use_count(), 1);
    // The texts are those of the first show.
    bool messageShown = false;
    // Scans every QLabel in the view, because the message label is found by its text, not by name.
    for (const QLabel* label : alert->view()->findChildren<QLabel*>())
        messageShown = messageShown || label->text() == QStringLiteral("Delete it?");
    EXPECT_TRUE(messageShown);
}

TEST_F(AlertViewTest, OkDoesNothingOnceTheDelegateIsGone)
{
    auto caller = std::make_unique<Caller>();
    int calls = 0;
    const auto alert = AlertView::alertViewWithTitle(QStringLiteral("Warning"), QString(), QStringLiteral("Cancel"),
                                                     QStringLiteral("OK"), &caller->context,
                                                     [&calls](AlertView&) { ++calls; });
    alert->show();
    // Destroying the Caller destroys the delegate context before the press; the selector captures
    // only calls, so it could still run, and the zero shows the alert skips it.
    caller.reset();
    pressButton(alert->okBtn());
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(alert->isShown());
}

TEST_F(AlertViewTest, ALoneButtonIsCentredAtItsOwnHeight)
{
    using namespace AlertViewLayout;
    // The window is taller than the designed view by kWindowExtraHeight, so the conversion below
    // uses the full window height.
    const QSizeF view(kViewSize.width(), kViewSize.height() + kWindowExtraHeight);
    const double bw = kButtonSize.width();
    const double bh = kButtonSize.height();
    // Layout coordinates: x centres the button, for example (300 − 100) / 2 = 100 for a 300-wide
    // view and a 100-wide button; y is one button height.
    const QRectF centred((view.width() - bw) / 2, bh, bw, bh);
    const struct {
        const char* cancel;
        const char* ok;
        bool cancelShown;
        bool okShown;
    } cases[] = {
        {"Cancel", nullptr, true, false},
        {nullptr, "OK", false, true},
        {"Cancel", "OK", true, true},
    };
    for (const auto& c : cases) {
        // QString::fromLatin1 of a null pointer gives an empty string, which is how a case leaves
        // a button out.
        SCOPED_TRACE(testing::Message() << (c.cancel ? c.cancel : "-") << " / " << (c.ok ? c.ok : "-"));
        const auto alert = AlertView::alertViewWithTitle(QStringLiteral("T"), QStringLiteral("M"),
                                                         QString::fromLatin1(c.cancel), QString::fromLatin1(c.ok),
                                                         nullptr, {});
        alert->show();
        EXPECT_EQ(alert->cancelBtn()->isVisible(), c.cancelShown);
        EXPECT_EQ(alert->okBtn()->isVisible(), c.okShown);
        const QRect cancelAt = alert->cancelBtn()->geometry();
        const QRect okAt = alert->okBtn()->geometry();
        const QRect alone = SpecGeometry::toQt(centred, view.height()).toRect();
        // With one button shown, its whole rectangle must equal the centred one. With two, only
        // the row and the order are checked.
        if (c.cancelShown != c.okShown) {
            EXPECT_EQ(c.cancelShown ? cancelAt : okAt, alone);
        } else {
            // Side by side on the same line, cancel first.
            EXPECT_EQ(cancelAt.y(), alone.y());
            EXPECT_EQ(okAt.y(), alone.y());
            EXPECT_LT(cancelAt.right(), okAt.left());
        }
        // Each case's alert is closed before the next is made, since alerts show one at a time.
        alert->cancel(nullptr);
    }
}

TEST_F(AlertViewTest, TheWindowIsCentredOnTheGivenScreenPoint)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const auto alert = AlertView::alertViewWithTitle(QStringLiteral("T"), QStringLiteral("M"), QStringLiteral("OK"),
                                                     QString(), nullptr, {});
    const QPointF centre(400, 250);  // y-up from the bottom of the screen
    alert->showInPosition(centre);
    const QSizeF view = AlertViewLayout::kViewSize;
    const QRect window = alert->window()->geometry();
    EXPECT_EQ(window.size(), QSize(int(view.width()), int(view.height() + AlertViewLayout::kWindowExtraHeight)));
    // The left edge sits half the view's width left of the point, for example 400 − width / 2.
    EXPECT_EQ(window.left() - screen.left(), int(centre.x() - view.width() / 2));
    // The window's bottom edge is half the designed view below the point; the extra band is on top.
    EXPECT_EQ(screen.bottom() + 1 - (window.bottom() + 1), int(centre.y() - view.height() / 2));
    alert->cancel(nullptr);
}

TEST_F(AlertViewTest, ALongMessageMakesTheAlertTallerInsteadOfBeingClipped)
{
    // Long enough to wrap over many lines at the alert's width, so the designed height cannot hold
    // it.
    const QString refusal = QStringLiteral(
        "\"Walk.pt\" could not be opened. The archive holds an entry that would be written outside its folder: "
        "\"../../../../home/someone/.config/autostart/a-very-long-name-that-goes-on-and-on.desktop\". Nothing "
        "was changed; ask whoever sent the file for one made by this program.");
    const auto alert = AlertView::alertViewWithTitle(QStringLiteral("Error"), refusal, QStringLiteral("OK"), QString(),
                                                     nullptr, {});
    alert->show();
    // Matches a label by its exact text, returning null when none has it.
    const auto labelSaying = [&](const QString& text) -> const QLabel* {
        for (const QLabel* label : alert->view()->findChildren<QLabel*>()) {
            if (label->text() == text)
                return label;
        }
        return nullptr;
    };
    const QLabel* message = labelSaying(refusal);
    ASSERT_NE(message, nullptr);
    // heightForWidth is the height the wrapped text needs at the label's current width; having at
    // least that much means no line is cut off.
    EXPECT_GE(message->height(), message->heightForWidth(message->width())) << "the whole text fits";
    EXPECT_GT(alert->window()->height(), int(AlertViewLayout::kViewSize.height() + AlertViewLayout::kWindowExtraHeight));
    const QRect title = labelSaying(QStringLiteral("Error"))->geometry();
    EXPECT_LE(title.bottom(), message->geometry().top()) << "below the title";
    EXPECT_LE(message->geometry().bottom(), alert->cancelBtn()->geometry().top()) << "above the button";
    EXPECT_TRUE(alert->window()->rect().contains(message->geometry()));

    // The card's groove stays under the title, where a short alert has it, between the title and the message.
    const QRect band(0, title.bottom() + 1, alert->view()->width(), message->geometry().top() - title.bottom() - 1);
    ASSERT_GT(band.height(), 4);
    // Grabbed before cancel, since the view goes away with its alert.
    const QImage underTitle = alert->view()->grab(band).toImage();
    alert->cancel(nullptr);
    // Alerts show one at a time: the short one once the long one is answered.
    const auto brief = AlertView::alertViewWithTitle(QStringLiteral("Error"), QStringLiteral("Short."),
                                                     QStringLiteral("OK"), QString(), nullptr, {});
    brief->show();
    ASSERT_NE(brief->view(), nullptr);
    // The same strip of a short alert must match pixel for pixel, so the groove keeps its offset
    // from the top however tall the alert grows.
    EXPECT_EQ(underTitle, brief->view()->grab(band).toImage());
    brief->cancel(nullptr);
}

// However long the message, the alert, its window's band included, is no taller than the screen's room less a
// margin above and below, and stands whole on it with its button: what does not fit scrolls inside the
// message's frame.
TEST_F(AlertViewTest, ALongerMessageThanTheScreenHoldsScrollsAndTheButtonStaysOnTheScreen)
{
    // availableGeometry leaves out the parts of the screen the desktop reserves, so this is the
    // room an alert may use.
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    QStringList lines;
    // 2000 lines are far taller than any screen, forcing the scrolling case.
    for (int line = 1; line <= 2000; ++line)
        lines.append(QStringLiteral("The last change to “Walk %1” could not be saved.").arg(line));
    const auto alert = AlertView::alertViewWithTitle(QStringLiteral("Not Saved"), lines.join(u'\n'), QStringLiteral("OK"),
                                                     QString(), nullptr, {});
    alert->show();
    QWidget* window = alert->window();
    ASSERT_NE(window, nullptr);
    EXPECT_LE(window->height(), room.height());
    EXPECT_TRUE(room.contains(window->geometry()));
    const int margin = AlertViewLayout::kScreenMargin;
    // adjusted takes the margin off the top and the bottom of the room only.
    EXPECT_TRUE(room.adjusted(0, margin, 0, -margin).contains(window->geometry()))
        << "the screen's margin left above and below, the window's band counted in";
    // The button's rectangle is built from its global origin so that it compares with the room in
    // screen coordinates.
    const QRect button(alert->cancelBtn()->mapToGlobal(QPoint(0, 0)), alert->cancelBtn()->size());
    EXPECT_TRUE(room.contains(button));
    const QList<QScrollArea*> scrollers = window->findChildren<QScrollArea*>();
    ASSERT_EQ(scrollers.size(), 1);
    const QScrollBar* bar = scrollers.first()->verticalScrollBar();
    // A scroll range beyond the screen height shows the text was kept whole rather than cut to
    // fit.
    EXPECT_GT(bar->maximum(), room.height()) << "the whole text is there to scroll to";
    EXPECT_LE(scrollers.first()->geometry().bottom(), alert->cancelBtn()->geometry().top()) << "above the button";
    alert->cancel(nullptr);
}

// Typed on the keyboard into the alert's window: Return or Enter give the default answer (OK, or the one
// button of an alert that only informs), Escape cancels.
TEST_F(AlertViewTest, ReturnGivesTheDefaultAnswerAndEscapeCancels)
{
    const struct {
        const char* ok;
        Qt::Key key;
        int calls;
    } cases[] = {
        {"Delete", Qt::Key_Return, 1}, {"Delete", Qt::Key_Enter, 1}, {"Delete", Qt::Key_Escape, 0},
        {nullptr, Qt::Key_Return, 0},  {nullptr, Qt::Key_Escape, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.ok ? c.ok : "-") << " " << c.key);
        Caller caller;
        std::weak_ptr<AlertView> watch;
        {
            auto alert = AlertView::alertViewWithTitle(QStringLiteral("Warning"), QStringLiteral("Sure?"),
                                                       QStringLiteral("Cancel"), QString::fromLatin1(c.ok),
                                                       &caller.context, caller.selector());
            alert->show();
            watch = alert;
        }
        QWidget* window = watch.lock()->window();
        ASSERT_TRUE(window->isVisible());
        // Sending the key to the platform window makes it arrive the way a real key press does.
        QTest::keyClick(window->windowHandle(), c.key);
        EXPECT_EQ(caller.calls, c.calls);
        // Every key here answers the alert, and nobody keeps it, so it ends in each case.
        EXPECT_TRUE(watch.expired()) << "answered and gone";
        settle();
    }
}

// Closed by the window manager (its close button or key), the alert is cancelled as Escape cancels it: the
// operation does not run, whoever waits for the answer hears of it once, and an alert nobody keeps goes. A
// kept alert shows again; closing it once answered tells nothing more.
TEST_F(AlertViewTest, ClosedByTheWindowManagerTheAlertIsCancelled)
{
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "kept" : "shown and forgotten");
        Caller caller;
        int closes = 0;
        // Holds the alert only in the kept case, which is what keeps it alive past the close.
        std::shared_ptr<AlertView> keeper;
        std::weak_ptr<AlertView> watch;
        {
            auto alert = AlertView::alertViewWithTitle(QStringLiteral("Warning"), QStringLiteral("Sure?"),
                                                       QStringLiteral("Cancel"), QStringLiteral("Delete"),
                                                       &caller.context, caller.selector());
            // The counter is connected with caller.context as its context, so the connection ends
            // when the Caller is destroyed.
            QObject::connect(alert.get(), &AlertView::closed, &caller.context, [&closes] { ++closes; });
            alert->show();
            watch = alert;
            if (kept)
                keeper = alert;
        }
        QPointer<QWidget> window = watch.lock()->window();
        ASSERT_TRUE(window && window->isVisible());
        // The platform window's close, the way the window manager's close arrives.
        window->windowHandle()->close();
        EXPECT_EQ(caller.calls, 0);
        EXPECT_EQ(closes, 1);
        // A forgotten alert ends on the close, while a kept one survives it.
        EXPECT_EQ(watch.expired(), !kept);
        ASSERT_TRUE(window);
        EXPECT_FALSE(window->isVisible());
        if (!kept) {
            settle();
            EXPECT_FALSE(window);
            continue;
        }
        // A second close, through the widget this time, on a window that is already hidden and
        // answered, must not emit closed again.
        window->close();
        EXPECT_EQ(closes, 1) << "answered already";
        keeper->show();
        ASSERT_TRUE(keeper->isShown());
        pressButton(keeper->okBtn());
        EXPECT_EQ(caller.calls, 1);
        // Shown again, the kept alert runs the operation on OK and reports its second answer.
        EXPECT_EQ(closes, 2);
    }
}

// Over a window the alert is modal to it and stands above it: the window takes no key until the alert is
// answered.
TEST_F(AlertViewTest, OverAWindowTheAlertHoldsItsKeysUntilAnswered)
{
    QWidget owner;
    owner.resize(600, 400);
    owner.show();
    struct KeyCounter : QObject {
        int keys = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            // The comparison is a bool that adds 1 for each key press and 0 for anything else.
            keys += event->type() == QEvent::KeyPress;
            return false;
        }
    } counter;
    owner.installEventFilter(&counter);
    const auto alert = AlertView::alertViewWithTitle(QStringLiteral("Warning"), QStringLiteral("Sure?"),
                                                     QStringLiteral("Cancel"), QStringLiteral("OK"), nullptr, {});
    alert->showOverWindow(&owner);
    QWidget* window = alert->window();
    // WindowModal blocks input to the owner while the alert is up.
    EXPECT_EQ(window->windowModality(), Qt::WindowModal);
    EXPECT_EQ(window->windowHandle()->transientParent(), owner.windowHandle());
    // Centred on the owner's frame, which includes its decorations.
    EXPECT_EQ(window->geometry().center(), owner.frameGeometry().center());
    // The key is sent to the owner, and modality keeps it from arriving; after cancel, the same
    // key gets through.
    QTest::keyClick(owner.windowHandle(), Qt::Key_A);
    EXPECT_EQ(counter.keys, 0);
    alert->cancel(nullptr);
    QTest::keyClick(owner.windowHandle(), Qt::Key_A);
    EXPECT_EQ(counter.keys, 1);
}

TEST(SheetWindowTest, AFrameIsMovedInsideTheScreenAreaWhole)
{
    // For example, the third frame spans (1400, 900) to (2000, 1100). It is shifted by −200 and
    // −100 to (1200, 800) so that it ends at the area's edge.
    const QRect area(0, 0, 1600, 1000);
    const struct {
        QRect frame;
        QRect kept;
    } cases[] = {
        {{100, 100, 400, 200}, {100, 100, 400, 200}},    // inside: left as it is
        {{-150, 300, 400, 200}, {0, 300, 400, 200}},     // off the left edge
        {{1400, 900, 400, 200}, {1200, 800, 400, 200}},  // off the bottom-right corner
        {{100, -40, 400, 200}, {100, 0, 400, 200}},      // above the top
        {{-10, -10, 1700, 200}, {0, 0, 1700, 200}},      // wider than the area: its left edge shows
    };
    for (const auto& c : cases)
        EXPECT_EQ(SheetWindow::keptInside(c.frame, area), c.kept) << c.frame.x() << "," << c.frame.y();
}

TEST(LXButtonTest, FiresOnlyWhenAPressIsReleasedInside)
{
    LXButton button;
    button.resize(100, 30);
    int taps = 0;
    QObject::connect(&button, &LXButton::tapped, [&taps, &button](LXButton* sender) {
        EXPECT_EQ(sender, &button);
        ++taps;
    });
    using PanelTestEvents::mouse;
    // A press sets the tap state and checks the inner button, which gives the pressed look.
    mouse(&button, QEvent::MouseButtonPress, QPointF(50, 15), Qt::LeftButton);
    EXPECT_TRUE(button.isTapEvent());
    EXPECT_TRUE(button.button()->isChecked());
    // The release at x 150 is outside the 100-wide button, so it clears the pressed look and fires
    // nothing.
    mouse(&button, QEvent::MouseButtonRelease, QPointF(150, 15), Qt::NoButton);
    EXPECT_EQ(taps, 0);
    EXPECT_FALSE(button.button()->isChecked());

    mouse(&button, QEvent::MouseButtonPress, QPointF(50, 15), Qt::LeftButton);
    // A release inside the button, even away from the press point, fires one tap.
    mouse(&button, QEvent::MouseButtonRelease, QPointF(60, 20), Qt::NoButton);
    EXPECT_EQ(taps, 1);

    mouse(&button, QEvent::MouseButtonPress, QPointF(50, 15), Qt::LeftButton);
    // Leaving during a press cancels it, so a later release inside still fires nothing.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_FALSE(button.isTapEvent());
    EXPECT_FALSE(button.button()->isChecked());
    mouse(&button, QEvent::MouseButtonRelease, QPointF(50, 15), Qt::NoButton);
    EXPECT_EQ(taps, 1);
}

}  // namespace
