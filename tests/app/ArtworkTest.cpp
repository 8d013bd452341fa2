/*
 * Checks the bundled pictures against a table of expected sizes and edge transparency, then checks
 * that every painting brush type loads a mask with real coverage. The table and edgePixels
 * together decide which pixels must be fully opaque or fully clear.
 */
#include "canvas/BrushEngine.h"
#include "canvas/BrushType.h"
#include "platform/Resources.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

enum class Edge {
    Opaque,
    ClearCorners,  // shaped artwork: the icon and the panel backdrops lie on transparent windows
    ClearRim,      // brush masks: a turned or scaled dab would otherwise show the square's edge
};

struct Artwork {
    const char* name;
    QSize size;
    Edge edge;
};

const Artwork kArtwork[] = {
    {"peltra.png", {256, 256}, Edge::ClearCorners},
    {"desk_bg.png", {1280, 800}, Edge::Opaque},
    {"fullscreen_panel.png", {1121, 841}, Edge::Opaque},
    {"layer_bg.png", {212, 217}, Edge::ClearCorners},
    {"desktop_layer_bg.png", {212, 217}, Edge::ClearCorners},
    {"brusherase.png", {192, 192}, Edge::ClearRim},
    {"brushImage1.png", {192, 192}, Edge::ClearRim},
    {"brushImage2.png", {192, 192}, Edge::ClearRim},
    {"brushImage3.png", {192, 192}, Edge::ClearRim},
    {"brushImage4.png", {192, 192}, Edge::ClearRim},
    {"brushImage5.png", {192, 192}, Edge::ClearRim},
    {"brushImage6.png", {192, 192}, Edge::ClearRim},
    {"zoom_in01.png", {32, 32}, Edge::ClearCorners},
    {"zoom_out01.png", {32, 32}, Edge::ClearCorners},
};

// Opaque and ClearCorners probe only the four corners. ClearRim walks one index along all four
// sides, so it expects a square image: a 192x192 mask gives 768 points, with each corner listed
// more than once.
std::vector<QPoint> edgePixels(const QImage& image, Edge edge)
{
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    if (edge != Edge::ClearRim)
        return {{0, 0}, {right, 0}, {0, bottom}, {right, bottom}};
    std::vector<QPoint> rim;
    for (int i = 0; i <= right; ++i)
        rim.insert(rim.end(), {{i, 0}, {i, bottom}, {0, i}, {right, i}});
    return rim;
}

} // namespace

TEST(Artwork, GeneratedPicturesDecodeAtTheirSizes)
{
    for (const Artwork& a : kArtwork) {
        SCOPED_TRACE(a.name);
        const QImage image = Resources::image(QString::fromLatin1(a.name));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), a.size);
        for (const QPoint& pixel : edgePixels(image, a.edge))
            ASSERT_EQ(qAlpha(image.pixel(pixel)), a.edge == Edge::Opaque ? 255 : 0) << pixel.x() << "," << pixel.y();
    }
}

// Every painting tool finds a mask with some coverage in the bundle; only the fill tool has none.
TEST(Artwork, EveryPaintingToolHasItsBrushMask)
{
    BrushEngine engine(Resources::image, 1);
    // Steps through every brush number from the eraser to the fill. The dereference expects each
    // number in that range to map to a BrushType.
    for (int number = BrushTypeEraser; number <= BrushTypeFill; ++number) {
        SCOPED_TRACE(number);
        const BrushType brushType = *brushTypeFromNumber(number);
        engine.setBrushType(brushType);
        if (brushType == BrushTypeFill) {
            EXPECT_TRUE(engine.ringImage().isNull());
            continue;
        }
        ASSERT_FALSE(engine.masks().isEmpty());
        const QImage tip = engine.masks().brushImageCopy(0);
        int covered = 0;
        for (int y = 0; y < tip.height(); ++y) {
            for (int x = 0; x < tip.width(); ++x)
                covered += qAlpha(tip.pixel(x, y)) > 0;
        }
        // More than a twentieth of the tip must have some alpha. For a 192x192 tip, that means
        // more than 1843 of its 36864 pixels.
        EXPECT_GT(covered, tip.width() * tip.height() / 20);
    }
}
