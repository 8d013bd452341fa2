/*
 * Tests SpecGeometry's conversions between y-up coordinates and Qt's y-down coordinates inside a
 * parent of a given height. toQt and fromQt must undo each other for both points and rects. flip
 * must agree with the point map, and bitmapRow must turn a y-up row into a row index counted from
 * the top.
 */
#include "platform/SpecGeometry.h"

#include <gtest/gtest.h>

TEST(SpecGeometryTest, RectsFlipWithinTheParent)
{
    // A rect's new y is parentHeight minus y minus height. For example, 10.5 − 2.25 − 4 = 4.25,
    // and 100 − 0 − 20 = 80 for the bottom-left case.
    const struct {
        QRectF yUp;
        qreal parentHeight;
        QRectF yDown;
    } cases[] = {
        {{0, 0, 10, 20}, 100, {0, 80, 10, 20}},      // bottom-left corner
        {{5, 80, 10, 20}, 100, {5, 0, 10, 20}},      // touching the top
        {{0, 0, 50, 100}, 100, {0, 0, 50, 100}},     // filling the parent
        {{1.5, 2.25, 3, 4}, 10.5, {1.5, 4.25, 3, 4}},
        {{0, -10, 10, 10}, 100, {0, 100, 10, 10}},   // below the parent
        {{0, 10, 0, 0}, 50, {0, 40, 0, 0}},          // empty rect keeps its position
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SpecGeometry::toQt(c.yUp, c.parentHeight), c.yDown);
        EXPECT_EQ(SpecGeometry::fromQt(c.yDown, c.parentHeight), c.yUp);
        EXPECT_EQ(SpecGeometry::fromQt(SpecGeometry::toQt(c.yUp, c.parentHeight), c.parentHeight), c.yUp);
    }
}

TEST(SpecGeometryTest, PointsFlipWithinTheParent)
{
    // A point's new y is parentHeight minus y. For example, 60 − 25.5 = 34.5, and 100 − 120 = −20
    // for a point above the parent.
    const struct {
        QPointF yUp;
        qreal parentHeight;
        QPointF yDown;
    } cases[] = {
        {{0, 0}, 100, {0, 100}},
        {{7, 100}, 100, {7, 0}},
        {{3, 25.5}, 60, {3, 34.5}},
        {{-2, 120}, 100, {-2, -20}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SpecGeometry::toQt(c.yUp, c.parentHeight), c.yDown);
        EXPECT_EQ(SpecGeometry::fromQt(c.yDown, c.parentHeight), c.yUp);
        EXPECT_EQ(SpecGeometry::fromQt(SpecGeometry::toQt(c.yUp, c.parentHeight), c.parentHeight), c.yUp);
    }
}

TEST(SpecGeometryTest, FlipTransformAgreesWithThePointMapAndUndoesItself)
{
    const QTransform flip = SpecGeometry::flip(60);
    for (const QPointF p : {QPointF(0, 0), QPointF(3, 25.5), QPointF(-2, 120)})
        EXPECT_EQ(flip.map(p), SpecGeometry::toQt(p, 60));
    // Mapping y to 60 − y twice gives back y, so the product of flip with itself is the identity.
    EXPECT_TRUE((flip * flip).isIdentity());
}

TEST(SpecGeometryTest, BitmapRows)
{
    // The row is height − 1 − y. For example, 768 − 1 − 100 = 667, and a one-row bitmap maps 0 to
    // 0.
    EXPECT_EQ(SpecGeometry::bitmapRow(0, 768), 767);  // the bottom row is the last in memory
    EXPECT_EQ(SpecGeometry::bitmapRow(767, 768), 0);
    EXPECT_EQ(SpecGeometry::bitmapRow(100, 768), 667);
    EXPECT_EQ(SpecGeometry::bitmapRow(0, 1), 0);
    for (int y = 0; y < 5; ++y)
        EXPECT_EQ(SpecGeometry::bitmapRow(SpecGeometry::bitmapRow(y, 5), 5), y);
}
