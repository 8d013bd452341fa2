/*
 * Checks ShownReload::reloadNow against a table of window states, each Case pairing a check with
 * the answer expected. The one parameterised test runs once per case and prints the case's
 * description when the answer differs.
 */
#include "managers/ShownReload.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* what;
    ShownReload::Check check;
    bool reload;
};

class ShownReloadTest : public testing::TestWithParam<Case> {};

TEST_P(ShownReloadTest, MakesTheContentOnlyOnceTheWindowWasShownAtTwoChecks)
{
    EXPECT_EQ(ShownReload::reloadNow(GetParam().check), GetParam().reload) << GetParam().what;
}

// By the cases' names, the last field counts the waits left: at 0 the answer is true even for a
// window just shown, while with waits left a shown window reloads only when it was on the screen
// at the previous check too.
INSTANTIATE_TEST_SUITE_P(
    Checks, ShownReloadTest,
    testing::Values(Case{"hidden window", {false, false, false, 5}, true},
                    Case{"not yet on the screen", {true, false, false, 5}, false},
                    Case{"on the screen since this check: its first painting is this step", {true, true, false, 5}, false},
                    Case{"on the screen at the previous check too", {true, true, true, 5}, true},
                    Case{"gone from the screen again", {true, false, true, 5}, false},
                    Case{"never shown, no waits left", {true, false, false, 0}, true},
                    Case{"just shown, no waits left", {true, true, false, 0}, true}));

}  // namespace
