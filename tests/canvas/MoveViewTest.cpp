/*
 * Tests how MoveView routes mouse, key, wheel and layout events to a MoveViewDelegate. A test
 * delegate records only the kinds it is told to take, and a parent widget counts any event that
 * escapes the view. Each case sends the same events through sendAll and compares what the delegate
 * kept, while the parent must get none whether the delegate took an event or not. Other tests
 * cover the two yes/no queries, which answer yes when the delegate gives no answer, the frame
 * constructor's setup and y-up placement, and a subclass's own override coming before the
 * delegate.
 */
#include "canvas/MoveView.h"
#include "canvas/MoveViewDelegate.h"
#include "CanvasTestEvents.h"

#include <QKeyEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using namespace CanvasTestEvents;

// One kind per delegate hook, listed in the order sendAll sends them, so received can be compared
// whole with the taken list.
enum class Kind { Down, Dragged, Up, Moved, Key, Wheel, Layout };

// Takes only the kinds it is given, as a delegate that answers some messages and not others.
class PartialDelegate : public MoveViewDelegate {
public:
    explicit PartialDelegate(std::vector<Kind> takes) : m_takes(std::move(takes)) {}

    void mouseDown(QMouseEvent*) override { take(Kind::Down); }
    void mouseDragged(QMouseEvent*) override { take(Kind::Dragged); }
    void mouseUp(QMouseEvent*) override { take(Kind::Up); }
    void mouseMoved(QMouseEvent*) override { take(Kind::Moved); }
    void keyDown(QKeyEvent*) override { take(Kind::Key); }
    void scrollWheel(QWheelEvent*) override { take(Kind::Wheel); }
    void moveViewLayout() override { take(Kind::Layout); }
    // An empty optional stands for a delegate that does not answer the query.
    std::optional<bool> mouseInRect(QPointF, const QRectF&) override { return inRect; }
    std::optional<bool> mouseDownCanMoveWindow() override { return canMoveWindow; }

    std::vector<Kind> received;
    std::optional<bool> inRect;
    std::optional<bool> canMoveWindow;

private:
    void take(Kind kind)
    {
        if (std::find(m_takes.begin(), m_takes.end(), kind) != m_takes.end())
            received.push_back(kind);
    }
    std::vector<Kind> m_takes;
};

// Counts what reaches the parent, which nothing handed to the view may do.
class Parent : public QWidget {
public:
    // Any non-zero count means an event passed through the view to its parent.
    int received = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++received; }
    void mouseReleaseEvent(QMouseEvent*) override { ++received; }
    void mouseMoveEvent(QMouseEvent*) override { ++received; }
    void keyPressEvent(QKeyEvent*) override { ++received; }
    void wheelEvent(QWheelEvent*) override { ++received; }
};

// Sends one event of each kind in Kind's order: a press, a drag, a release, a buttonless move, a
// key press, a wheel turn, and a resize that reaches the delegate as a layout.
void sendAll(QWidget* view)
{
    press(view, {5, 5});
    drag(view, {6, 6});
    release(view, {6, 6});
    mouse(view, QEvent::MouseMove, {7, 7}, Qt::NoButton);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(view, &key);
    // A vertical angle delta of 120 is one notch of a standard wheel.
    QWheelEvent wheel({5, 5}, view->mapToGlobal(QPointF(5, 5)), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    // Widening by 10 pixels forces a new geometry, which is what brings the layout call.
    view->resize(view->width() + 10, view->height());
}

TEST(MoveViewTest, HandsEachEventToTheDelegateOrDropsIt)
{
    const std::vector<Kind> all{Kind::Down, Kind::Dragged, Kind::Up, Kind::Moved, Kind::Key, Kind::Wheel,
                                Kind::Layout};
    const struct {
        const char* name;
        std::vector<Kind> takes;
        bool hasDelegate;
    } cases[] = {
        {"no delegate", {}, false},
        {"takes everything", all, true},
        {"takes the press but not the release", {Kind::Down}, true},
        {"takes nothing", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh parent per case, so its count starts at zero.
        Parent parent;
        parent.resize(200, 200);
        parent.show();
        // The parent owns the view and deletes it at the end of the iteration.
        auto* view = new MoveView(QRectF(0, 0, 100, 100), &parent);
        PartialDelegate delegate(c.takes);
        if (c.hasDelegate)
            view->setMoveDelegate(&delegate);
        view->show();
        // Showing the view may already have reached the delegate, so only what sendAll produces is
        // kept.
        delegate.received.clear();
        sendAll(view);
        // The delegate must get exactly the kinds it takes, in send order; with no delegate set,
        // nothing is recorded.
        EXPECT_EQ(delegate.received, c.takes);
        EXPECT_EQ(parent.received, 0) << "a dropped event never reaches the parent";
    }
}

TEST(MoveViewTest, QueriesTakeTheDelegatesAnswerElseYes)
{
    MoveView view;
    // A point far outside the rectangle still counts as inside when no delegate is set.
    EXPECT_TRUE(view.mouseInRect({1e6, -1e6}, {0, 0, 1, 1})) << "without a delegate every point is inside";
    EXPECT_TRUE(view.mouseDownCanMoveWindow());

    PartialDelegate delegate({});
    view.setMoveDelegate(&delegate);
    // The empty optionals leave both queries at the default yes.
    EXPECT_TRUE(view.mouseInRect({5, 5}, {0, 0, 1, 1})) << "a delegate that does not answer";
    EXPECT_TRUE(view.mouseDownCanMoveWindow());

    delegate.inRect = false;
    delegate.canMoveWindow = false;
    EXPECT_FALSE(view.mouseInRect({0, 0}, {0, 0, 10, 10}));
    EXPECT_FALSE(view.mouseDownCanMoveWindow()) << "keeps the window still when clicked";
}

TEST(MoveViewTest, AViewMadeWithAFrameReportsMovesWithoutAButton)
{
    QWidget parent;
    parent.resize(300, 200);
    // In a 200-high parent, the y-up frame at y 20 and 50 high has its top at 200 - 20 - 50 = 130.
    const MoveView prepared(QRectF(10, 20, 100, 50), &parent);
    EXPECT_TRUE(prepared.hasMouseTracking());
    EXPECT_TRUE(prepared.testAttribute(Qt::WA_AcceptTouchEvents));
    EXPECT_EQ(prepared.geometry(), QRect(10, 130, 100, 50)) << "the frame is y-up in the parent";
    // The constructor taking only a parent leaves mouse tracking off.
    const MoveView bare(&parent);
    EXPECT_FALSE(bare.hasMouseTracking());
}

class OwnPressView : public MoveView {
public:
    using MoveView::MoveView;
    int presses = 0;

protected:
    // Overriding mouseDown takes the press before MoveView can hand it to the delegate.
    void mouseDown(QMouseEvent*) override { ++presses; }
};

TEST(MoveViewTest, ASubclassThatTakesAnEventHidesItFromTheDelegate)
{
    OwnPressView view;
    PartialDelegate delegate({Kind::Down, Kind::Up});
    view.setMoveDelegate(&delegate);
    press(&view, {1, 1});
    release(&view, {1, 1});
    EXPECT_EQ(view.presses, 1);
    // The press went to the subclass only, while the release, which it does not override, still
    // reached the delegate.
    EXPECT_EQ(delegate.received, std::vector<Kind>{Kind::Up});
}

}  // namespace
