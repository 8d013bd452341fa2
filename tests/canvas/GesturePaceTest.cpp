/*
 * Checks two helpers of GesturePace through case tables. waitMs gives how long a change during a
 * gesture must wait so the view follows at most once a frame. frameMs gives the frame length in
 * whole milliseconds from a display's refresh rate. Each row's label or rate is streamed into a
 * failing expectation, so the row that failed is named.
 */
#include "canvas/GesturePace.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(GesturePaceTest, DuringAGestureTheViewFollowsAtMostOnceAFrame)
{
    // Follow is built here from, in order, whether the view last followed within a gesture, the
    // milliseconds since that follow, and the frame length; wait is the expected delay.
    const struct {
        const char* what;
        GesturePace::Follow follow;
        int wait;
    } cases[] = {
        {"last followed out of a gesture: the gesture's first change", {false, 0, 16}, 0},
        {"a change just after a follow", {true, 0, 16}, 16},
        {"a change within the frame", {true, 5, 16}, 11},
        {"a change a frame after the follow", {true, 16, 16}, 0},
        {"a change long after", {true, 900, 16}, 0},
        {"a clock that went back", {true, -40, 16}, 16},
        {"a fast display", {true, 3, 6}, 3},
    };
    // The wait is what is left of the frame, 16 - 5 = 11 in the within-frame row, and never drops
    // below zero. A negative elapsed time waits a whole frame, and the first change of a gesture
    // waits none.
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
    // Rates are truncated from 1000 divided by the rate, so 144 Hz gives 6.94 and then 6, and 24
    // Hz gives 41. Zero, negative, 10 Hz, 100000 Hz, NaN and infinity all fall back to 16.
    for (const auto& c : cases)
        EXPECT_EQ(GesturePace::frameMs(c.rate), c.frameMs) << c.rate;
}

}  // namespace
