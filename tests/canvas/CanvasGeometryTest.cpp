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

}  // namespace
