#include "canvas/FillTool.h"
#include "support/ReferenceFourStackFill.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

constexpr QRgb kClear = 0;
const QColor kFill(20, 120, 250);

QImage picture(QSize size, QRgb pixel = kClear)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(pixel);
    return image;
}

void setPixel(QImage& image, int x, int row, QRgb pixel)
{
    reinterpret_cast<QRgb*>(image.scanLine(row))[x] = pixel;
}

QRgb pixelAt(const QImage& image, int x, int row)
{
    return reinterpret_cast<const QRgb*>(image.constScanLine(row))[x];
}

bool painted(const QImage& filled, int x, int row, const QColor& color = kFill)
{
    return pixelAt(filled, x, row) == FillTool::fillColorPixel(color);
}

// The picture after a fill at a pixel given by column and row from the top.
QImage fillAt(FillTool& tool, QImage image, int x, int row, const QColor& color = kFill)
{
    EXPECT_TRUE(tool.fillImageWithImage(image, color, QPointF(x + 0.5, image.height() - row - 0.5)));
    return image;
}

TEST(FillTool, ClosedOutlineFillsToTheLineAndPaintsItsInnerRim)
{
    // An opaque outline around columns 2..5, rows 2..3.
    QImage image = picture({8, 6});
    const QRgb ink = qRgba(0, 0, 0, 255);
    for (int x = 1; x <= 6; ++x) {
        setPixel(image, x, 1, ink);
        setPixel(image, x, 4, ink);
    }
    for (int row = 1; row <= 4; ++row) {
        setPixel(image, 1, row, ink);
        setPixel(image, 6, row, ink);
    }
    FillTool tool(4, QSizeF(8, 6));
    const QImage out = fillAt(tool, image, 3, 2);
    for (int row = 0; row < 6; ++row) {
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x <= 5 && row >= 2 && row <= 3;
            const bool rim = (row == 1 || row == 4) ? (x >= 2 && x <= 5) : ((x == 1 || x == 6) && row >= 2 && row <= 3);
            EXPECT_EQ(painted(out, x, row), inside || rim) << x << ", " << row;
        }
    }
    EXPECT_EQ(pixelAt(out, 3, 2), FillTool::fillColorPixel(kFill));
    EXPECT_EQ(tool.paintedRect(), QRect(1, 1, 6, 4));
}

struct ToleranceCase {
    const char* what;
    QRgb seed;
    QRgb probe;
    int extentBord;
    bool joins;
};

TEST(FillTool, ToleranceDecidesWhichPixelsJoin)
{
    const ToleranceCase cases[] = {
        {"alpha 40 joins a clear seed whatever its colour", kClear, qRgba(40, 0, 40, 40), 40, true},
        {"alpha 41 bounds a clear seed", kClear, qRgba(0, 0, 0, 41), 40, false},
        {"a channel 40 away joins", qRgba(100, 100, 100, 255), qRgba(140, 100, 60, 255), 40, true},
        {"a channel 41 away bounds", qRgba(100, 100, 100, 255), qRgba(100, 141, 100, 255), 40, false},
        {"alpha out of range bounds", qRgba(100, 100, 100, 255), qRgba(100, 100, 100, 200), 40, false},
        {"without tolerance only the seed's colour joins", qRgba(9, 9, 9, 255), qRgba(9, 9, 10, 255), 0, false},
        {"without tolerance the same colour joins", qRgba(9, 9, 9, 255), qRgba(9, 9, 9, 255), 0, true},
        {"the fill colour itself bounds", kClear, FillTool::fillColorPixel(kFill), 255, false},
    };
    for (const ToleranceCase& c : cases) {
        SCOPED_TRACE(c.what);
        // seed, probe, and a far colour that is painted only as the rim of a region the probe joined.
        QImage image = picture({3, 1});
        setPixel(image, 0, 0, c.seed);
        setPixel(image, 1, 0, c.probe);
        setPixel(image, 2, 0, qRgba(255, 255, 0, 255));
        FillTool tool(4, QSizeF(3, 1), c.extentBord);
        const QImage out = fillAt(tool, image, 0, 0);
        EXPECT_TRUE(painted(out, 1, 0));
        EXPECT_EQ(painted(out, 2, 0), c.joins);
    }
}

TEST(FillTool, NarrowChannelFillsBothWaysFromTheSeed)
{
    QImage image = picture({8, 3}, qRgba(0, 0, 0, 255));
    for (int x = 0; x < 8; ++x)
        setPixel(image, x, 1, kClear);
    FillTool tool(4, QSizeF(8, 3));
    const QImage out = fillAt(tool, image, 4, 1);
    for (int x = 0; x < 8; ++x) {
        EXPECT_TRUE(painted(out, x, 0));
        EXPECT_TRUE(painted(out, x, 1));
        EXPECT_TRUE(painted(out, x, 2));
    }
}

TEST(FillTool, SeedAlreadyInTheFillColourPaintsOnlyItselfAndItsNeighbours)
{
    const QImage image = picture({8, 6}, FillTool::fillColorPixel(kFill));
    FillTool tool(4, QSizeF(8, 6));
    EXPECT_EQ(fillAt(tool, image, 3, 3), image);
    EXPECT_EQ(tool.paintedRect(), QRect(2, 2, 3, 3));
}

TEST(FillTool, PositionsOnTheBottomAndRightEdgesFillNothing)
{
    const QImage image = picture({8, 6});
    FillTool tool(4, QSizeF(8, 6));
    for (const QPointF position : {QPointF(3, 0), QPointF(8, 3), QPointF(-0.5, 3), QPointF(3, 6.5)}) {
        SCOPED_TRACE(testing::Message() << position.x() << ", " << position.y());
        QImage filled = image;
        EXPECT_TRUE(tool.fillImageWithImage(filled, kFill, position));
        EXPECT_EQ(filled, image);
        EXPECT_TRUE(tool.paintedRect().isEmpty());
    }
    // y = 0.5 is the bottom row.
    QImage filled = image;
    tool.fillImageWithImage(filled, kFill, QPointF(3, 0.5));
    EXPECT_TRUE(painted(filled, 3, 5));
}

TEST(FillTool, ConsecutiveFillsOnDifferentPicturesAreIndependent)
{
    FillTool tool(4, QSizeF(8, 6));
    QImage walled = picture({8, 6});
    for (int row = 0; row < 6; ++row)
        setPixel(walled, 4, row, qRgba(0, 0, 0, 255));
    const QImage first = fillAt(tool, walled, 0, 0);
    EXPECT_FALSE(painted(first, 7, 0));
    const QImage second = fillAt(tool, picture({8, 6}, qRgba(0, 0, 0, 255)), 7, 0, QColor(255, 0, 0));
    EXPECT_TRUE(painted(second, 0, 0, QColor(255, 0, 0)));
}

TEST(FillTool, TransactTypesSetTheWorkingGrid)
{
    const struct {
        int type;
        QSize grid;
    } cases[] = {{0, {320, 240}}, {1, {426, 320}}, {2, {640, 480}}, {3, {853, 640}}, {4, {1280, 960}}, {9, {640, 480}}};
    for (const auto& c : cases) {
        const FillTool tool(c.type, QSizeF(1280, 960));
        EXPECT_EQ(QSize(tool.transactWidth(), tool.transactHeight()), c.grid) << c.type;
    }
    // A coarse grid finds the region on a quarter-size copy and paints the picture at full size.
    FillTool coarse(0, QSizeF(1280, 960));
    QImage walled = picture({1280, 960});
    for (int row = 0; row < 960; ++row)
        for (int x = 640; x < 648; ++x)
            setPixel(walled, x, row, qRgba(0, 0, 0, 255));
    EXPECT_TRUE(coarse.fillImageWithImage(walled, kFill, QPointF(10, 10)));
    EXPECT_TRUE(painted(walled, 0, 0));
    EXPECT_TRUE(painted(walled, 636, 959));
    EXPECT_FALSE(painted(walled, 1279, 0));
    EXPECT_EQ(coarse.paintedRect(), QRect(0, 0, 644, 960));
}

TEST(FillTool, CompositesTheColourPremultiplied)
{
    QColor halfRed(255, 0, 0);
    halfRed.setAlphaF(0.5);
    EXPECT_EQ(FillTool::fillColorPixel(halfRed), qPremultiply(qRgba(255, 0, 0, 127)));
    // Components are truncated, not rounded: 0.5 x 255 gives 127.
    EXPECT_EQ(FillTool::fillColorPixel(QColor::fromRgbF(0.5f, 0.5f, 0.5f)), qRgba(127, 127, 127, 255));

    // Half-transparent red over clear pixels, and over the opaque blue rim.
    QImage image = picture({8, 6});
    for (int x = 0; x < 8; ++x)
        setPixel(image, x, 5, qRgba(0, 0, 255, 255));
    FillTool tool(4, QSizeF(8, 6));
    const QImage filled = fillAt(tool, image, 2, 2, halfRed);
    EXPECT_EQ(pixelAt(filled, 2, 2), qRgba(127, 0, 0, 127));
    const QRgb rim = pixelAt(filled, 2, 5);
    EXPECT_EQ(qAlpha(rim), 255);
    EXPECT_EQ(qRed(rim), 127);
    EXPECT_NEAR(qBlue(rim), 128, 1);
}

// On random pictures the span fill paints exactly what the four-stack fill paints.
TEST(FillTool, PaintsTheSamePixelsAsTheFourStackFill)
{
    QRandomGenerator random(20240611);
    for (int round = 0; round < 400; ++round) {
        const QSize size(1 + random.bounded(40), 1 + random.bounded(30));
        const QColor fillColor = QColor::fromRgb(random.bounded(256), random.bounded(256), random.bounded(256));
        const QRgb fill = FillTool::fillColorPixel(fillColor);
        // A few colours (the fill colour among them now and then) in blobs, and some noise.
        QRgb palette[5];
        for (QRgb& p : palette)
            p = qPremultiply(qRgba(random.bounded(256), random.bounded(256), random.bounded(256),
                                   random.bounded(3) == 0 ? random.bounded(60) : 255));
        if (round % 4 == 0)
            palette[1] = fill;
        palette[0] = kClear;
        QImage image = picture(size);
        for (int row = 0; row < size.height(); ++row) {
            for (int x = 0; x < size.width(); ++x) {
                const int blob = ((x / (1 + round % 4)) + (row / (1 + round % 3)) * 3 + random.bounded(2)) % 5;
                setPixel(image, x, row, random.bounded(10) == 0 ? qPremultiply(random.generate()) : palette[blob]);
            }
        }
        const int extentBord = round % 3 == 0 ? 0 : (round % 3 == 1 ? 40 : random.bounded(120));
        const int seedX = random.bounded(size.width());
        const int seedRow = random.bounded(size.height());

        FillTool tool(4, QSizeF(size), extentBord);
        const QImage ours = fillAt(tool, image, seedX, seedRow, fillColor);
        // The reference answers the painted pixels alone; pasted over the picture they must give ours.
        const QImage painted = ReferenceFourStackFill::fill(image, fill, seedX, seedRow, extentBord);
        QImage reference = image;
        for (int row = 0; row < size.height(); ++row)
            for (int x = 0; x < size.width(); ++x)
                if (pixelAt(painted, x, row) != kClear)
                    setPixel(reference, x, row, fill);
        ASSERT_EQ(ours, reference) << "round " << round << " size " << size.width() << "x" << size.height()
                                   << " seed " << seedX << "," << seedRow << " tolerance " << extentBord;
    }
}

}  // namespace
