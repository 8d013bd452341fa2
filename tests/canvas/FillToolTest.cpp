#include "canvas/FillTool.h"
#include "canvas/ReferenceFourStackFill.h"
#include "canvas/ReferenceSpanFill.h"

#include <QPainter>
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

// Layers that stress the word-at-a-time fill: runs that start and end on word edges, regions that wind, single
// pixels that alternate, alpha ramps and colours one step either side of the tolerance.
QImage spiral(QSize size, QRandomGenerator&)
{
    // A one-pixel wall winding inwards, two pixels apart: the region is one long corridor.
    QImage image = picture(size);
    const QRgb wall = qRgba(0, 0, 0, 255);
    int left = 0;
    int top = 0;
    int right = size.width() - 1;
    int bottom = size.height() - 1;
    while (left <= right && top <= bottom) {
        for (int x = left; x <= right; ++x)
            setPixel(image, x, top, wall);
        for (int row = top; row <= bottom; ++row)
            setPixel(image, right, row, wall);
        for (int x = left; x <= right; ++x)
            setPixel(image, x, bottom, wall);
        for (int row = top + 2; row <= bottom; ++row)
            setPixel(image, left, row, wall);
        left += 2;
        top += 2;
        right -= 2;
        bottom -= 2;
    }
    return image;
}

QImage checkerboard(QSize size, QRandomGenerator& random)
{
    // Squares of 1 to 3 pixels in two colours that join or not depending on the tolerance.
    const int cell = 1 + random.bounded(3);
    const QRgb a = qPremultiply(qRgba(90, 90, 90, 255));
    const QRgb b = qPremultiply(qRgba(90 + random.bounded(80), 90, 90, random.bounded(2) ? 255 : 30));
    QImage image = picture(size);
    for (int row = 0; row < size.height(); ++row)
        for (int x = 0; x < size.width(); ++x)
            setPixel(image, x, row, ((x / cell + row / cell) % 2) ? a : b);
    return image;
}

QImage thinGaps(QSize size, QRandomGenerator& random)
{
    // Walls across the picture at and beside word edges, each with a one-pixel gap somewhere.
    QImage image = picture(size);
    const QRgb wall = qRgba(10, 200, 10, 255);
    for (const int column : {1, 62, 63, 64, 65, 127, 128, 191, 300}) {
        if (column >= size.width())
            continue;
        const int gap = random.bounded(size.height());
        for (int row = 0; row < size.height(); ++row)
            if (row != gap)
                setPixel(image, column, row, wall);
    }
    for (int row = 3; row < size.height(); row += 7) {
        const int gap = random.bounded(size.width());
        for (int x = 0; x < size.width(); ++x)
            if (x != gap)
                setPixel(image, x, row, wall);
    }
    return image;
}

QImage antialiased(QSize size, QRandomGenerator& random)
{
    QImage image = picture(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 12; ++i) {
        QColor color(random.bounded(256), random.bounded(256), random.bounded(256), 40 + random.bounded(216));
        painter.setPen(QPen(color, 0.5 + random.bounded(4.0)));
        const QPointF centre(random.bounded(size.width()), random.bounded(size.height()));
        const double radius = 2 + random.bounded(size.width() / 2 + 2);
        if (i % 2)
            painter.drawEllipse(centre, radius, radius * 0.7);
        else
            painter.drawLine(centre, QPointF(random.bounded(size.width()), random.bounded(size.height())));
    }
    return image;
}

QImage toleranceEdge(QSize size, QRandomGenerator& random)
{
    // Three bands, each a colour among colours just inside and just outside a tolerance of it: clear among
    // alphas 39 to 41 in any colour (tolerance 40); (100, 100, 100, 200) among colours 39 to 41 away in one
    // channel (40); (200, 0, 0, 200) among dark pixels of alpha 99 to 101, which join only as nearly
    // transparent pixels (100).
    QImage image = picture(size);
    for (int row = 0; row < size.height(); ++row) {
        const int band = row * 3 / size.height();
        for (int x = 0; x < size.width(); ++x) {
            const bool odd = random.bounded(3) != 0;
            const int step = 39 + random.bounded(3);
            QRgb pixel = 0;
            if (band == 0) {
                const QRgb faint = qRgba(random.bounded(256), random.bounded(256), random.bounded(256), step);
                pixel = odd ? qPremultiply(faint) : 0;
            } else if (band == 1) {
                int channels[4] = {100, 100, 100, 200};
                if (odd)
                    channels[random.bounded(4)] += random.bounded(2) ? step : -step;
                pixel = qRgba(channels[0], channels[1], channels[2], channels[3]);
            } else {
                pixel = odd ? qRgba(random.bounded(40), 0, 0, step + 60) : qRgba(200, 0, 0, 200);
            }
            setPixel(image, x, row, pixel);
        }
    }
    return image;
}

// On every kind of layer the fill paints what the span fill it replaced painted, pixel for pixel, and
// reports the same box, whether it paints the picture in place or a copy of one that is shared.
TEST(FillTool, PaintsWhatTheSpanFillPaintedOnEveryKindOfLayer)
{
    const struct {
        const char* what;
        QImage (*make)(QSize, QRandomGenerator&);
    } layers[] = {{"spiral", spiral},           {"checkerboard", checkerboard}, {"thin gaps", thinGaps},
                  {"antialiased", antialiased}, {"tolerance edge", toleranceEdge}};
    const QSize sizes[] = {{1, 1}, {3, 2}, {63, 5}, {64, 4}, {65, 9}, {129, 40}, {200, 130}, {1280, 960}};
    QRandomGenerator random(20261213);
    std::vector<std::uint8_t> visited;
    for (const auto& layer : layers) {
        for (const QSize size : sizes) {
            const QImage base = layer.make(size, random);
            // One tool for every fill, as the canvas keeps one: nothing of a fill may leak into the next.
            FillTool tool(4, QSizeF(size));
            const int fills = size.width() * size.height() > 100000 ? 3 : 8;
            for (int i = 0; i < fills; ++i) {
                const int seedX = i == 0 ? size.width() / 2 : random.bounded(size.width());
                const int seedRow = i == 0 ? size.height() / 2 : random.bounded(size.height());
                const int tolerances[] = {40, 0, 40, 1, 100, 255, 300, random.bounded(120)};
                tool.setExtentBord(tolerances[i % 8]);
                QColor color(random.bounded(256), random.bounded(256), random.bounded(256));
                if (i % 3 == 1)
                    color.setAlpha(random.bounded(256));
                const QRgb fill = FillTool::fillColorPixel(color);
                QImage image = base;
                if (i % 4 == 2) {
                    // The seed in a band of the fill colour itself.
                    image = base.copy();
                    for (int row = std::max(seedRow - 1, 0); row <= std::min(seedRow + 1, size.height() - 1); ++row)
                        for (int x = 0; x < size.width(); ++x)
                            setPixel(image, x, row, fill);
                }
                const QImage unfilled = image.copy();
                SCOPED_TRACE(testing::Message() << layer.what << " " << size.width() << "x" << size.height() << " seed "
                                                << seedX << "," << seedRow << " tolerance " << tool.extentBord());

                QImage expected = image.copy();
                const QRect expectedBox =
                    ReferenceSpanFill::fill(expected, fill, seedX, seedRow, tool.extentBord(), visited);

                EXPECT_EQ(fillAt(tool, image.copy(), seedX, seedRow, color), expected);
                EXPECT_EQ(tool.paintedRect(), expectedBox);

                QImage shared = image;
                const QPointF position(seedX + 0.5, size.height() - seedRow - 0.5);
                EXPECT_TRUE(tool.fillImageWithImage(shared, color, position));
                ASSERT_EQ(shared, expected);
                EXPECT_EQ(tool.paintedRect(), expectedBox);
                EXPECT_EQ(image, unfilled) << "the picture shared with the fill changed";
            }
        }
    }
}

}  // namespace
