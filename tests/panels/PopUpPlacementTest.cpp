// A pop-up opens where its opener asks, moved the least it takes to lie whole in the view that holds it.

#include "panels/PopUpPlacement.h"

#include <gtest/gtest.h>

namespace {

TEST(PopUpPlacementTest, APopUpMovesTheLeastItTakesToLieWholeInItsView)
{
    const QRect view(0, 0, 900, 700);
    const struct {
        const char* what;
        QRect asked;
        QRect placed;
    } cases[] = {
        {"inside: where asked", {100, 100, 361, 346}, {100, 100, 361, 346}},
        {"over the right edge: moved left", {700, 100, 361, 346}, {539, 100, 361, 346}},
        {"over the left and top edges", {-40, -10, 361, 346}, {0, 0, 361, 346}},
        {"over the bottom edge: moved up", {100, 600, 212, 196}, {100, 504, 212, 196}},
        {"larger than the view: its top-left corner in it", {300, 300, 1000, 800}, {0, 0, 1000, 800}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PopUpPlacement::keptInside(c.asked, view), c.placed);
    }
    // A view that does not start at the origin.
    EXPECT_EQ(PopUpPlacement::keptInside({0, 0, 100, 100}, {243, 40, 700, 600}), QRect(243, 40, 100, 100));
}

}  // namespace
