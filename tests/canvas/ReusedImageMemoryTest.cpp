#include "canvas/ReusedImageMemory.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <limits>

namespace {

bool allClear(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] != 0)
                return false;
        }
    }
    return true;
}

// Images made one after another, each painted over before the next, as the clip box's kept images are.
TEST(ReusedImageMemoryTest, EachImageIsClearAndOfItsSizeInTheMemoryOfTheOneBefore)
{
    struct Case {
        const char* what;
        QSize pixels;
        qreal ratio;
        bool sameMemory;  // as the image before
    };
    const Case cases[] = {
        {"the first", {300, 200}, 1.0, false},
        {"smaller", {120, 90}, 1.0, true},
        {"wider but fewer bytes", {400, 40}, 2.0, true},
        {"a little larger, within the room kept", {310, 210}, 1.0, true},
        {"much larger", {900, 700}, 1.0, false},
        {"back to small", {10, 10}, 1.0, true},
    };
    ReusedImageMemory memory;
    const uchar* before = nullptr;
    QImage image;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        image = QImage();
        image = memory.clearImage(c.pixels, c.ratio);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), c.pixels);
        EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(image.devicePixelRatio(), c.ratio);
        EXPECT_TRUE(allClear(image));
        EXPECT_EQ(image.constBits() == before, c.sameMemory);
        EXPECT_GE(memory.capacity(), image.sizeInBytes());
        before = image.constBits();
        // Painted over, as the box is, so that a next image that were not cleared would show it.
        QPainter painter(&image);
        painter.fillRect(QRectF(QPointF(0, 0), QSizeF(c.pixels) / c.ratio), Qt::red);
        painter.end();
        EXPECT_EQ(image.constBits(), before);
    }
}

TEST(ReusedImageMemoryTest, AnEmptySizeOrOneWhoseBytesCannotBeCountedGivesNoImage)
{
    ReusedImageMemory memory;
    EXPECT_TRUE(memory.clearImage({0, 10}, 1.0).isNull());
    constexpr int most = std::numeric_limits<int>::max();
    EXPECT_TRUE(memory.clearImage({most, most}, 1.0).isNull());
    EXPECT_EQ(memory.capacity(), 0);
    // Memory is still given for a possible image after.
    EXPECT_FALSE(memory.clearImage({16, 16}, 1.0).isNull());
}

}  // namespace
