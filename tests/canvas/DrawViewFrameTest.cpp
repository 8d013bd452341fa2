/*
 * Checks how DrawViewFrame turns a y-up frame into widget geometry inside the view's parent, with
 * the flip taken against the parent's height. It also checks how the frame consults a delegate
 * before and after each change, and what happens to a change requested while another is under way.
 * The fixture makes the view a child of an 800-pixel-high container, so every expected geometry is
 * computed against that height.
 */
#include "canvas/DrawViewFrame.h"
#include "canvas/OpenGLDrawViewDelegate.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Logs every frame it is asked about and every frame it is told was set; allow decides the answer
// and onSet lets a test act from inside the did-set callback.
class FrameDelegate : public OpenGLDrawViewDelegate {
public:
    QSizeF zoomViewShouldMove(QWidget*, QSizeF delta) override { return delta; }
    void zoomViewDidMove(QWidget*, QSizeF) override {}
    double zoomViewShouldZoom(QWidget*, double step) override { return step; }
    void zoomViewDidZoom(QWidget*, const QRectF&) override {}
    bool drawViewShouldSetFrameTo(const QRectF& frame) override
    {
        asked.push_back(frame);
        return allow;
    }
    void drawViewDidSetFrameTo(const QRectF& frame) override
    {
        set.push_back(frame);
        if (onSet)
            onSet();
    }
    void drawViewDidSetFrameOrigin(QPointF) override {}
    void drawViewFinishChanging(const FinishedChange&) override {}

    bool allow = true;
    std::function<void()> onSet;
    std::vector<QRectF> asked;
    std::vector<QRectF> set;
};

class DrawViewFrameTest : public testing::Test {
protected:
    // Members are built in declaration order, so desk exists before it parents view and owns it;
    // viewFrame is destroyed before desk.
    DrawViewFrameTest()
        : view(new QWidget(&desk))
        , viewFrame(view)
    {
        desk.resize(1000, 800);
    }

    QWidget desk;
    QWidget* view;
    DrawViewFrame viewFrame;
    FrameDelegate delegate;
};

TEST_F(DrawViewFrameTest, FramesAreYUpInTheContainer)
{
    const struct {
        QRectF frame;
        QRect geometry;
    } rows[] = {
        {{100, 100, 640, 480}, {100, 800 - 100 - 480, 640, 480}},
        {{0, 0, 1000, 800}, {0, 0, 1000, 800}},
        // Zoomed in past the container, and rounded to whole pixels.
        {{-320.4, -240.6, 1920, 1440}, {-320, 800 + 241 - 1440, 1920, 1440}},
    };
    // The geometry's y is 800 minus frame y minus height, e.g. 800 - 100 - 480 = 220; in the third
    // row -240.6 rounds to -241, giving 800 + 241 - 1440 = -399.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.frame.x());
        viewFrame.setFrame(row.frame, &delegate);
        EXPECT_EQ(view->geometry(), row.geometry);
        // frame() comes back from the rounded geometry: QRect::bottom() is y + height - 1, so 800
        // - 699 - 1 = 100 for the first row.
        EXPECT_EQ(viewFrame.frame(), QRectF(row.geometry.x(), 800 - row.geometry.bottom() - 1, row.geometry.width(),
                                            row.geometry.height()));
        EXPECT_EQ(delegate.set.back(), row.frame) << "the delegate hears the frame asked for";
    }
}

TEST_F(DrawViewFrameTest, TheDelegateMayRefuseAChange)
{
    viewFrame.setFrame(QRectF(100, 100, 640, 480), &delegate);
    delegate.allow = false;
    bool placed = false;
    viewFrame.setFrame(QRectF(0, 0, 320, 240), &delegate, [&] { placed = true; });
    EXPECT_EQ(viewFrame.frame(), QRectF(100, 100, 640, 480));
    EXPECT_FALSE(placed);
    // The refused request is still asked about, but it never reaches did-set and its completion
    // callback never runs.
    EXPECT_EQ(delegate.asked.size(), 2u);
    EXPECT_EQ(delegate.set.size(), 1u);
}

TEST_F(DrawViewFrameTest, AChangeAskedForDuringAChangeIsDropped)
{
    bool changingWhilePlaced = false;
    // The did-set callback requests a second change while the first is still in progress.
    delegate.onSet = [&] { viewFrame.setFrame(QRectF(0, 0, 10, 10), &delegate); };
    viewFrame.setFrame(QRectF(100, 100, 640, 480), &delegate, [&] { changingWhilePlaced = viewFrame.isChanging(); });
    EXPECT_TRUE(changingWhilePlaced);
    EXPECT_FALSE(viewFrame.isChanging());
    EXPECT_EQ(viewFrame.frame(), QRectF(100, 100, 640, 480));
    // The nested request was dropped before the delegate was asked.
    EXPECT_EQ(delegate.asked.size(), 1u);

    // Without a delegate the frame changes all the same.
    viewFrame.setFrame(QRectF(0, 0, 10, 10), nullptr);
    EXPECT_EQ(viewFrame.frame(), QRectF(0, 0, 10, 10));
}

TEST_F(DrawViewFrameTest, AnOriginMovesTheBottomLeftCornerAndKeepsTheSize)
{
    viewFrame.setFrame(QRectF(100, 100, 640, 480), &delegate);
    viewFrame.setOrigin(QPointF(-50, 30));
    EXPECT_EQ(viewFrame.frame(), QRectF(-50, 30, 640, 480));
    // The new bottom-left is at y 30, so the top edge sits at 800 - 30 - 480 = 290.
    EXPECT_EQ(view->geometry(), QRect(-50, 800 - 30 - 480, 640, 480));
}

TEST(DrawViewFrameAloneTest, WithoutAContainerTheViewsOwnHeightStandsIn)
{
    // With no parent, the flip uses the view's own 50-pixel height.
    QWidget view;
    DrawViewFrame viewFrame(&view);
    viewFrame.setFrame(QRectF(10, 20, 100, 50), nullptr);
    EXPECT_EQ(view.size(), QSize(100, 50));
    EXPECT_EQ(viewFrame.frame(), QRectF(10, 20, 100, 50));
    viewFrame.setOrigin(QPointF(0, 0));
    EXPECT_EQ(viewFrame.frame(), QRectF(0, 0, 100, 50));
}

}  // namespace
