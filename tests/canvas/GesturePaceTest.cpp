#include "canvas/GesturePace.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(GesturePaceTest, DuringAGestureTheViewFollowsAtMostOnceAFrame)
{
    const struct {
        const char* what;
        GesturePace::Follow follow;
        int wait;
    } cases[] = {
        {"no gesture, just followed", {false, false, 0, 16}, 0},
        {"no gesture, though a follow is still marked", {false, true, 3, 16}, 0},
        {"the gesture's first change", {true, false, 2, 16}, 0},
        {"a change just after a follow", {true, true, 0, 16}, 16},
        {"a change within the frame", {true, true, 5, 16}, 11},
        {"a change a frame after the follow", {true, true, 16, 16}, 0},
        {"a change long after", {true, true, 900, 16}, 0},
        {"a clock that went back", {true, true, -40, 16}, 16},
        {"a fast display", {true, true, 3, 6}, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GesturePace::waitMs(c.follow), c.wait) << c.what;
}

TEST(GesturePaceTest, AFrameIsTheDisplaysOwnRoundedDown)
{
    const struct {
        qreal rate;
        int frameMs;
    } cases[] = {
        {60, 16}, {59.94, 16}, {144, 6}, {30, 33}, {24, 41}, {500, 2},
        // Not reported, or not a display's rate.
        {0, 16}, {-60, 16}, {10, 16}, {100000, 16}, {std::numeric_limits<qreal>::quiet_NaN(), 16},
        {std::numeric_limits<qreal>::infinity(), 16},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GesturePace::frameMs(c.rate), c.frameMs) << c.rate;
}

}  // namespace
