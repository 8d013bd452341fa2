/*
 * Tests ColorPicker, which reads a colour out of a picture of the screen taken when picking
 * begins. Each test installs a screenshot source that returns a fixed picture and screen area and
 * counts its calls, then drives begin, query and end. Points are screen points, y-up, and are
 * scaled by the ratio of picture pixels to screen points. Queries answer nothing while the picker
 * is idle or when a point lies outside the picture.
 */
#include "canvas/ColorPicker.h"

#include <gtest/gtest.h>

namespace {

// A picture whose every pixel tells where it is: red the column, green the row (both below 256).
QImage positionPicture(QSize size)
{
    // Channels wrap at 256, so tests compare against the column and row modulo 256.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgba(x % 256, y % 256, 7, 255));
    return image;
}

class ColorPickerTest : public testing::Test {
protected:
    // The picker and its source are shared state, so ending the picker and dropping the source
    // here keeps one test from leaking into the next.
    ~ColorPickerTest() override
    {
        ColorPicker::endColorPicker();
        ColorPicker::setScreenShotSource({});
    }

    void capture(const QImage& image, const QRect& area)
    {
        // Each begin calls the source; the count shows whether a begin took a new picture.
        ColorPicker::setScreenShotSource([this, image, area] {
            ++captures;
            return ColorPicker::ScreenShot{image, area};
        });
    }

    int captures = 0;
};

TEST_F(ColorPickerTest, MapsScreenPointsToThePictureOfADoubleDensityScreen)
{
    // 2880 by 1800 pixels over 1440 by 900 points is 2 pixels a point: point (10, 890) is column
    // 20 and row (900 - 890) * 2 = 20.
    capture(positionPicture(QSize(2880, 1800)), QRect(0, 0, 1440, 900));
    ColorPicker::beginColorPicker();
    ASSERT_TRUE(ColorPicker::isRunning());
    struct Case {
        QPointF point;
        int column;
        int row;
    };
    // y-up points: the top edge of the screen is row 0.
    for (const Case& c : {Case{{10, 890}, 20, 20}, Case{{0, 900}, 0, 0}, Case{{100.3, 450}, 200, 900},
                          Case{{1439.9, 0.1}, 2879, 1799}}) {
        // For (1439.9, 0.1), the column is floor(2879.8) = 2879 and the row is floor(899.9 * 2) =
        // 1799, the last pixel.
        const std::optional<QColor> color = ColorPicker::colorWithPosition(c.point);
        ASSERT_TRUE(color) << c.point.x() << "," << c.point.y();
        EXPECT_EQ(color->red(), c.column % 256) << c.point.x();
        EXPECT_EQ(color->green(), c.row % 256) << c.point.y();
    }
}

TEST_F(ColorPickerTest, PointsOutsideThePictureAndQueriesWhileIdleAnswerNothing)
{
    capture(positionPicture(QSize(200, 100)), QRect(0, 0, 200, 100));
    EXPECT_FALSE(ColorPicker::colorWithPosition(QPointF(5, 5)));
    ColorPicker::beginColorPicker();
    // Width and height are exclusive: x = 200 lies past the last column, and y = 0 is row 100 - 0
    // = 100, past the last row.
    for (QPointF outside : {QPointF(-0.5, 50), QPointF(200, 50), QPointF(50, 100.5), QPointF(50, 0), QPointF(1e12, 1)})
        EXPECT_FALSE(ColorPicker::colorWithPosition(outside)) << outside.x() << "," << outside.y();
    EXPECT_TRUE(ColorPicker::colorWithPosition(QPointF(199.9, 0.1)));
    // After the end, isRunning is false and queries answer nothing, as before the begin.
    ColorPicker::endColorPicker();
    EXPECT_FALSE(ColorPicker::isRunning());
    EXPECT_FALSE(ColorPicker::colorWithPosition(QPointF(5, 5)));
}

TEST_F(ColorPickerTest, EachBeginTakesAFreshPictureAndTransparencyReadsAsZero)
{
    QImage clear(40, 20, QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    capture(clear, QRect(0, 0, 40, 20));
    ColorPicker::beginColorPicker();
    EXPECT_EQ(ColorPicker::colorWithPosition(QPointF(3, 3))->rgba(), qRgba(0, 0, 0, 0));
    ColorPicker::endColorPicker();

    QImage blue(40, 20, QImage::Format_ARGB32_Premultiplied);
    blue.fill(Qt::blue);
    capture(blue, QRect(0, 0, 40, 20));
    ColorPicker::beginColorPicker();
    // The second begin called the source again, so the blue picture replaces the clear one.
    EXPECT_EQ(captures, 2);
    EXPECT_EQ(ColorPicker::colorWithPosition(QPointF(3, 3))->rgba(), qRgba(0, 0, 255, 255));
}

TEST_F(ColorPickerTest, GlobalPointsAreTakenRelativeToTheCapturedScreen)
{
    capture(positionPicture(QSize(100, 50)), QRect(1000, 200, 100, 50));
    ColorPicker::beginColorPicker();
    const QPointF point = ColorPicker::screenPointFromGlobal(QPointF(1010, 205));
    // x is 1010 - 1000 = 10; y flips inside the 50-point screen, 50 - (205 - 200) = 45, so green
    // reads row 5.
    EXPECT_EQ(point, QPointF(10, 45));
    EXPECT_EQ(ColorPicker::colorWithPosition(point)->red(), 10);
    EXPECT_EQ(ColorPicker::colorWithPosition(point)->green(), 5);
    // A point left of the captured screen (another display) gives nothing.
    EXPECT_FALSE(ColorPicker::colorWithPosition(ColorPicker::screenPointFromGlobal(QPointF(990, 205))));
}

TEST_F(ColorPickerTest, AnEmptyPictureLeavesThePickerIdle)
{
    // A null picture stops begin from starting, whatever screen area comes with it.
    capture(QImage(), QRect(0, 0, 10, 10));
    ColorPicker::beginColorPicker();
    EXPECT_FALSE(ColorPicker::isRunning());
    EXPECT_FALSE(ColorPicker::colorWithPosition(QPointF(1, 1)));
}

}  // namespace
