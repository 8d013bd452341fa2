/*
 * Tests the pieces behind the carousel on their own: CoverFlowLayout places items around a
 * fractional offset and hit-tests points, CoverFlowReuse plans which views to recycle and which to
 * load, and CoverFlowDeceleration plans a glide that ends on a whole index. It uses the same 218
 * by 600 viewport and 190 by 160 item as the carousel tests.
 */
#include "managers/CoverFlowDeceleration.h"
#include "managers/CoverFlowLayout.h"
#include "managers/CoverFlowReuse.h"

#include <gtest/gtest.h>

#include <QMap>

#include <cmath>

namespace {

const QSizeF kViewport(218, 600);
const QSizeF kItem(190, 160);

}  // namespace

TEST(CoverFlowLayoutTest, CentredItemFullSizeNeighboursShrinkAboveAndBelow)
{
    const CoverFlowLayout layout(kViewport, kItem);
    // Offset 2.0 over 10 items centres item 2 exactly.
    const QList<CoverFlowLayout::Placement> shown = layout.placements(2.0, 10);
    ASSERT_EQ(shown.size(), 6);  // items 0..5: up to three either side
    const CoverFlowLayout::Placement& centre = shown.last();
    EXPECT_EQ(centre.index, 2);
    // The centred frame is at full size in the middle: (218 − 190) / 2 = 14 and (600 − 160) / 2 =
    // 220.
    EXPECT_EQ(centre.frame, QRectF(14, 220, 190, 160));
    QMap<int, CoverFlowLayout::Placement> byIndex;
    for (const CoverFlowLayout::Placement& p : shown)
        byIndex.insert(p.index, p);
    // y-up: earlier items stand above, later below, each smaller the farther it is.
    EXPECT_GT(byIndex[1].frame.center().y(), centre.frame.center().y());
    EXPECT_LT(byIndex[3].frame.center().y(), centre.frame.center().y());
    // Items the same distance from the centre get the same scale.
    EXPECT_DOUBLE_EQ(byIndex[1].scale, byIndex[3].scale);
    EXPECT_LT(byIndex[4].scale, byIndex[3].scale);
    EXPECT_LT(byIndex[4].frame.center().y(), byIndex[3].frame.center().y());
    for (const CoverFlowLayout::Placement& p : shown)
        EXPECT_DOUBLE_EQ(p.frame.center().x(), 109);
}

TEST(CoverFlowLayoutTest, VisibleRangeStopsAtTheEndsAndTheCentreIsRaisedLast)
{
    struct Case {
        double offset;
        int count;
        int first, last;
    };
    // At offset 4.5, plus or minus three gives 1.5..7.5, so items 2..7 are shown. With count 0,
    // first 1 and last 0 make the expected size zero.
    const Case cases[] = {{0, 10, 0, 3}, {9, 10, 6, 9}, {4.5, 10, 2, 7}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    const CoverFlowLayout layout(kViewport, kItem);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " count " << c.count);
        const QList<CoverFlowLayout::Placement> shown = layout.placements(c.offset, c.count);
        ASSERT_EQ(shown.size(), std::max(0, c.last - c.first + 1));
        // Distance from the offset never grows along the list, so the centred item comes last and
        // is drawn on top.
        for (qsizetype i = 1; i < shown.size(); ++i)
            EXPECT_GE(std::abs(shown[i - 1].index - c.offset), std::abs(shown[i].index - c.offset));
    }
}

TEST(CoverFlowLayoutTest, HitTestPrefersTheItemOnTop)
{
    const CoverFlowLayout layout(kViewport, kItem);
    EXPECT_EQ(layout.itemAt(QPointF(109, 300), 2.0, 10), 2);
    // Where the centred item overlaps its neighbour, the centred one answers.
    EXPECT_EQ(layout.itemAt(QPointF(109, 375), 2.0, 10), 2);
    EXPECT_EQ(layout.itemAt(QPointF(109, 420), 2.0, 10), 1);
    EXPECT_EQ(layout.itemAt(QPointF(5, 300), 2.0, 10), std::nullopt);
    EXPECT_EQ(layout.itemAt(QPointF(109, 300), 0.0, 0), std::nullopt);
}

TEST(CoverFlowReuseTest, KeepsViewsThatStayAndRecyclesThoseThatLeave)
{
    struct Case {
        QList<int> shown, wanted, recycle, load;
    };
    // recycle holds the shown items that are not wanted and load the wanted items not shown; the
    // same set in another order needs neither.
    const Case cases[] = {
        {{}, {0, 1, 2}, {}, {0, 1, 2}},
        {{0, 1, 2, 3}, {1, 2, 3, 4}, {0}, {4}},
        {{4, 5}, {0, 1}, {4, 5}, {0, 1}},
        {{1, 2}, {2, 1}, {}, {}},
        {{1, 2}, {}, {1, 2}, {}},
    };
    for (const Case& c : cases) {
        const CoverFlowReuse::Plan plan = CoverFlowReuse::plan(c.shown, c.wanted);
        EXPECT_EQ(plan.recycle, c.recycle);
        EXPECT_EQ(plan.load, c.load);
    }
}

TEST(CoverFlowDecelerationTest, FlingRestsOnAWholeItemInsideTheList)
{
    struct Case {
        double start, velocity;
        int count, target;
    };
    // With no velocity the start rounds to the nearest item (2.4 to 2, 2.6 to 3). Large velocities
    // stop at 0 or 9, and −0.3 comes back to 0.
    const Case cases[] = {
        {2.0, 0.0, 10, 2},   {2.4, 0.0, 10, 2},  {2.6, 0.0, 10, 3},
        {2.0, 8.0, 10, 4},   // travels 8 * 8 / 40 = 1.6 items
        {2.0, -8.0, 10, 0},  {8.0, 30.0, 10, 9}, {1.0, -30.0, 10, 0},
        {-0.3, 0.0, 10, 0},  {0.0, 5.0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << " velocity " << c.velocity);
        const CoverFlowDeceleration glide = CoverFlowDeceleration::fling(c.start, c.velocity, c.count);
        EXPECT_EQ(glide.target(), c.target);
        // A glide with zero duration is already at its target, so either its start or its target
        // is accepted at time zero.
        EXPECT_DOUBLE_EQ(glide.offsetAt(0), glide.duration() > 0 ? c.start : c.target);
        EXPECT_DOUBLE_EQ(glide.offsetAt(glide.duration()), c.target);
        EXPECT_TRUE(glide.finishedAt(glide.duration()));
        EXPECT_LE(glide.duration(), CoverFlowDeceleration::kLongest);
    }
}

TEST(CoverFlowDecelerationTest, GlideMovesSteadilyTowardItsTargetAndSlowsDown)
{
    // Sampled every 10 ms for 0.5 s, each step is non-negative and no larger than the one before,
    // with 1e-12 slack for rounding, and the last sample is 5.
    const CoverFlowDeceleration glide(0.2, 5, 0.5);
    double previous = glide.offsetAt(0);
    double previousStep = 1e9;
    for (int i = 1; i <= 50; ++i) {
        const double now = glide.offsetAt(0.01 * i);
        const double step = now - previous;
        EXPECT_GE(step, 0.0);
        EXPECT_LE(step, previousStep + 1e-12);
        previous = now;
        previousStep = step;
    }
    EXPECT_DOUBLE_EQ(previous, 5.0);
    // A fast release leaves at about its own speed: the first 10 ms cover about velocity x 0.01 items.
    const CoverFlowDeceleration fling = CoverFlowDeceleration::fling(0.0, 8.0, 20);
    EXPECT_NEAR(fling.offsetAt(0.01) / 0.01, 8.0, 0.5);
}
