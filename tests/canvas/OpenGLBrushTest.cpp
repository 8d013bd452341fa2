// The OpenGL canvas's own brush rules: its texture and opacity divisor per tool, which tools turn, space
// and resize their dabs, the third-of-a-size spacing, whole random angles, and the sizes pressure gives.

#include "canvas/OpenGLBrush.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using Sample = PointsArrayOfQuardCurveLine::Sample;

// Samples one pixel apart along x, each `size` wide.
std::vector<Sample> line(int count, float size)
{
    // Every sample lies at y 200, starting at x 100.
    std::vector<Sample> samples;
    for (int i = 0; i < count; ++i)
        samples.push_back({100.0f + static_cast<float>(i), 200.0f, size});
    return samples;
}

TEST(OpenGLBrushTest, EachToolHasItsTextureDivisorAndFlags)
{
    const struct {
        BrushType type;
        const char* image;
        float divisor;
        bool erases, resizes, rotates, spaces;
    } rows[] = {
        {BrushTypeEraser, "brushImage4.png", 8, true, false, false, false},
        {BrushTypePen, "brushImage1.png", 2, false, false, true, true},
        {BrushTypeBrush1, "brushImage2.png", 2, false, true, true, true},
        {BrushTypeBrush2, "brushImage3.png", 3, false, true, true, true},
        {BrushTypeBrush3, "brushImage4.png", 8, false, true, true, false},
        {BrushTypeBrush4, "brushImage5.png", 5, false, true, false, false},
        {BrushTypeBrush5, "brushImage1.png", 2, false, true, true, true},
        {BrushTypeFill, "brushImage1.png", 2, false, true, true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.type);
        // textureFor gives both the texture's image name and the divisor the brush alpha is
        // divided by.
        EXPECT_STREQ(OpenGLBrush::textureFor(row.type).imageName, row.image);
        EXPECT_FLOAT_EQ(OpenGLBrush::textureFor(row.type).alphaDivisor, row.divisor);
        EXPECT_EQ(OpenGLBrush::erases(row.type), row.erases);
        EXPECT_EQ(OpenGLBrush::resizes(row.type), row.resizes);
        EXPECT_EQ(OpenGLBrush::rotates(row.type), row.rotates);
        EXPECT_EQ(OpenGLBrush::spaces(row.type), row.spaces);
    }
}

TEST(OpenGLBrushTest, SpacedDabsStandAThirdOfTheirSizeApart)
{
    // The distance is truncated to whole pixels before it is compared.
    EXPECT_TRUE(OpenGLBrush::shouldDrawPoint({10, 0}, 30, {0, 0}));
    // 9.9 truncates to 9, short of 30 / 3 = 10, so the point is skipped.
    EXPECT_FALSE(OpenGLBrush::shouldDrawPoint({9.9, 0}, 30, {0, 0}));
    // The true distance is about 5.74 and truncates to 5.
    EXPECT_EQ(OpenGLBrush::distanceOfPoint({0, 0}, {3, 4.9}), 5);

    const struct {
        BrushType type;
        size_t dabs;  // of 31 samples one pixel apart, 30 wide (pen: 24 wide)
    } rows[] = {{BrushTypePen, 4}, {BrushTypeBrush1, 4}, {BrushTypeBrush3, 31}, {BrushTypeEraser, 31}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.type);
        OpenGLBrush brush(1);
        brush.setBrushType(row.type);
        brush.setBrushSize(24);
        std::vector<TexturedDab> dabs;
        // A pen does not resize, so it spaces by its brush size, 24 / 3 = 8, and draws at x 100,
        // 108, 116 and 124. Brush1 resizes and spaces by the sample size, 30 / 3 = 10, drawing at
        // 100, 110, 120 and 130. Brush3 and the eraser do not space, so every one of the 31
        // samples gets a dab.
        brush.drawLine(line(31, 30), 1.0f, false, false, dabs);
        EXPECT_EQ(dabs.size(), row.dabs);
        EXPECT_EQ(dabs.front().centre, QPointF(100, 200)) << "a piece's first point is always drawn";
        // Only the four-dab rows are spaced, so only they have a gap to check.
        if (row.dabs == 4) {
            EXPECT_EQ(dabs[1].centre.x() - dabs[0].centre.x(), row.type == BrushTypePen ? 8 : 10);
        }
    }
}

TEST(OpenGLBrushTest, TurningToolsTakeAWholeRandomAngleForEveryDab)
{
    OpenGLBrush brush(42);
    brush.setBrushType(BrushTypeBrush3);
    std::vector<TexturedDab> dabs;
    // BrushTypeBrush3 does not space, so all 200 samples give dabs with their own angles.
    brush.drawLine(line(200, 20), 1.0f, false, false, dabs);
    std::set<float> angles;
    for (const TexturedDab& dab : dabs) {
        EXPECT_GE(dab.angle, 0);
        EXPECT_LE(dab.angle, 359);
        // Truncating and converting back leaves the value unchanged only when the angle is a whole
        // number of degrees.
        EXPECT_EQ(dab.angle, static_cast<float>(static_cast<int>(dab.angle)));
        angles.insert(dab.angle);
    }
    // Far more than 100 distinct angles among 200 dabs shows that the angle varies from dab to dab
    // rather than repeating a few values.
    EXPECT_GT(angles.size(), 100u) << "at random";

    // Tools that do not rotate leave every dab at angle 0.
    for (const BrushType still : {BrushTypeEraser, BrushTypeBrush4}) {
        brush.setBrushType(still);
        dabs.clear();
        brush.drawLine(line(10, 20), 1.0f, false, false, dabs);
        for (const TexturedDab& dab : dabs)
            EXPECT_EQ(dab.angle, 0) << still;
    }
}

TEST(OpenGLBrushTest, SizesAndOpacityFollowPressureWhereItIsSwitchedOn)
{
    const struct {
        BrushType type;
        float pressure;
        bool sizePressure, opacityPressure;
        // half is the dab's halfSize, and alpha is 0.8 divided by the tool's divisor, times the
        // pressure where opacity pressure is on.
        float half, alpha;
    } rows[] = {
        {BrushTypePen, 1.0f, true, false, 12, 0.4f},        // full pressure: the brush size
        {BrushTypePen, 0.5f, true, false, 6, 0.4f},         // half pressure: half
        {BrushTypePen, 0.5f, false, false, 12, 0.4f},       // size pressure off
        {BrushTypePen, 0.5f, false, true, 12, 0.2f},        // opacity pressure
        {BrushTypeBrush4, 1.0f, false, false, 15, 0.16f},   // a resizing tool takes the smoother's widths
        {BrushTypeBrush4, 0.5f, true, false, 6, 0.16f},     // unless pressure sizes it
        {BrushTypeEraser, 1.0f, false, false, 12, 0.1f},    // the eraser keeps the brush size
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.type << " at " << row.pressure);
        OpenGLBrush brush(3);
        brush.setBrushType(row.type);
        brush.setBrushSize(24);
        brush.setBrushAlpha(0.8f);
        std::vector<TexturedDab> dabs;
        // Pen: 24 / 2 = 12, or 6 at half pressure, and 0.8 / 2 = 0.4, or 0.2 with opacity
        // pressure. Brush4: the sample width 30 gives 15, size pressure gives 24 × 0.5 / 2 = 6,
        // and 0.8 / 5 = 0.16. Eraser: 0.8 / 8 = 0.1.
        brush.drawLine(line(3, 30), row.pressure, row.sizePressure, row.opacityPressure, dabs);
        ASSERT_FALSE(dabs.empty());
        EXPECT_FLOAT_EQ(dabs.front().halfSize, row.half);
        EXPECT_FLOAT_EQ(dabs.front().alpha, row.alpha);
    }
}

TEST(OpenGLBrushTest, TheTextureIsTheMaskInWhiteAndTheColourKeepsNoOpacity)
{
    QImage picture(4, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(200, 10, 10, 255));
    picture.setPixel(1, 0, qRgba(0, 0, 0, 128));
    picture.setPixel(2, 0, qRgba(0, 0, 0, 0));
    picture.setPixel(3, 0, qRgba(9, 9, 9, 64));
    // Each pixel keeps its alpha, and any pixel with some opacity turns white whatever its colour
    // was.
    const QImage white = OpenGLBrush::whiteMask(picture);
    for (int x = 0; x < 4; ++x) {
        const QColor pixel = white.pixelColor(x, 0);
        EXPECT_EQ(pixel.alpha(), qAlpha(picture.pixel(x, 0))) << x;
        if (pixel.alpha() > 0) {
            EXPECT_EQ(pixel.rgb(), qRgb(255, 255, 255)) << x;
        }
    }
    // A null image gives a null mask.
    EXPECT_TRUE(OpenGLBrush::whiteMask(QImage()).isNull());

    OpenGLBrush brush;
    // The colour's own alpha of 40 is dropped; opacity comes only from setBrushAlpha.
    brush.setBrushColor(QColor(10, 20, 30, 40));
    brush.setBrushAlpha(0.5f);
    EXPECT_EQ(brush.brushColor().rgb(), qRgb(10, 20, 30));
    // The tolerance allows for QColor storing alpha as an integer.
    EXPECT_NEAR(brush.brushColor().alphaF(), 0.5, 1e-3);
}

}  // namespace
