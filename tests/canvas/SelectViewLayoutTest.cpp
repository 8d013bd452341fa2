#include "canvas/SelectViewLayout.h"

#include <gtest/gtest.h>

#include <optional>

using namespace SelectViewLayout;

TEST(SelectViewLayoutTest, IndexArithmeticWrapsSignedStepsRoundTheList)
{
    struct Case {
        qint64 index;
        qint64 step;
        quint64 count;
        std::optional<quint64> expected;
    };
    const Case cases[] = {
        {0, -1, 5, 4},   // one step left of the first is the last
        {4, 1, 5, 0},    // and one right of the last the first
        {2, 0, 5, 2},
        {0, -11, 5, 4},  // several turns round, either way
        {3, 12, 5, 0},
        {0, 1, 1, 0},
        {0, 1, 0, std::nullopt},  // nothing to choose from
        {0, -1, 0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wrappedIndex(c.index, c.step, c.count), c.expected) << c.index << " + " << c.step << " of " << c.count;
}

TEST(SelectViewLayoutTest, DragStepsAreWholeStepsAlongTheListsAxis)
{
    struct Case {
        QPointF offset;
        QSizeF chooser;
        int orientation;
        qint64 steps;
        QPointF used;
    };
    // A chooser 100 wide steps once per 2 points; 50 high, once per point.
    const Case cases[] = {
        {{2, 0}, {100, 50}, OrientationBelow, 1, {2, 0}},
        {{3, 40}, {100, 50}, OrientationAbove, 1, {2, 0}},  // the rest and the other axis wait
        {{-5, 0}, {100, 50}, OrientationBelow, -2, {-4, 0}},
        {{1.9, 0}, {100, 50}, OrientationBelow, 0, {0, 0}},
        {{30, -3.5}, {100, 50}, OrientationLeft, -3, {0, -3}},
        {{0, 2}, {100, 50}, OrientationRight, 2, {0, 2}},
        {{50, 50}, {100, 50}, 7, 0, {0, 0}},        // no axis
        {{50, 0}, {0, 50}, OrientationBelow, 0, {0, 0}},  // no width to step by
        {{0, 50}, {100, 0}, OrientationLeft, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        const Step step = moveOffset(c.offset, c.chooser, 0.02f, c.orientation);
        EXPECT_EQ(step.steps, c.steps) << c.offset.x() << "," << c.offset.y() << " orientation " << c.orientation;
        EXPECT_EQ(step.used, c.used) << c.offset.x() << "," << c.offset.y() << " orientation " << c.orientation;
    }
}

TEST(SelectViewLayoutTest, PreviewPopsUpBesideTheChooserByOrientation)
{
    const QRectF chooser(100, 200, 60, 40);
    const QSizeF preview(200, 400);
    struct Case {
        int orientation;
        QPointF origin;
    };
    const Case cases[] = {
        {OrientationBelow, {30, -200}},  // centred under it
        {OrientationAbove, {30, 240}},   // centred over it
        {OrientationLeft, {-100, 20}},   // left of it, centred on it
        {OrientationRight, {160, 20}},   // right of it, centred on it
        {9, {30, 240}},                  // anything else: over it
    };
    for (const Case& c : cases)
        EXPECT_EQ(previewFrame(chooser, preview, c.orientation), QRectF(c.origin, preview)) << c.orientation;
}

TEST(SelectViewLayoutTest, HorizontalListRunsBothWaysFromTheCentredSelection)
{
    // Six 100 x 50 items in a 200 x 400 preview, item 2 selected.
    const QList<QSizeF> sizes(6, QSizeF(100, 50));
    const QList<Item> items = listLayout(sizes, 2, OrientationBelow, QSizeF(200, 400), 1.0);
    ASSERT_EQ(items.size(), 6);
    EXPECT_EQ(items[2].frame, QRectF(50, 350, 100, 50));
    EXPECT_EQ(items[2].alpha, 1.0);
    // Leftwards 1, 0 and then 5, the item opposite the selection; rightwards 3, 4; 10 apart, shrinking.
    EXPECT_EQ(items[1].frame, QRectF(-50, 355, 90, 45));
    EXPECT_EQ(items[0].frame, QRectF(-142, 359, 82, 41));
    EXPECT_EQ(items[5].frame, QRectF(-228, 362, 76, 38));
    EXPECT_EQ(items[3].frame, QRectF(160, 355, 90, 45));
    EXPECT_EQ(items[4].frame, QRectF(260, 359, 82, 41));
    for (int i : {0, 1, 3, 4, 5})
        EXPECT_EQ(items[i].alpha, 0.5) << i;
}

TEST(SelectViewLayoutTest, VerticalListLeansOnTheRightEdgeAndFollowsTheZoom)
{
    const QList<QSizeF> sizes(3, QSizeF(50, 20));
    const QList<Item> items = listLayout(sizes, 0, OrientationLeft, QSizeF(200, 400), 2.0);
    ASSERT_EQ(items.size(), 3);
    // At zoom 2 the selection is 100 x 40, centred on the middle; item 2 below it, item 1 above.
    EXPECT_EQ(items[0].frame, QRectF(100, 180, 100, 40));
    EXPECT_EQ(items[2].frame, QRectF(110, 134, 90, 36));
    EXPECT_EQ(items[1].frame, QRectF(110, 230, 90, 36));
    EXPECT_TRUE(listLayout({}, 0, OrientationLeft, QSizeF(200, 400), 1.0).isEmpty());
}
