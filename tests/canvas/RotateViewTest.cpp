#include "canvas/RotateView.h"
#include "canvas/RotateViewDelegate.h"
#include "CanvasTestEvents.h"

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using namespace CanvasTestEvents;

TEST(RotateViewTest, DragStepTurnsAgainstTheDragInTheUpperHalfAndStopsAcrossTheMiddle)
{
    struct Case {
        QPointF from;  // y-up in a view 400 high: the middle line is y 200
        QPointF to;
        std::optional<float> angle;  // from 10 degrees
    };
    const Case cases[] = {
        {{100, 300}, {130, 300}, -20.0f},  // right in the upper half turns the angle down
        {{100, 100}, {130, 100}, 40.0f},   // right in the lower half turns it up
        {{130, 300}, {100, 320}, 40.0f},   // left in the upper half; the vertical part plays no part
        {{100, 300}, {100, 350}, 10.0f},   // straight up: a step, but no turn
        {{100, 300}, {100, 300}, std::nullopt},  // no move
        {{100, 300}, {130, 100}, std::nullopt},  // across the middle line
        {{100, 200}, {130, 250}, std::nullopt},  // from the line itself
        {{100, 250}, {130, 200}, std::nullopt},  // onto it
    };
    for (const Case& c : cases)
        EXPECT_EQ(RotateView::rotateStep(c.to, c.from, 400, 10.0f), c.angle)
            << c.from.x() << "," << c.from.y() << " -> " << c.to.x() << "," << c.to.y();
}

class RecordingRotateDelegate : public RotateViewDelegate {
public:
    void rotateViewDidBeginRotate(RotateView*, float angle) override { events.push_back({'b', angle}); }
    void rotateViewDidRotate(RotateView*, float angle) override { events.push_back({'r', angle}); }
    void rotateViewDidFinishRotate(RotateView*, float angle) override { events.push_back({'f', angle}); }

    struct Event {
        char kind;
        float angle;
        bool operator==(const Event&) const = default;
    };
    std::vector<Event> events;
};

using Events = std::vector<RecordingRotateDelegate::Event>;

// A 600 x 400 control; Qt points below, y-down: the middle line is y 200, the upper half above it.
class RotateViewWidgetTest : public testing::Test {
protected:
    RotateViewWidgetTest()
    {
        control.resize(600, 400);
        control.setDelegate(&delegate);
    }

    RotateView control;
    RecordingRotateDelegate delegate;
};

TEST_F(RotateViewWidgetTest, TurnsAddUpAndACrossingDragWaitsForItsHalf)
{
    press(&control, {100, 100});
    drag(&control, {130, 100});       // upper half, right: -30
    drag(&control, {160, 300});       // crossed into the lower half: dropped
    drag(&control, {200, 320});       // still there: dropped
    drag(&control, {150, 120});       // back in the upper half, measured from (130, 100): -20
    release(&control, {150, 120});    // no move at the release: no step
    EXPECT_EQ(delegate.events, (Events{{'b', 0}, {'r', -30}, {'r', -50}, {'f', -50}}));

    delegate.events.clear();
    press(&control, {300, 300});
    release(&control, {310, 300});    // lower half, right: the angle carries on from -50
    release(&control, {400, 300});    // a second release does nothing
    EXPECT_EQ(delegate.events, (Events{{'b', -50}, {'r', -40}, {'f', -40}}));
    EXPECT_EQ(control.radian(), -40.0f);
    EXPECT_TRUE(control.finishRotate());
}

TEST_F(RotateViewWidgetTest, PressAndReleaseWithoutMovingKeepTheAngle)
{
    press(&control, {300, 50});
    drag(&control, {300, 50});
    release(&control, {300, 50});
    EXPECT_EQ(delegate.events, (Events{{'b', 0}, {'f', 0}}));
}

TEST_F(RotateViewWidgetTest, ToggleButtonOnlyChangesItsLook)
{
    QAbstractButton* button = control.rotateBtn();
    const auto alpha = [button] { return static_cast<QGraphicsOpacityEffect*>(button->graphicsEffect())->opacity(); };
    EXPECT_EQ(alpha(), 0.5);
    button->click();
    EXPECT_TRUE(control.rotateStatus());
    EXPECT_EQ(alpha(), 1.0);
    button->click();
    EXPECT_EQ(alpha(), 0.5);
    EXPECT_TRUE(delegate.events.empty());
    EXPECT_EQ(control.radian(), 0.0f);
    control.setNeedRotateBtn(false);
    EXPECT_TRUE(button->isHidden());
}

}  // namespace
