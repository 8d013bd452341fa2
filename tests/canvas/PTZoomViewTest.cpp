/*
 * Drives the zoom overlay with made-up pointer events and checks what it asks of its delegate and
 * what it reports to it. A click proposes a zoom step, and the delegate's answer decides the frame
 * that is reported. A drag proposes moves that the delegate may shrink. Alt flips the direction
 * and the cursor through the shared preferences. The fake delegate applies each agreed move to the
 * overlay's frame, so later events land at new overlay coordinates, and the shared cursor has to
 * be reset once a test is done.
 */
#include "canvas/LocalCanvasPreferences.h"
#include "canvas/PTCursor.h"
#include "canvas/PTZoomView.h"
#include "canvas/PTZoomViewDelegate.h"
#include "CanvasTestEvents.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using namespace CanvasTestEvents;

// Moves the overlay with the "canvas" as the editor does, and answers the proposals it is told to.
class FakeZoomDelegate : public PTZoomViewDelegate {
public:
    // With no answer set, the fake agrees to whatever move is proposed; a set answer replaces the
    // proposal.
    QSizeF zoomViewShouldMove(QWidget*, QSizeF delta) override { return moveAnswer.value_or(delta); }
    // The fake shifts the overlay by the agreed delta as the editor's canvas would, so a fixed
    // point on the container lands at different overlay coordinates after each move.
    void zoomViewDidMove(QWidget* view, QSizeF delta) override
    {
        moves.push_back(delta);
        auto* overlay = static_cast<PTZoomView*>(view);
        overlay->setFrameOrigin(overlay->frame().topLeft() + QPointF(delta.width(), delta.height()));
    }
    double zoomViewShouldZoom(QWidget*, double step) override
    {
        proposedSteps.push_back(step);
        // A zoom answer of 0 refuses the step, yet the overlay still reports a frame through
        // zoomViewDidZoom.
        return zoomAnswer.value_or(step);
    }
    void zoomViewDidZoom(QWidget*, const QRectF& frame) override { zooms.push_back(frame); }

    std::optional<QSizeF> moveAnswer;
    std::optional<double> zoomAnswer;
    std::vector<QSizeF> moves;
    std::vector<double> proposedSteps;
    std::vector<QRectF> zooms;
};

class PTZoomViewTest : public testing::Test {
protected:
    PTZoomViewTest()
    {
        container.resize(640, 480);
        preferences->setZoomDegree(1.0f);
        preferences->setZoomState(2);
        overlay = new PTZoomView(QRectF(0, 0, 640, 480), &container, preferences);
        overlay->setDelegate(&delegate);
    }
    // The cursor is one shared object, so without this reset a custom cursor set under Alt would
    // carry into the next test.
    ~PTZoomViewTest() override { PTCursor::sharedCursor().resetCursor(); }

    std::shared_ptr<LocalCanvasPreferences> preferences = std::make_shared<LocalCanvasPreferences>();
    QWidget container;
    PTZoomView* overlay = nullptr;
    FakeZoomDelegate delegate;
};

TEST_F(PTZoomViewTest, AClickZoomsAboutTheClickedPoint)
{
    // A step of 0.1 scales the 640 by 480 frame by 1.1 to 704 by 528. It stays centred on (320,
    // 240) by moving its origin back by half the growth, to (-32, -24). A step of -0.1 gives 576
    // by 432 at (32, 24).
    const struct {
        const char* name;
        Qt::KeyboardModifiers modifiers;
        std::optional<double> answer;
        double proposed;
        QRectF frame;
    } cases[] = {
        {"zoom in at the centre", Qt::NoModifier, std::nullopt, 0.1, {-32, -24, 704, 528}},
        {"Alt zooms out", Qt::AltModifier, std::nullopt, -0.1, {32, 24, 576, 432}},
        {"a refused step keeps the frame", Qt::NoModifier, 0.0, 0.1, {0, 0, 640, 480}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning a fresh fake clears the recorded calls and answers, while the overlay keeps
        // pointing at the same delegate object.
        delegate = FakeZoomDelegate();
        delegate.zoomAnswer = c.answer;
        press(overlay, {320, 240}, c.modifiers);
        release(overlay, {320, 240}, c.modifiers);
        ASSERT_EQ(delegate.zooms.size(), 1u);
        EXPECT_EQ(delegate.proposedSteps, std::vector<double>{c.proposed});
        EXPECT_EQ(delegate.zooms.front(), c.frame);
        EXPECT_TRUE(delegate.moves.empty());
    }
}

TEST_F(PTZoomViewTest, TheDirectionAndTheCursorFollowAlt)
{
    // Only hover moves are sent here; the modifiers of any move set the direction in both the
    // overlay and the preferences: 1 under Alt and 2 without.
    mouse(overlay, QEvent::MouseMove, {10, 10}, Qt::NoButton, Qt::AltModifier);
    EXPECT_EQ(preferences->zoomState(), 1);
    EXPECT_EQ(overlay->state(), 1);
    EXPECT_TRUE(PTCursor::sharedCursor().isCustomCursor());
    mouse(overlay, QEvent::MouseMove, {12, 10}, Qt::NoButton);
    EXPECT_EQ(preferences->zoomState(), 2);
    EXPECT_EQ(overlay->state(), 2);

    preferences->setZoomState(0);
    mouse(overlay, QEvent::MouseMove, {14, 10}, Qt::NoButton, Qt::AltModifier);
    EXPECT_EQ(preferences->zoomState(), 0) << "with the tool off Alt changes nothing";
    EXPECT_FALSE(PTCursor::sharedCursor().isCustomCursor()) << "the arrow is back";
}

TEST_F(PTZoomViewTest, ADragPansAndNeverZooms)
{
    // The pointer moves over the container; the overlay sees it in its own coordinates as it moves.
    const auto at = [this](QPointF inContainer) { return overlay->mapFrom(&container, inContainer); };
    // The points are mapped from the container at each event because the overlay moves under the
    // pointer. The first report, for (100, 100) to (110, 95), is (10, 5), and the second, for
    // (110, 95) to (120, 90), is again (10, 5).
    press(overlay, at({100, 100}));
    drag(overlay, at({110, 95}));
    release(overlay, at({120, 90}));
    // Qt's y grows downwards: a drag 5 down is -5 in the overlay's y-up numbers.
    ASSERT_EQ(delegate.moves.size(), 2u) << "once for the drag, once at the release";
    EXPECT_EQ(delegate.moves[0], QSizeF(10, 5));
    EXPECT_EQ(delegate.moves[1], QSizeF(10, 5)) << "only the motion after the overlay moved";
    EXPECT_TRUE(delegate.zooms.empty());
    // The release clears the last point and the moved flag, so the next press starts afresh.
    EXPECT_EQ(overlay->oldPoint(), QPointF());
    EXPECT_FALSE(overlay->isMoved());
}

TEST_F(PTZoomViewTest, ARefusedPanIsStillReportedAndNotMadeUpLater)
{
    // The delegate refuses every move: it is still told of a (0, 0) move and the frame stays put.
    // The next drag reports only its own 1-point motion, not the 30 refused, because the last
    // point follows the pointer either way.
    delegate.moveAnswer = QSizeF(0, 0);
    press(overlay, {100, 100});
    drag(overlay, {130, 100});
    EXPECT_EQ(overlay->frame(), QRectF(0, 0, 640, 480)) << "the canvas stays still";
    EXPECT_EQ(delegate.moves, std::vector<QSizeF>{QSizeF(0, 0)});
    delegate.moveAnswer.reset();
    drag(overlay, {131, 100});
    ASSERT_EQ(delegate.moves.size(), 2u);
    EXPECT_EQ(delegate.moves[1], QSizeF(1, 0));
}

TEST_F(PTZoomViewTest, ADragWithoutAPressOnlyRecordsWhereItIs)
{
    drag(overlay, {50, 60});
    EXPECT_TRUE(delegate.moves.empty());
    // The last point is kept y-up: 60 down from the top of a 480-high overlay is 420.
    EXPECT_EQ(overlay->oldPoint(), QPointF(50, 420));
}

TEST_F(PTZoomViewTest, WithoutADelegateNothingMovesAndTheCursorStillFollows)
{
    // With no delegate, neither the click nor the drag changes the frame, and the state ends at 2.
    overlay->setDelegate(nullptr);
    press(overlay, {320, 240}, Qt::AltModifier);
    release(overlay, {320, 240}, Qt::AltModifier);
    press(overlay, {10, 10});
    drag(overlay, {40, 40});
    release(overlay, {40, 40});
    EXPECT_EQ(overlay->frame(), QRectF(0, 0, 640, 480));
    EXPECT_EQ(overlay->state(), 2);

    overlay->removeFromSuperview();
    EXPECT_EQ(overlay->state(), 0);
    EXPECT_FALSE(PTCursor::sharedCursor().isCustomCursor());
    EXPECT_EQ(preferences->zoomState(), 2) << "the preferences are not touched";
}

}  // namespace

// This test runs outside the fixture, so it builds its own overlay and resets the shared cursor
// itself at the end.
TEST(PTZoomViewTurnTest, OverATurnedCanvasClicksAndDragsFollowThePointer)
{
    // The canvas under the overlay turned a quarter anticlockwise about the container's centre (320, 240).
    QWidget container;
    container.resize(640, 480);
    auto preferences = std::make_shared<LocalCanvasPreferences>();
    preferences->setZoomState(2);
    auto* overlay = new PTZoomView(QRectF(0, 0, 640, 480), &container, preferences);
    FakeZoomDelegate delegate;
    overlay->setDelegate(&delegate);
    overlay->setTurn(90);

    // 100 right of the centre on screen is 100 below it on the upright canvas: y-up (320, 140).
    press(overlay, {420, 240});
    release(overlay, {420, 240});
    // The zoom is about the upright point (320, 140). That gives x = 320 − 320 × 1.1 = −32 and y =
    // 140 − 140 × 1.1 = −14, and the size grows by 1.1 just as for an unturned click.
    ASSERT_EQ(delegate.zooms.size(), 1u);
    const QRectF zoomed = delegate.zooms.front();
    EXPECT_EQ(zoomed.x(), -32);
    EXPECT_NEAR(zoomed.y(), -14, 1e-4);
    EXPECT_EQ(zoomed.size(), QSizeF(704, 528));

    // Rightwards on screen is downwards on the upright canvas: the canvas pans down with the pointer.
    const auto at = [&](QPointF inContainer) { return overlay->mapFrom(&container, inContainer); };
    press(overlay, at({100, 100}));
    drag(overlay, at({130, 100}));
    release(overlay, at({160, 100}));
    // Each 30-point move to the right, from 100 to 130 and from 130 to 160, comes out as 30 down:
    // (0, -30).
    EXPECT_EQ(delegate.moves, (std::vector<QSizeF>{QSizeF(0, -30), QSizeF(0, -30)}));
    PTCursor::sharedCursor().resetCursor();
}
