#include "panels/ScrollVC.h"

#include "panels/ImageView.h"
#include "PanelTestEvents.h"
#include "platform/SpecGeometry.h"
#include "support/WaitUntil.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>

namespace {

// The container filling a 300 x 200 host, as the panels use it.
class ScrollVCTest : public testing::Test {
protected:
    ScrollVCTest()
    {
        host.resize(300, 200);
        scroll.view()->setParent(&host);
        scroll.view()->setGeometry(host.rect());
        host.show();
        scroll.setClock([this] { return now; });
    }

    // The next turn of the wheel or move of a knob comes a display frame later.
    void nextFrame() { now += std::chrono::seconds(1); }

    QWidget host;
    ScrollVC scroll;
    std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
};

TEST_F(ScrollVCTest, TheContentViewMovesInsideTheBoundsView)
{
    // As wide as the bounds view beside a vertical bar: only the vertical bar is needed.
    scroll.setContentSize(QSizeF(280, 600));
    EXPECT_EQ(scroll.type(), 2);
    EXPECT_EQ(scroll.contentSize(), QSizeF(280, 600));
    EXPECT_EQ(scroll.boundsView()->geometry(), QRect(0, 0, 280, 200));
    EXPECT_TRUE(scroll.scrollVBarV()->isVisible());
    EXPECT_FALSE(scroll.scrollHBarV()->isVisible());

    const struct {
        float value;
        int contentTop;  // Qt's y of the content view in the bounds view
    } cases[] = {
        {0.0f, 0},     // the top of the content at the top of the bounds
        {1.0f, -400},  // its bottom at the bottom
        {0.25f, -100},
    };
    for (const auto& c : cases) {
        scroll.setScrollValue(c.value);
        EXPECT_EQ(scroll.contentView()->geometry(), QRect(0, c.contentTop, 280, 600)) << c.value;
        // The knob stands where the content does: at the top of its bar for the top of the content.
        const QRect knob = scroll.scrollVBar()->geometry();
        EXPECT_EQ(knob.height(), 67);
        EXPECT_NEAR(knob.y(), (200 - 200.0 * 200 / 600) * c.value, 1);
    }
}

TEST_F(ScrollVCTest, TheWheelScrollsTenPointsANotch)
{
    scroll.setContentSize(QSizeF(280, 600));
    scroll.setScrollValue(0);
    const struct {
        QPoint angleDelta;
        int contentTop;
    } steps[] = {
        {{0, -120}, -10},  // a notch towards the user scrolls down into the content
        {{0, -360}, -40},
        {{0, 240}, -20},
        {{0, 1200}, 0},    // stops at the top
        {{0, -60}, -5},    // half a notch of a fine wheel
    };
    for (const auto& s : steps) {
        nextFrame();
        PanelTestEvents::wheel(scroll.view(), s.angleDelta);
        EXPECT_EQ(scroll.contentView()->y(), s.contentTop) << s.angleDelta.y();
    }
}

TEST_F(ScrollVCTest, WithinADisplayFrameTheContentFollowsTheWheelAndTheKnobOnce)
{
    scroll.setContentSize(QSizeF(280, 600));
    scroll.setScrollValue(0);
    nextFrame();
    PanelTestEvents::wheel(scroll.view(), {0, -120});
    EXPECT_EQ(scroll.contentView()->y(), -10) << "a turn after a rest moves the content at once";
    // Two more notches in the same frame: the offset is there at once, the content at the frame's end.
    PanelTestEvents::wheel(scroll.view(), {0, -120});
    PanelTestEvents::wheel(scroll.view(), {0, -120});
    EXPECT_FLOAT_EQ(scroll.scrollValue(), 30.0f / 400);
    EXPECT_EQ(scroll.contentView()->y(), -10);
    ASSERT_TRUE(waitUntil([&] { return scroll.contentView()->y() == -30; }));

    // A knob dragged within a frame moves the content at the frame's end, and where it is let go at once.
    nextFrame();
    const QRect knob = scroll.scrollVBar()->geometry().translated(scroll.scrollVBarV()->pos());
    using PanelTestEvents::mouse;
    mouse(scroll.view(), QEvent::MouseButtonPress, knob.center(), Qt::LeftButton);
    mouse(scroll.view(), QEvent::MouseMove, knob.center() + QPointF(0, 20), Qt::LeftButton);
    const int followed = scroll.contentView()->y();
    EXPECT_LT(followed, -30);
    mouse(scroll.view(), QEvent::MouseMove, knob.center() + QPointF(0, 40), Qt::LeftButton);
    EXPECT_EQ(scroll.contentView()->y(), followed);
    mouse(scroll.view(), QEvent::MouseButtonRelease, knob.center() + QPointF(0, 50), Qt::NoButton);
    EXPECT_LT(scroll.contentView()->y(), followed);
    EXPECT_EQ(scroll.contentView()->y(), -qRound(scroll.scrollValue() * 400)) << "shown where it was let go";

    // Set from outside, the content follows at once even within the frame.
    scroll.setScrollValue(0);
    EXPECT_EQ(scroll.contentView()->y(), 0);
}

TEST_F(ScrollVCTest, DraggingTheKnobScrollsTheContent)
{
    scroll.setContentSize(QSizeF(600, 100));
    EXPECT_EQ(scroll.type(), 1);
    const QRect knob = scroll.scrollHBar()->geometry().translated(scroll.scrollHBarV()->pos());
    QWidget* view = scroll.view();
    using PanelTestEvents::mouse;
    mouse(view, QEvent::MouseButtonPress, knob.center(), Qt::LeftButton);
    mouse(view, QEvent::MouseMove, knob.center() + QPointF(60, -30), Qt::LeftButton);
    mouse(view, QEvent::MouseButtonRelease, knob.center() + QPointF(75, 0), Qt::NoButton);
    // The knob went 75 of its 150 points of travel; the content half of its 300.
    EXPECT_EQ(scroll.scrollHBar()->x(), knob.x() + 75);
    EXPECT_EQ(scroll.contentView()->x(), -150);
    EXPECT_DOUBLE_EQ(scroll.horizontalValue(), 0.5);
}

TEST_F(ScrollVCTest, ResizingTheHostLaysTheContainerOutAgain)
{
    scroll.setContentSize(QSizeF(250, 180));
    EXPECT_EQ(scroll.type(), 0);
    scroll.view()->resize(200, 150);
    EXPECT_EQ(scroll.type(), 3);
    EXPECT_EQ(scroll.boundsView()->geometry(), QRect(0, 0, 180, 130));
    EXPECT_EQ(scroll.contentSize(), QSizeF(250, 180));
}

TEST(ScrollVCHiddenTest, AContainerSizedBeforeItIsShownLaysOutForThatSize)
{
    // Qt holds a hidden view's resize events back until it is shown; the container follows at once.
    ScrollVC scroll;
    scroll.view()->resize(300, 200);
    scroll.setContentSize(QSizeF(280, 600));
    scroll.setScrollValue(0);
    EXPECT_EQ(scroll.type(), 2);
    EXPECT_EQ(scroll.contentView()->geometry(), QRect(0, 0, 280, 600));
    scroll.view()->show();
    EXPECT_EQ(scroll.contentView()->geometry(), QRect(0, 0, 280, 600));
}

TEST(ScrollVCLifetimeTest, TheContainerOutlivesAHostThatDeletesItsView)
{
    ScrollVC scroll;
    {
        QWidget host;
        scroll.view()->setParent(&host);
    }
    EXPECT_EQ(scroll.view(), nullptr);
    EXPECT_EQ(scroll.contentView(), nullptr);
    scroll.setContentSize(QSizeF(500, 500));
    EXPECT_EQ(scroll.contentSize(), QSizeF());
}

}  // namespace
