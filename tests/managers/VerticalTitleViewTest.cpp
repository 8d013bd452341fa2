/*
 * Checks that a click on the tucked-away strip posts the show-file-manager notice once, and that a
 * press released far off the strip posts nothing more.
 */
#include "ManagersFixture.h"
#include "managers/VerticalTitleView.h"
#include "platform/NotificationNames.h"

#include <gtest/gtest.h>

namespace {

using VerticalTitleViewTest = ManagersFixture;

TEST_F(VerticalTitleViewTest, AClickOnTheTuckedAwayStripAsksForItOnceAndADragOffItDoesNot)
{
    VerticalTitleView tab;
    tab.resize(25, 400);
    NoticeSpy asked(kShowFileManagerNotification);
    click(&tab, QPointF(12, 200));
    EXPECT_EQ(asked.notices.size(), 1);
    mouse(&tab, QEvent::MouseButtonPress, QPointF(12, 200), Qt::LeftButton);
    // The release at x 300 is well outside the 25-wide strip, so the count must stay at one.
    mouse(&tab, QEvent::MouseButtonRelease, QPointF(300, 200), Qt::NoButton);
    EXPECT_EQ(asked.notices.size(), 1);
}

}  // namespace
