// The speed bar's numbers: a place on the bar becomes the nearest whole frames per second, kept as that over
// 12, and the label reads the kept speed, whole or (for an earlier file) with its decimals.

#include "editor/PlaybackSpeed.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(PlaybackSpeedTest, APlaceOnTheBarBecomesTheNearestWholeFramesPerSecond)
{
    const struct {
        float barValue;
        int framesPerSecond;
    } cases[] = {
        {6.4f, 6},   {6.5f, 7},  {6.6f, 7},  {1.0f, 1},   {0.2f, 1},  {-5.0f, 1},
        {24.0f, 24}, {23.6f, 24}, {30.0f, 24}, {std::numeric_limits<float>::quiet_NaN(), 1},
        {std::numeric_limits<float>::infinity(), 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.barValue);
        EXPECT_EQ(PlaybackSpeed::framesPerSecondAt(c.barValue), c.framesPerSecond);
    }
}

TEST(PlaybackSpeedTest, EveryWholeSpeedReadsBackAsItsLabel)
{
    for (int fps = PlaybackSpeed::kMinFramesPerSecond; fps <= PlaybackSpeed::kMaxFramesPerSecond; ++fps) {
        SCOPED_TRACE(fps);
        const float speed = PlaybackSpeed::speedFor(fps);
        EXPECT_EQ(PlaybackSpeed::label(speed), QStringLiteral("%1 FPS").arg(fps));
        EXPECT_EQ(PlaybackSpeed::framesPerSecondAt(PlaybackSpeed::barValueFor(speed)), fps);
    }
    EXPECT_FLOAT_EQ(PlaybackSpeed::speedFor(6), 0.5f);
    EXPECT_FLOAT_EQ(PlaybackSpeed::speedFor(24), 2.0f);
}

TEST(PlaybackSpeedTest, ASpeedBetweenWholeNumbersShowsItsDecimals)
{
    const struct {
        float speed;
        const char* label;
    } cases[] = {
        {0.534f, "6.4 FPS"},
        {0.45f, "5.4 FPS"},
        {0.575f, "6.9 FPS"},
        // Within a twentieth of a whole number it reads as that number.
        {0.58f, "7 FPS"},
        {1.0f / 12, "1 FPS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(PlaybackSpeed::label(c.speed), QString::fromLatin1(c.label));
    }
}

}  // namespace
