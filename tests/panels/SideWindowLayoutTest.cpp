// Where the side windows stand on a screen, y-up inside it, shown and tucked away.

#include "panels/SideWindowLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(SideWindowLayoutTest, TheProjectStripHangsAtTheLeftEdgeAndTucksAwayToItsLast25)
{
    const struct {
        QSizeF screen;
        bool shown;
        QRectF frame;
    } cases[] = {
        {{1920, 1200}, true, {0, 570, 243, 423}},
        {{1920, 1200}, false, {-218, 570, 243, 423}},
        {{1440, 900}, true, {0, 270, 243, 423}},  // h = 693: just room for the whole strip above the frame strip
        {{1280, 800}, true, {0, 252, 243, 341}},  // h = 593: the strip shortens to leave the frame strip's room
        {{1280, 800}, false, {-218, 252, 243, 341}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.height() << (c.shown ? " shown" : " tucked"));
        EXPECT_EQ(SideWindowLayout::projectStripFrame(c.screen, c.shown), c.frame);
    }
}

TEST(SideWindowLayoutTest, TheFrameStripLeavesThePalettesCornerFreeOnlyOnShortFullScreens)
{
    const struct {
        QSizeF area;
        bool fullScreen;
        QRectF frame;
    } cases[] = {
        {{1440, 900}, true, {0, -5, 1240, 252}},
        {{1680, 949}, true, {0, -5, 1480, 252}},
        {{1680, 950}, true, {0, -5, 1680, 252}},
        {{1680, 1050}, true, {0, -5, 1680, 252}},
        // On the desk the strip is as wide as the window was before full screen, on the screen's bottom.
        {{1280, 750}, false, {0, 0, 1280, 252}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.area.width() << "x" << c.area.height() << (c.fullScreen ? " full" : ""));
        EXPECT_EQ(SideWindowLayout::frameStripFrame(c.area, c.fullScreen), c.frame);
    }
}

TEST(SideWindowLayoutTest, TheNavigatorAndTheLayerPanelKeepTheirTabsOnScreen)
{
    const QSizeF screen(1440, 900);
    EXPECT_EQ(SideWindowLayout::navigatorFrame(screen, true), QRectF(0, 693, 243, 182));
    EXPECT_EQ(SideWindowLayout::navigatorFrame(screen, false), QRectF(-218, 693, 243, 182));
    EXPECT_EQ(SideWindowLayout::layerPanelFrame(screen, true, false), QRectF(1228, 476, 212, 217));
    EXPECT_EQ(SideWindowLayout::layerPanelFrame(screen, false, false), QRectF(1415, 476, 212, 217));
    // In full screen it stands lower, clear of the full-screen panel's top.
    EXPECT_EQ(SideWindowLayout::layerPanelFrame(screen, true, true), QRectF(1228, 158, 212, 217));
}

TEST(SideWindowLayoutTest, TheLeftColumnStandsUnderTheWindowsMenuBarWhereItReachesIntoTheNavigatorsPlace)
{
    // y-up bands in a 1366 x 768 screen, whose navigator's place spans y 561 to 743 and x 0 to 243.
    const QSizeF screen(1366, 768);
    const struct {
        const char* what;
        QRectF band;
        double top;
    } cases[] = {
        {"a window filling the screen: title and menu bar down to 39", {0, 729, 1366, 39}, 39},
        {"a window at the left edge lower down", {0, 600, 1000, 40}, 168},
        {"the band only touching the place's top", {0, 743, 1366, 25}, 25},
        {"a window right of the navigator's place", {243, 600, 1000, 168}, 25},
        {"a full-screen window's menu bar above the place", {0, 750, 1366, 18}, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const double top = SideWindowLayout::leftColumnTop(screen, c.band);
        EXPECT_EQ(top, c.top);
        // Shown or tucked away, the navigator and the project strip under it keep clear of the band, and the
        // strip still leaves the frame strip's room along the bottom.
        for (const bool shown : {true, false}) {
            const QRectF navigator = SideWindowLayout::navigatorFrame(screen, shown, top);
            const QRectF strip = SideWindowLayout::projectStripFrame(screen, shown, top);
            EXPECT_EQ(navigator.y() + navigator.height(), screen.height() - top);
            EXPECT_EQ(strip.y() + strip.height(), navigator.y());
            EXPECT_EQ(strip.y(), SideWindowLayout::kFrameStripHeight);
            EXPECT_FALSE(navigator.intersects(c.band));
        }
    }
}

}  // namespace
