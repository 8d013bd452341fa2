/*
 * Tests for BrushEngine. They check that choosing a tool sets its draw mode, rotation, spacing,
 * anti and opacity divisor, and that masks are built lazily from the last tool and colour chosen.
 * They also check how drawLine spaces dabs, sizes them, sets their opacity, picks mask copies and
 * reports the rectangle it touched, and how the fountain pen turns added points into dabs. Each
 * test makes its own engine from a mask loader and an integer, so no state crosses tests. Within a
 * test, tool and colour changes build on each other, and drawLine appends to the caller's vector
 * rather than replacing it.
 */
#include "canvas/BrushEngine.h"
#include "canvas/BrushType.h"
#include "support/TestBrushMasks.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <set>

namespace {

using Sample = PointsArrayOfQuardCurveLine::Sample;

// Builds samples on the row y = 50, one per x, all with the same width, so only the x gaps matter
// to spacing.
std::vector<Sample> line(std::initializer_list<float> xs, float size = 10)
{
    std::vector<Sample> samples;
    for (const float x : xs)
        samples.push_back({x, 50, size});
    return samples;
}

// Reads the centre of the 192-pixel copy 0. Going through masks() is what makes the engine build
// its masks, as the lazy-load test shows.
QRgb centreOfCopy(const BrushEngine& engine)
{
    return engine.masks().brushImageCopy(0).pixel(96, 96);
}

// One row of expected state per tool. alphaDegree is the divisor applied to opacity; the opacity
// test shows 0.9 / 5 for Brush4.
struct ToolCase {
    BrushType type;
    DrawType drawType;
    bool rotate;
    bool spacing;
    bool anti;
    float alphaDegree;
};

TEST(BrushEngine, EachToolSetsItsFlags)
{
    // Fill is left out because it keeps the flags of the tool before it, which the next test
    // checks.
    const ToolCase cases[] = {
        {BrushTypeEraser, DrawTypeErase, false, false, false, 3},
        {BrushTypePen, DrawTypePaint, true, true, false, 2},
        {BrushTypeBrush1, DrawTypePaint, true, true, false, 2},
        {BrushTypeBrush2, DrawTypePaint, true, true, false, 3},
        {BrushTypeBrush3, DrawTypePaint, true, false, true, 3},
        {BrushTypeBrush4, DrawTypePaint, false, false, false, 5},
        {BrushTypeBrush5, DrawTypePaint, true, true, false, 2},
    };
    // One engine is reused for every row, so each row also proves that the previous tool's flags
    // are overwritten.
    BrushEngine engine(TestBrushMasks::softLoader, 1);
    for (const ToolCase& c : cases) {
        SCOPED_TRACE(c.type);
        engine.setBrushType(c.type);
        EXPECT_EQ(engine.drawType(), c.drawType);
        EXPECT_EQ(engine.enableRotate(), c.rotate);
        EXPECT_EQ(engine.enableDis(), c.spacing);
        EXPECT_EQ(engine.anti(), c.anti);
        EXPECT_FLOAT_EQ(engine.alphaDegree(), c.alphaDegree);
    }
}

TEST(BrushEngine, FillKeepsThePreviousToolsFlagsAndMasksUntilAPaintingToolIsChosen)
{
    BrushEngine engine(TestBrushMasks::softLoader, 1);
    engine.setBrushColor(QColor(255, 0, 0));
    engine.setBrushType(BrushTypeBrush3);
    // Fill changes only the draw type: anti and the divisor 3 still come from Brush3.
    engine.setBrushType(BrushTypeFill);
    EXPECT_EQ(engine.drawType(), DrawTypeFill);
    EXPECT_TRUE(engine.anti());
    EXPECT_FLOAT_EQ(engine.alphaDegree(), 3);
    engine.setBrushColor(QColor(0, 0, 255));
    EXPECT_EQ(qRed(centreOfCopy(engine)), 255) << "the fill tool does not rebuild the masks";
    EXPECT_TRUE(engine.ringImage().isNull());

    // Choosing a painting tool rebuilds the masks with the blue chosen while Fill was active.
    engine.setBrushType(BrushTypePen);
    EXPECT_EQ(qRed(centreOfCopy(engine)), 0);
    EXPECT_EQ(qBlue(centreOfCopy(engine)), 255);
    EXPECT_FALSE(engine.anti());
}

// Choosing tools and colours reads no mask: the masks are made as they are first used, from the tool and
// colour chosen last, and only once.
TEST(BrushEngine, MasksAreReadOnceWhenFirstUsed)
{
    QStringList read;
    BrushEngine engine(
        [&read](const QString& name) {
            read.append(name);
            return TestBrushMasks::softLoader(name);
        },
        1);
    engine.setBrushType(BrushTypeBrush2);
    engine.setBrushColor(QColor(0, 255, 0));
    engine.setBrushType(BrushTypeBrush3);
    EXPECT_TRUE(read.isEmpty());
    EXPECT_EQ(qGreen(centreOfCopy(engine)), 255);
    EXPECT_FALSE(engine.ringImage().isNull());
    // Brush2 was chosen earlier but never used, so only the mask of the last tool, Brush3, is
    // read.
    EXPECT_EQ(read, QStringList{QStringLiteral("brushImage4.png")});
}

TEST(BrushEngine, MissingMaskDrawsNothing)
{
    // A loader that returns a null image leaves the masks empty. Dab fields are centre, size,
    // alpha, copy and mode.
    BrushEngine engine([](const QString&) { return QImage(); }, 1);
    EXPECT_TRUE(engine.masks().isEmpty());
    QImage layer(64, 64, QImage::Format_ARGB32_Premultiplied);
    layer.fill(0);
    const Dab dab{{32, 32}, 20, 1, 0, DrawTypePaint};
    engine.masks().drawDabs(layer, std::span(&dab, 1));
    EXPECT_EQ(layer.pixel(32, 32), 0u);
}

TEST(BrushEngine, SpacingPlacesADabEveryEighthOfTheSizeInWholePixels)
{
    BrushEngine engine(TestBrushMasks::softLoader, 1);
    // Size 16 gives a spacing of 16 / 8 = 2 whole pixels, the threshold the truncated distances
    // are compared with.
    engine.setBrushSize(16);
    std::vector<Dab> dabs;
    // Truncated distances from the last placed dab: 1.5 -> 1 (no), 2.9 -> 2 (yes), 4.0 - 2.9 -> 1 (no),
    // 5.0 - 2.9 -> 2 (yes).
    engine.drawLine(line({0, 1.5f, 2.9f, 4.0f, 5.0f}), 1.0f, false, false, dabs);
    ASSERT_EQ(dabs.size(), 3u);
    EXPECT_FLOAT_EQ(static_cast<float>(dabs[0].centre.x()), 0);
    EXPECT_FLOAT_EQ(static_cast<float>(dabs[1].centre.x()), 2.9f);
    EXPECT_FLOAT_EQ(static_cast<float>(dabs[2].centre.x()), 5.0f);

    // Each piece starts afresh: its first point is placed however close to the last piece's end.
    dabs.clear();
    engine.drawLine(line({5.5f, 6.0f}), 1.0f, false, false, dabs);
    ASSERT_EQ(dabs.size(), 1u);
    EXPECT_FLOAT_EQ(static_cast<float>(dabs[0].centre.x()), 5.5f);

    // Tools without spacing place a dab on every sample.
    engine.setBrushType(BrushTypeBrush3);
    dabs.clear();
    engine.drawLine(line({0, 1.5f, 2.9f, 4.0f, 5.0f}), 1.0f, false, false, dabs);
    EXPECT_EQ(dabs.size(), 5u);
}

struct SizeCase {
    BrushType type;
    bool sizeSwitch;
    float pressure;
    float expected;  // 0: the sample's own width
};

TEST(BrushEngine, DabSizesFollowTheSwitchThePressureAndTheWidths)
{
    // With the switch off, every dab takes the brush size 40 whatever the pressure. With it on,
    // Pen at pressure 1 keeps the sample widths 7 and 9 while Eraser keeps 40. Pressure 0.5 gives
    // 40 x 0.5 = 20 for both. A pressure just above 1 gives the same result as 1.
    const SizeCase cases[] = {
        {BrushTypePen, false, 0.3f, 40},  {BrushTypePen, false, 1.0f, 40},  {BrushTypePen, true, 1.0f, 0},
        {BrushTypeEraser, true, 1.0f, 40}, {BrushTypePen, true, 0.5f, 20}, {BrushTypeEraser, true, 0.5f, 20},
        {BrushTypePen, true, 1.0005f, 0},
    };
    BrushEngine engine(TestBrushMasks::softLoader, 1);
    engine.setBrushSize(40);
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " switch " << c.sizeSwitch << " pressure "
                                        << c.pressure);
        engine.setBrushType(c.type);
        std::vector<Dab> dabs;
        // The samples are 30 apart, more than the 40 / 8 = 5 spacing, so both get a dab.
        engine.drawLine({{0, 0, 7}, {30, 0, 9}}, c.pressure, c.sizeSwitch, false, dabs);
        ASSERT_EQ(dabs.size(), 2u);
        EXPECT_FLOAT_EQ(dabs[0].size, c.expected == 0 ? 7 : c.expected);
        EXPECT_FLOAT_EQ(dabs[1].size, c.expected == 0 ? 9 : c.expected);
    }
}

TEST(BrushEngine, OpacityIsDividedPerToolAndScaledByPressureWhenSwitchedOn)
{
    BrushEngine engine(TestBrushMasks::softLoader, 1);
    engine.setBrushAlpha(0.9f);
    engine.setBrushType(BrushTypeBrush4);
    std::vector<Dab> dabs;
    engine.drawLine(line({0}), 0.5f, false, false, dabs);
    engine.drawLine(line({0}), 0.5f, false, true, dabs);
    // Two dabs after two calls shows that drawLine appends to the vector.
    ASSERT_EQ(dabs.size(), 2u);
    EXPECT_FLOAT_EQ(dabs[0].alpha, 0.9f / 5);
    EXPECT_FLOAT_EQ(dabs[1].alpha, 0.9f / 5 * 0.5f);
}

TEST(BrushEngine, EraserAndBrush4UseTheUnrotatedCopyTheOthersAllSevenTurnedOnes)
{
    // Seven turned copies. Eraser and Brush4 have rotation off in the flag table, matching their
    // use of copy 0 here.
    BrushEngine engine(TestBrushMasks::softLoader, 7);
    for (const BrushType type : {BrushTypeEraser, BrushTypePen, BrushTypeBrush1, BrushTypeBrush2, BrushTypeBrush3,
                           BrushTypeBrush4}) {
        SCOPED_TRACE(type);
        engine.setBrushType(type);
        std::vector<Dab> dabs;
        std::vector<Sample> samples;
        // 400 samples 10 apart give enough dabs that every turned copy is expected to appear.
        for (int i = 0; i < 400; ++i)
            samples.push_back({static_cast<float>(i * 10), 0, 10});
        engine.drawLine(samples, 1.0f, false, false, dabs);
        std::set<int> copies;
        for (const Dab& dab : dabs) {
            copies.insert(dab.copy);
            EXPECT_EQ(dab.mode, type == BrushTypeEraser ? DrawTypeErase : DrawTypePaint);
        }
        if (type == BrushTypeEraser || type == BrushTypeBrush4)
            EXPECT_EQ(copies, (std::set<int>{0}));
        else
            EXPECT_EQ(copies, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
    }
}

TEST(BrushEngine, TouchedRectangleCoversEveryPointWithAMarginForTheLargestDab)
{
    BrushEngine engine(TestBrushMasks::softLoader, 1);
    engine.setBrushType(BrushTypeBrush3);
    std::vector<Dab> dabs;
    // Negative coordinates count as 0; the least margin is half the 192-pixel mask.
    EXPECT_EQ(engine.drawLine({{10, 20, 50}, {-5, 5, 50}, {30, 40, 50}}, 1.0f, true, false, dabs),
              QRectF(0 - 96, 5 - 96, 30 + 192, 35 + 192));
    // A dab larger than the mask widens the margin to half of it plus one.
    EXPECT_EQ(engine.drawLine({{100, 100, 400}}, 1.0f, true, false, dabs), QRectF(100 - 201, 100 - 201, 402, 402));
    // An empty sample list touches nothing.
    EXPECT_TRUE(engine.drawLine({}, 1.0f, true, false, dabs).isEmpty());
}

TEST(BrushEngine, FountainPenPlacesNoDabWithinThreePixelsAndOneUpToFour)
{
    struct Case {
        QPointF next;
        size_t dabs;
    };
    // The stroke starts at (0, 0). Points 3 and 2.9 away give no dab, 3.2 and 4 give one, and 5
    // gives two.
    const Case cases[] = {{{3, 0}, 0}, {{0, 2.9}, 0}, {{3.2, 0}, 1}, {{4, 0}, 1}, {{5, 0}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.next.x() << ", " << c.next.y());
        // A fresh engine per case, because the fountain pen keeps state between draws, as the next
        // test shows.
        BrushEngine engine(TestBrushMasks::softLoader, 1);
        engine.setBrushType(BrushTypeBrush5);
        engine.setBrushSize(30);
        // The order is begin at a start point, add points, then draw. drawFountainPen returns the
        // touched rectangle.
        engine.beginFountainPen({0, 0});
        engine.addPoint(c.next);
        std::vector<Dab> dabs;
        const QRectF touched = engine.drawFountainPen(dabs);
        EXPECT_EQ(dabs.size(), c.dabs);
        EXPECT_EQ(touched.isEmpty(), c.dabs == 0);
    }
}

TEST(BrushEngine, FountainPenDabsFollowTheCurveWithALimitedSizeJump)
{
    BrushEngine engine(TestBrushMasks::softLoader, 1);
    engine.setBrushType(BrushTypeBrush5);
    engine.setBrushSize(30);
    engine.setBrushAlpha(0.8f);
    engine.beginFountainPen({0, 0});
    engine.addPoint({4, 0});
    std::vector<Dab> dabs;
    engine.drawFountainPen(dabs);
    // n = 4: target 30 from the start size 10 jumps by 20 >= 2.1, so it is cut to 10 + 7.5 / 1.5 = 15;
    // the one dab at t = 1/4 has (15 - 10 + 10) / 1.5 = 10, the full opacity and a turned copy.
    ASSERT_EQ(dabs.size(), 1u);
    EXPECT_NEAR(dabs[0].centre.x(), 0.25, 1e-6);
    EXPECT_FLOAT_EQ(dabs[0].size, 10);
    EXPECT_FLOAT_EQ(dabs[0].alpha, 0.8f);
    // Brush5 rotates, so its dab uses a turned copy rather than copy 0.
    EXPECT_GE(dabs[0].copy, 1);

    // A small brush: size 4 starts at 4/3; distance 25 gives n = 30 and a target of 80 / 30, which is
    // more than a quarter of the size above the start but less than 2.1, so it becomes 4/3 + 1 / 1.2.
    BrushEngine small(TestBrushMasks::softLoader, 1);
    small.setBrushType(BrushTypeBrush5);
    small.setBrushSize(4);
    small.beginFountainPen({0, 0});
    small.addPoint({25, 0});
    dabs.clear();
    small.drawFountainPen(dabs);
    ASSERT_EQ(dabs.size(), 14u);
    EXPECT_NEAR(dabs.back().size, (4.0f / 3 + 1 / 1.2f) / 1.5f, 1e-5);
    // The next curve starts where the last dab lies.
    small.addPoint({50, 0});
    std::vector<Dab> next;
    // Drawing again after another point continues from the state the previous draw left.
    small.drawFountainPen(next);
    ASSERT_FALSE(next.empty());
    EXPECT_GT(next.front().centre.x(), dabs.back().centre.x());
}

}  // namespace
