/*
 * Checks the stroke sampler that turns pointer points into samples carrying a width, laid along
 * quadratic curves. Beginning a line with a maximum brush size sets five distance thresholds, six
 * target widths and a size base. Each point sent then reports whether a run of samples is ready:
 * normally from the third point on, or at once when the stroke ends or interpolation is asked for.
 * The tests follow widths from a slow or fast start as they drift towards the targets, the bounds
 * that hold them, and the spacing between consecutive samples.
 */
#include "canvas/PointsArrayOfQuardCurveLine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Sample = PointsArrayOfQuardCurveLine::Sample;

// Each case gives, for one brush size and anti flag, the distances D1 to D5, the targets T1 to T6
// and the size base that the line is expected to derive.
struct ConstantsCase {
    float size;
    bool anti;
    std::array<float, 5> distances;
    std::array<float, 6> targets;
    float sizeBase;
};

TEST(PointsArrayOfQuardCurveLine, ConstantsFollowTheBrushSize)
{
    // With anti set, the six targets come in reverse order while the distances and the size base
    // stay the same; at size 1.5 the targets are flat except T6.
    const ConstantsCase cases[] = {
        {64, false, {41.11f, 82.22f, 123.33f, 176.77f, 246.65f}, {64, 57.6f, 51.2f, 44.8f, 32, 12.8f}, 150},
        {64, true, {41.11f, 82.22f, 123.33f, 176.77f, 246.65f}, {12.8f, 32, 44.8f, 51.2f, 57.6f, 64}, 150},
        // Fast segments drive a size-128 line down to the floor of 1.
        {128, false, {89.25f, 178.51f, 267.76f, 383.79f, 535.52f}, {128, 102.4f, 76.8f, 51.2f, 0, 51.2f}, 106.07f},
        // Below size 2 the widths do not vary.
        {1.5f, false, {4.41f, 8.82f, 13.23f, 18.97f, 26.46f}, {1.5f, 1.5f, 1.5f, 1.5f, 1.5f, 0}, 979.80f},
    };
    for (const ConstantsCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " anti " << c.anti);
        PointsArrayOfQuardCurveLine line;
        line.beginOneNewQuardCurveLineWithBrushMaxSize(c.size, 1.0f, c.anti);
        EXPECT_FLOAT_EQ(line.brushMaxSize(), c.size);
        // Every new line starts at width 1, whatever its maximum.
        EXPECT_FLOAT_EQ(line.brushSize(), 1);
        EXPECT_NEAR(line.sizeBase(), c.sizeBase, 0.01);
        for (size_t i = 0; i < c.distances.size(); ++i)
            EXPECT_NEAR(line.distances()[i], c.distances[i], 0.01) << "D" << i + 1;
        for (size_t i = 0; i < c.targets.size(); ++i)
            EXPECT_NEAR(line.targetSizes()[i], c.targets[i], 0.001) << "T" << i + 1;
    }
}

TEST(PointsArrayOfQuardCurveLine, ZeroSizeKeepsTheWidthInsteadOfDividingByZero)
{
    PointsArrayOfQuardCurveLine line;
    // A maximum of 0 must still give finite widths across a whole segment.
    line.beginOneNewQuardCurveLineWithBrushMaxSize(0, 1.0f, false);
    line.canGetQuardCurveLinePointsAfterSendingPoint({0, 0}, false, false);
    line.canGetQuardCurveLinePointsAfterSendingPoint({50, 0}, false, false);
    ASSERT_TRUE(line.canGetQuardCurveLinePointsAfterSendingPoint({100, 0}, false, false));
    for (const Sample& s : line.GetQuardCurveLinePointsWithSizes())
        EXPECT_TRUE(std::isfinite(s.size));
}

TEST(PointsArrayOfQuardCurveLine, AnswersFromTheThirdPointOnStartingAtTheFirstMidpoint)
{
    PointsArrayOfQuardCurveLine line;
    line.beginOneNewQuardCurveLineWithBrushMaxSize(32, 1.0f, false);
    // The first two points only collect. The third yields the segment from the midpoint of points
    // one and two, (20, 10), towards the midpoint of points two and three.
    EXPECT_FALSE(line.canGetQuardCurveLinePointsAfterSendingPoint({10, 10}, false, false));
    EXPECT_FALSE(line.canGetQuardCurveLinePointsAfterSendingPoint({30, 10}, false, false));
    ASSERT_TRUE(line.canGetQuardCurveLinePointsAfterSendingPoint({50, 30}, false, false));
    const auto& samples = line.GetQuardCurveLinePointsWithSizes();
    ASSERT_FALSE(samples.empty());
    EXPECT_FLOAT_EQ(samples.front().x, 20);
    EXPECT_FLOAT_EQ(samples.front().y, 10);
    // The segment ends just short of the midpoint of the last two points, (40, 20).
    EXPECT_NEAR(samples.back().x, 40, 1.0);
    EXPECT_NEAR(samples.back().y, 20, 1.0);
    // From then on, each new point answers with the next segment.
    EXPECT_TRUE(line.canGetQuardCurveLinePointsAfterSendingPoint({70, 30}, false, false));
}

TEST(PointsArrayOfQuardCurveLine, ShortStrokesAnswerAtTheirEnd)
{
    PointsArrayOfQuardCurveLine line;
    // A click: one sample at the point, full width.
    line.beginOneNewQuardCurveLineWithBrushMaxSize(40, 1.0f, false);
    line.canGetQuardCurveLinePointsAfterSendingPoint({100, 200}, false, false);
    // The second send carries the end flag and closes the stroke; a repeated point gives one
    // sample at the maximum width.
    ASSERT_TRUE(line.canGetQuardCurveLinePointsAfterSendingPoint({100, 200}, true, false));
    ASSERT_EQ(line.GetQuardCurveLinePointsWithSizes().size(), 1u);
    EXPECT_EQ(line.GetQuardCurveLinePointsWithSizes()[0], (Sample{100, 200, 40}));

    // Two points: from their midpoint towards the second point.
    line.beginOneNewQuardCurveLineWithBrushMaxSize(40, 1.0f, false);
    line.canGetQuardCurveLinePointsAfterSendingPoint({0, 0}, false, false);
    ASSERT_TRUE(line.canGetQuardCurveLinePointsAfterSendingPoint({20, 0}, true, false));
    const auto& samples = line.GetQuardCurveLinePointsWithSizes();
    ASSERT_GE(samples.size(), 9u);
    EXPECT_FLOAT_EQ(samples.front().x, 10);
    EXPECT_NEAR(samples.back().x, 20, 1.0);

    // Interpolation makes the second point answer at once.
    line.beginOneNewQuardCurveLineWithBrushMaxSize(40, 1.0f, false);
    line.canGetQuardCurveLinePointsAfterSendingPoint({0, 0}, false, false);
    // The third argument asks for interpolation, which answers without waiting for a third point
    // or the end.
    EXPECT_TRUE(line.canGetQuardCurveLinePointsAfterSendingPoint({20, 0}, false, true));
}

TEST(PointsArrayOfQuardCurveLine, SlowStartsAtFullWidthFastStartsThinAndGrows)
{
    PointsArrayOfQuardCurveLine slow;
    slow.beginOneNewQuardCurveLineWithBrushMaxSize(64, 1.0f, false);
    for (const QPointF p : {QPointF(0, 0), QPointF(20, 0), QPointF(40, 0)})
        slow.canGetQuardCurveLinePointsAfterSendingPoint(p, false, false);
    // Steps of 20 are slow enough that the first sample keeps the full 64.
    EXPECT_FLOAT_EQ(slow.GetQuardCurveLinePointsWithSizes().front().size, 64);

    // Steps of 200 exceed 64 / sqrt 2: the width starts at 1; the 200-long segment aims at T5 = 32.
    PointsArrayOfQuardCurveLine fast;
    fast.beginOneNewQuardCurveLineWithBrushMaxSize(64, 1.0f, false);
    for (const QPointF p : {QPointF(0, 0), QPointF(200, 0), QPointF(400, 0)})
        fast.canGetQuardCurveLinePointsAfterSendingPoint(p, false, false);
    const auto& samples = fast.GetQuardCurveLinePointsWithSizes();
    ASSERT_GE(samples.size(), 3u);
    EXPECT_FLOAT_EQ(samples[0].size, 1);
    // 150 is the size base for size 64 from the constants test. Each sample moves the width by the
    // gap to the target divided by that base: 31 / 150 ≈ 0.207. So sample 1 is about 1.207 and
    // sample 2 about 1.413.
    const float step = (32.0f - 1.0f) / 150.0f;
    EXPECT_NEAR(samples[1].size, 1 + step, 1e-5);
    EXPECT_NEAR(samples[2].size, 1 + 2 * step, 1e-5);
}

TEST(PointsArrayOfQuardCurveLine, WidthsKeepDriftingPastTheTargetUntilTheBounds)
{
    // Size 128: a fast segment aims at T5 = 0 and the width stops only at the floor of 1.
    PointsArrayOfQuardCurveLine line;
    line.beginOneNewQuardCurveLineWithBrushMaxSize(128, 1.0f, false);
    line.canGetQuardCurveLinePointsAfterSendingPoint({0, 0}, false, false);
    line.canGetQuardCurveLinePointsAfterSendingPoint({10, 0}, false, false);  // slow: full width
    // Eight steps of 500 each aim at T5 = 0. The width falls towards it but is held at 1, and no
    // sample leaves the range 1 to 128.
    for (int i = 1; i <= 8; ++i)
        line.canGetQuardCurveLinePointsAfterSendingPoint({10.0 + 500.0 * i, 0}, false, false);
    const auto& samples = line.GetQuardCurveLinePointsWithSizes();
    EXPECT_FLOAT_EQ(samples.back().size, 1);
    for (const Sample& s : samples) {
        EXPECT_GE(s.size, 1);
        EXPECT_LE(s.size, 128);
    }
}

TEST(PointsArrayOfQuardCurveLine, ConsecutiveSamplesMoveAWholePixel)
{
    PointsArrayOfQuardCurveLine line;
    line.beginOneNewQuardCurveLineWithBrushMaxSize(24, 1.0f, true);
    const QPointF points[] = {{5.3, 7.1}, {9.9, 30.4}, {45.2, 33.3}, {47.1, 80.8}, {12.5, 95.5}, {3.3, 60.6}};
    // Only answers of one segment: the closing segment's first sample may lie within a pixel of the
    // segment before it.
    for (size_t i = 0; i < std::size(points); ++i) {
        // Points that produce no segment are skipped.
        if (!line.canGetQuardCurveLinePointsAfterSendingPoint(points[i], false, false))
            continue;
        const auto& samples = line.GetQuardCurveLinePointsWithSizes();
        for (size_t k = 1; k < samples.size(); ++k) {
            // Truncating each difference requires a move of at least one whole pixel in x or y
            // between neighbours, so two samples 0.9 apart on both axes would fail.
            const float dx = std::trunc(samples[k].x - samples[k - 1].x);
            const float dy = std::trunc(samples[k].y - samples[k - 1].y);
            EXPECT_TRUE(dx != 0 || dy != 0) << "sample " << k << " of answer " << i;
        }
    }
}

}  // namespace
