/*
 * Tests the image helpers: making a blank layer context, wrapping it as a sized image, a flat
 * colour swatch, clipping a picture with a mask, and building a closed polygon path. Each test
 * builds its input with the two local helpers or plain QImage calls, then checks pixels, sizes or
 * path elements one by one. It also pins down the refusal cases, where each helper answers a null
 * image or no path instead of a partial result.
 */
#include "model/MyTools.h"

#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Non-finite dimensions, used to check that such sizes make no context.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Pixels are written as QRgb words below, which is what this layout stores.
static_assert(MyTools::kLayerFormat == QImage::Format_ARGB32_Premultiplied);

// QImage::fill converts the colour to the target format, so one call serves any format.
QImage filled(QSize size, QImage::Format format, const QColor& color)
{
    QImage image(size, format);
    image.fill(color);
    return image;
}

// Left half one colour, right half the other, in any format (painters cannot draw on all of them).
QImage halves(QSize size, QImage::Format format, const QColor& left, const QColor& right)
{
    // For an odd width the middle column falls in the right half; with width 8, columns 0 to 3 are
    // left.
    QImage image(size, format);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixelColor(x, y, x < size.width() / 2 ? left : right);
    return image;
}

TEST(MyToolsContext, FloorsTheSizeAndStartsClear)
{
    // 100.7 by 50.2 floors to 100 by 50, so partial pixels are dropped rather than rounded up.
    const QImage context = MyTools::createContext(QSizeF(100.7, 50.2));
    ASSERT_FALSE(context.isNull());
    EXPECT_EQ(context.size(), QSize(100, 50));
    // 100 pixels at 4 bytes each gives 400, so each row is exactly the pixel data, with no
    // padding.
    EXPECT_EQ(context.bytesPerLine(), 400);
    EXPECT_EQ(context.format(), MyTools::kLayerFormat);
    for (int y = 0; y < context.height(); ++y)
        for (int x = 0; x < context.width(); ++x)
            ASSERT_EQ(context.pixel(x, y), 0u) << x << "," << y;
}

TEST(MyToolsContext, RefusesSizesWithoutPixelsOrTooLarge)
{
    // Widths or heights that floor to zero, negative, NaN or infinite sizes, and oversized ones.
    // The last case has 16385 × 4096 pixels at 4 bytes, which is 268,451,840 bytes, 16,384 past
    // 256 MiB.
    const QSizeF sizes[] = {
        {0.5, 40},  {40, 0.99},       {0, 0},       {-3, 10},       {kNaN, 10},
        {10, kNaN}, {kInfinity, 10}, {1e12, 1e12}, {16385, 4096} /* just over 256 MiB */,
    };
    for (const QSizeF& size : sizes)
        EXPECT_TRUE(MyTools::createContext(size).isNull()) << size.width() << " x " << size.height();
}

TEST(MyToolsContext, StoresPremultipliedPixelsInItsMemory)
{
    QImage context = MyTools::createContext(QSizeF(2, 1));
    ASSERT_FALSE(context.isNull());
    // The raw write bypasses QImage's conversion; an opaque colour is stored the same whether
    // premultiplied or not.
    reinterpret_cast<QRgb*>(context.bits())[0] = qRgba(255, 0, 0, 255);
    QPainter painter(&context);
    painter.fillRect(QRect(1, 0, 1, 1), QColor(255, 255, 255, 128));
    painter.end();

    EXPECT_EQ(context.pixelColor(0, 0), QColor(255, 0, 0));
    // pixel() answers the stored premultiplied word, so half-transparent white reads as 128 in
    // every channel. pixelColor() undoes the premultiplication and gives back 255, 255, 255 at
    // alpha 128.
    const QRgb halfWhite = context.pixel(1, 0);
    EXPECT_EQ(qAlpha(halfWhite), 128);
    EXPECT_EQ(qRed(halfWhite), 128);
    EXPECT_EQ(qGreen(halfWhite), 128);
    EXPECT_EQ(qBlue(halfWhite), 128);
    EXPECT_EQ(context.pixelColor(1, 0), QColor(255, 255, 255, 128));
}

TEST(MyToolsImage, AnswersAnImageUnlessTheContextIsNullOrTheSizeIsZero)
{
    const QImage context = filled(QSize(4, 4), MyTools::kLayerFormat, Qt::red);
    // A zero width with a non-zero height still answers, but a 0 by 0 size does not, and neither
    // does a null context.
    const struct {
        QImage context;
        QSizeF size;
        bool answers;
    } cases[] = {
        {context, QSizeF(0, 10), true},
        {context, QSizeF(800, 600), true},
        {context, QSizeF(0, 0), false},
        {QImage(), QSizeF(10, 10), false},
    };
    for (const auto& c : cases) {
        const SizedImage answer = MyTools::imageWithContext(c.context, c.size);
        EXPECT_EQ(!answer.isNull(), c.answers) << c.size.width() << " x " << c.size.height();
        if (!answer.isNull()) {
            EXPECT_EQ(answer.size, c.size);
            EXPECT_EQ(answer.image, c.context);
        }
    }
}

TEST(MyToolsImage, KeepsItsPixelsWhenTheContextIsWrittenAfterwards)
{
    QImage context = MyTools::createContext(QSizeF(2, 2));
    ASSERT_FALSE(context.isNull());
    // The pointer is taken before the snapshot, so a later write through it skips QImage's
    // copy-on-write. The snapshot stays zero only if it holds pixels of its own.
    auto* pixels = reinterpret_cast<QRgb*>(context.bits());
    const SizedImage snapshot = MyTools::imageWithContext(context, QSizeF(2, 2));
    pixels[0] = qRgba(255, 0, 0, 255);
    EXPECT_EQ(snapshot.image.pixel(0, 0), 0u);
}

TEST(MyToolsImage, ColourImageIsTwoByTwoOfTheColourInRgb)
{
    const QColor colours[] = {QColor(255, 0, 0, 128), QColor::fromHsv(120, 255, 255),
                              QColor::fromCmykF(0, 1, 0, 0), QColor(10, 20, 30, 0)};
    for (const QColor& colour : colours) {
        const QImage image = MyTools::createImageWithColor(colour);
        ASSERT_EQ(image.size(), QSize(2, 2));
        // HSV and CMYK colours are compared after conversion to RGB and premultiplication. A fully
        // transparent colour therefore expects 0 whatever its RGB.
        const QRgb expected = qPremultiply(colour.toRgb().rgba());
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                EXPECT_EQ(image.pixel(x, y), expected) << colour.name(QColor::HexArgb).toStdString();
    }
    // An invalid QColor makes no image.
    EXPECT_TRUE(MyTools::createImageWithColor(QColor()).isNull());
}

// A blue picture clipped by masks of the same size that cover exactly one half.
TEST(MyToolsClip, KeepsExactlyTheHalfTheMaskCovers)
{
    const QSize size(8, 4);
    const QImage picture = filled(size, MyTools::kLayerFormat, Qt::blue);
    // Masks without alpha keep where they are white and remove where black, in both grey and
    // RGB32. With alpha, only the alpha counts.
    const struct {
        const char* name;
        QImage mask;
        bool keepsLeft;
    } cases[] = {
        {"grey", halves(size, QImage::Format_Grayscale8, Qt::black, Qt::white), false},
        {"opaque colour", halves(size, QImage::Format_RGB32, Qt::white, Qt::black), true},
        // Alpha decides, not colour: an opaque black half keeps, a transparent white half removes.
        {"alpha", halves(size, QImage::Format_ARGB32, Qt::black, QColor(255, 255, 255, 0)), true},
    };
    for (const auto& c : cases) {
        const SizedImage clipped = MyTools::clipImage(picture, c.mask, QSizeF(size));
        ASSERT_FALSE(clipped.isNull()) << c.name;
        EXPECT_EQ(clipped.size, QSizeF(size));
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                // With width 8, columns 0 to 3 are the left half.
                const bool kept = (x < size.width() / 2) == c.keepsLeft;
                EXPECT_EQ(clipped.image.pixel(x, y), kept ? picture.pixel(x, y) : 0u)
                    << c.name << " at " << x << "," << y;
            }
    }
}

TEST(MyToolsClip, StretchesPictureAndMaskOverTheWholeSize)
{
    const QImage picture = filled(QSize(2, 2), MyTools::kLayerFormat, Qt::blue);
    const QImage mask = halves(QSize(2, 1), QImage::Format_Grayscale8, Qt::black, Qt::white);
    // The 16.9 by 4.2 size floors to a 16 by 4 image, while the answer keeps the unfloored size.
    const SizedImage clipped = MyTools::clipImage(picture, mask, QSizeF(16.9, 4.2));
    ASSERT_EQ(clipped.image.size(), QSize(16, 4));
    EXPECT_EQ(clipped.size, QSizeF(16.9, 4.2));
    // The smooth stretch blends the mask between the centres of its two pixels, at columns 4 and 12.
    for (int y = 0; y < 4; ++y) {
        // Stretching 2 mask pixels over 16 columns puts their centres at columns 4 and 12. Columns
        // 0 to 3 stay fully black and are cleared, and 12 to 15 stay fully white and keep the
        // blue.
        EXPECT_EQ(clipped.image.pixel(0, y), 0u);
        EXPECT_EQ(clipped.image.pixel(3, y), 0u);
        EXPECT_EQ(clipped.image.pixelColor(12, y), QColor(Qt::blue));
        EXPECT_EQ(clipped.image.pixelColor(15, y), QColor(Qt::blue));
    }
}

TEST(MyToolsClip, AnswersNullRatherThanTheUnclippedPicture)
{
    const QImage picture = filled(QSize(4, 4), MyTools::kLayerFormat, Qt::blue);
    const QImage mask = filled(QSize(4, 4), QImage::Format_Grayscale8, Qt::white);
    const struct {
        QImage picture;
        QImage mask;
        QSizeF size;
    } cases[] = {
        {QImage(), mask, QSizeF(4, 4)},   {picture, QImage(), QSizeF(4, 4)},
        {picture, mask, QSizeF(0, 0)},    {picture, mask, QSizeF(0.5, 40)},
        {picture, mask, QSizeF(40, 0.6)}, {picture, mask, QSizeF(1e6, 1e6)},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(MyTools::clipImage(c.picture, c.mask, c.size).isNull())
            << c.size.width() << " x " << c.size.height();
}

TEST(MyToolsPath, ClosedPolygonThroughTheScaledPoints)
{
    const std::optional<QPainterPath> path =
        MyTools::createPathWithPoints({QPointF(0, 0), QPointF(10, 0), QPointF(10, 10)}, 2.0f, 0.5f);
    ASSERT_TRUE(path.has_value());
    const QPointF expected[] = {QPointF(0, 0), QPointF(20, 0), QPointF(20, 5), QPointF(0, 0)};
    ASSERT_EQ(path->elementCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(QPointF(path->elementAt(i)), expected[i]) << i;
        EXPECT_EQ(path->elementAt(i).isMoveTo(), i == 0) << i;
    }
    // Along the edge from (0, 0) to (20, 5), y is x/4. At x = 15 that is 3.75, so (15, 1) lies
    // inside; at x = 5 it is 1.25, so (5, 4) lies outside.
    EXPECT_TRUE(path->contains(QPointF(15, 1)));
    EXPECT_FALSE(path->contains(QPointF(5, 4)));
}

TEST(MyToolsPath, NoPathForFewerThanTwoPointsOrAScaleNotAboveZero)
{
    const QList<QPointF> triangle = {QPointF(0, 0), QPointF(10, 0), QPointF(10, 10)};
    const struct {
        QList<QPointF> points;
        float widthScale;
        float heightScale;
    } cases[] = {
        {{QPointF(3, 4)}, 1, 1},
        {{}, 1, 1},
        {triangle, 0, 1},
        {triangle, 1, 0},
        {triangle, -2, 1},
        {triangle, 1, std::numeric_limits<float>::quiet_NaN()},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(MyTools::createPathWithPoints(c.points, c.widthScale, c.heightScale).has_value())
            << c.points.size() << " points, scales " << c.widthScale << ", " << c.heightScale;
}

}  // namespace
