#include "canvas/BrushMaskCache.h"
#include "support/TestBrushMasks.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

QImage layerFilled(QColor color, QSize size = QSize(400, 300))
{
    QImage layer(size, QImage::Format_ARGB32_Premultiplied);
    layer.fill(color);
    return layer;
}

TEST(BrushMaskCache, CopyZeroFillsTheSquareTurnedCopiesHoldTheMaskAtTwoThirds)
{
    BrushMaskCache masks;
    masks.reloadBrushImage(TestBrushMasks::hardMask(), QColor(10, 200, 30));
    // The hard disc reaches the square's edge in copy 0 and stays within radius 64 in the turned copies.
    EXPECT_EQ(qAlpha(masks.brushImageCopy(0).pixel(4, 96)), 255);
    EXPECT_EQ(masks.brushImageCopy(0).pixel(96, 96), qRgba(10, 200, 30, 255));
    for (int k = 1; k < BrushMaskCache::kCopyCount; ++k) {
        SCOPED_TRACE(k);
        const QImage& copy = masks.brushImageCopy(k);
        EXPECT_EQ(copy.size(), QSize(192, 192));
        EXPECT_EQ(qAlpha(copy.pixel(20, 96)), 0);
        EXPECT_EQ(qAlpha(copy.pixel(96, 96)), 255);
        EXPECT_EQ(qAlpha(copy.pixel(96, 40)), 255);
    }
    // The colour's own alpha is not part of the masks, and a turned copy made before a reload is made again.
    masks.reloadBrushImage(TestBrushMasks::hardMask(), QColor(200, 10, 30, 20));
    EXPECT_EQ(qAlpha(masks.brushImageCopy(0).pixel(96, 96)), 255);
    EXPECT_EQ(masks.brushImageCopy(3).pixel(96, 96), qRgba(200, 10, 30, 255));
}

TEST(BrushMaskCache, EraserDabLowersAlphaToTwoThirdsUnderTheOpaqueCore)
{
    BrushMaskCache masks;
    masks.reloadBrushImage(TestBrushMasks::hardMask(), Qt::black);
    QImage layer = layerFilled(QColor(200, 40, 40));
    // The eraser's opacity divisor is 3.
    const Dab dab{{200, 150}, 192, 1.0f / 3, 0, DrawTypeErase};
    masks.drawDabs(layer, std::span(&dab, 1));
    EXPECT_NEAR(qAlpha(layer.pixel(200, 150)), 170, 1);
    EXPECT_EQ(qAlpha(layer.pixel(5, 5)), 255);
}

struct Coverage {
    double total = 0;
    QPointF centroid;
    int blueOverAlpha = 0;  // the colour, as blue x 255 / alpha where the dab is solid
};

Coverage coverageOf(const QImage& image)
{
    Coverage c;
    double sx = 0;
    double sy = 0;
    for (int row = 0; row < image.height(); ++row) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, row);
            c.total += qAlpha(p);
            sx += qAlpha(p) * (x + 0.5);
            sy += qAlpha(p) * (row + 0.5);
            if (qAlpha(p) > 100)
                c.blueOverAlpha = qBlue(p) * 255 / qAlpha(p);
        }
    }
    c.centroid = QPointF(sx / c.total, sy / c.total);
    return c;
}

// A dab from the pre-scaled cache puts down the same amount of paint in the same place and colour as a
// filtered, transformed draw of the mask.
TEST(BrushMaskCache, CachedDabsMatchAScaledTransformedDraw)
{
    BrushMaskCache masks;
    masks.reloadBrushImage(TestBrushMasks::softMask(), QColor(30, 60, 220));
    for (const int size : {7, 33, 64, 191, 250}) {
        SCOPED_TRACE(size);
        QImage cached = layerFilled(Qt::transparent);
        const Dab dab{{200, 150}, static_cast<float>(size), 0.6f, 3, DrawTypePaint};
        masks.drawDabs(cached, std::span(&dab, 1));

        QImage reference = layerFilled(Qt::transparent);
        QPainter painter(&reference);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setOpacity(0.6);
        painter.drawImage(QRectF(200 - size / 2.0, 150 - size / 2.0, size, size), masks.brushImageCopy(3));
        painter.end();

        const Coverage ours = coverageOf(cached);
        const Coverage theirs = coverageOf(reference);
        EXPECT_NEAR(ours.total / theirs.total, 1.0, 0.04);
        // Whole-pixel placement moves a dab by at most half a pixel.
        EXPECT_NEAR(ours.centroid.x(), theirs.centroid.x(), 0.6);
        EXPECT_NEAR(ours.centroid.y(), theirs.centroid.y(), 0.6);
        EXPECT_NEAR(ours.blueOverAlpha, 220, 3);
    }
}

TEST(BrushMaskCache, DabsBeyondTheCacheAreDrawnScaled)
{
    BrushMaskCache masks;
    masks.reloadBrushImage(TestBrushMasks::hardMask(), Qt::black);
    QImage layer = layerFilled(Qt::transparent, QSize(1500, 1500));
    const Dab dab{{750, 750}, 1400, 1.0f, 0, DrawTypePaint};
    masks.drawDabs(layer, std::span(&dab, 1));
    EXPECT_EQ(qAlpha(layer.pixel(750, 750)), 255);
    EXPECT_EQ(qAlpha(layer.pixel(100, 750)), 255);
    EXPECT_EQ(qAlpha(layer.pixel(5, 5)), 0);
}

}  // namespace
