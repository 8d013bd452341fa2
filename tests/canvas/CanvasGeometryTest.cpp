#include "canvas/CanvasGeometry.h"

#include <gtest/gtest.h>

namespace {

TEST(CanvasGeometry, ViewPointsMapToCanvasPixelsByTheFrameSize)
{
    EXPECT_EQ(CanvasGeometry::canvasPointFromViewPoint({320, 240}, {640, 480}), QPointF(640, 480));
    EXPECT_EQ(CanvasGeometry::canvasPointFromViewPoint({10, 20}, {2560, 1920}), QPointF(5, 10));
    // Canvas pixels are y-up; layer rows count from the top.
    EXPECT_EQ(CanvasGeometry::layerPointFromCanvasPoint({100, 10}), QPointF(100, 950));
    EXPECT_EQ(CanvasGeometry::layerRectFromCanvasRect(QRectF(0, 0, 100, 50)), QRectF(0, 910, 100, 50));
}

TEST(CanvasGeometry, CanvasRectanglesMapToTheViewPixelsThatShowThem)
{
    EXPECT_EQ(CanvasGeometry::viewRectFromCanvasRect(QRectF(100.5, 200.2, 50, 10), {640, 480}),
              QRect(50, 100, 26, 6));
    EXPECT_EQ(CanvasGeometry::viewRectFromCanvasRect(QRectF(-96, -96, 192, 192), {1280, 960}), QRect(0, 0, 96, 96));
    EXPECT_TRUE(CanvasGeometry::viewRectFromCanvasRect(QRectF(), {640, 480}).isEmpty());
}

TEST(CanvasGeometry, RepaintMarginGrowsWithTheLargestDab)
{
    EXPECT_EQ(CanvasGeometry::repaintMargin(0), 96);
    EXPECT_EQ(CanvasGeometry::repaintMargin(190), 96);
    EXPECT_EQ(CanvasGeometry::repaintMargin(192), 97);
    EXPECT_EQ(CanvasGeometry::repaintMargin(301), 152);
}

// The canvas's own click-zoom moves the clicked point by half its share of the growth; the zoom overlay
// keeps the clicked point in place. Both are kept as they are.
TEST(CanvasGeometry, ClickZoomAndOverlayZoomKeepTheirOwnFormulas)
{
    const QRectF frame(0, 0, 640, 480);
    EXPECT_EQ(CanvasGeometry::clickZoomFrame(frame, {320, 240}, 0.1, 1.0f), QRectF(-16, -12, 704, 528));
    EXPECT_EQ(CanvasGeometry::overlayZoomFrame(frame, {320, 240}, 0.1, 1.0f), QRectF(-32, -24, 704, 528));
    EXPECT_EQ(CanvasGeometry::clickZoomFrame(QRectF(100, 50, 1280, 960), {0, 960}, -0.1, 2.0f),
              QRectF(100, 50 + 96 * 0.5, 1280 - 128, 960 - 96));
}

TEST(CanvasGeometry, ZoomMappingUsesFloatFactors)
{
    const struct {
        QSizeF zoom;
        QSizeF base;
        QPointF point;
        QPointF expected;
    } cases[] = {
        {QSizeF(640, 480), QSizeF(1280, 960), QPointF(10, 20), QPointF(20, 40)},
        // 1280 / 700 and 960 / 530 are not exact in float: the answer must carry float's rounding.
        {QSizeF(700, 530), QSizeF(1280, 960), QPointF(333.3, 177.9),
         QPointF(333.3 * static_cast<double>(static_cast<float>(1280.0 / 700.0)),
                 177.9 * static_cast<double>(static_cast<float>(960.0 / 530.0)))},
        // A collapsed view maps nothing.
        {QSizeF(0, 480), QSizeF(1280, 960), QPointF(10, 20), QPointF(10, 20)},
        {QSizeF(640, 0), QSizeF(1280, 960), QPointF(10, 20), QPointF(10, 20)},
        {QSizeF(-640, 480), QSizeF(1280, 960), QPointF(10, 20), QPointF(10, 20)},
    };
    for (const auto& c : cases) {
        const QPointF mapped = CanvasGeometry::correctPointWithZoomSize(c.zoom, c.base, c.point);
        EXPECT_DOUBLE_EQ(mapped.x(), c.expected.x()) << c.zoom.width() << " x " << c.zoom.height();
        EXPECT_DOUBLE_EQ(mapped.y(), c.expected.y()) << c.zoom.width() << " x " << c.zoom.height();
    }
    // The float rounding is visible at this scale, so the case above tells float factors from double.
    EXPECT_NE(333.3 * static_cast<double>(static_cast<float>(1280.0 / 700.0)), 333.3 * (1280.0 / 700.0));
}

// A repaint of part of a view draws the matching part of the layer, both counted from the top; a collapsed
// view takes its missing side as one pixel.
TEST(CanvasGeometry, ARepaintedViewRectangleDrawsTheLayerPartItShows)
{
    EXPECT_EQ(CanvasGeometry::layerRectShownInViewRect(QRectF(10, 20, 64, 48), QSizeF(640, 480)),
              QRectF(20, 40, 128, 96));
    EXPECT_EQ(CanvasGeometry::layerRectShownInViewRect(QRectF(0, 0, 1280, 960), QSizeF(1280, 960)),
              QRectF(0, 0, 1280, 960));
    EXPECT_EQ(CanvasGeometry::layerRectShownInViewRect(QRectF(0, 0, 1, 1), QSizeF(0, 0)), QRectF(0, 0, 1280, 960));
}

}  // namespace
