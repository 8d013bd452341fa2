// Where the side windows stand on a screen, y-up inside it, shown and tucked away.

#include "panels/SideWindowLayout.h"

#include <gtest/gtest.h>

#include <utility>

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

// On a short screen in full screen the palette and the layer panel stand in the bottom right corner, which is
// as wide as the panel.
TEST(SideWindowLayoutTest, TheFrameStripLeavesTheCornerOfThePaletteAndTheLayerPanelFreeOnlyOnShortFullScreens)
{
    const struct {
        QSizeF area;
        bool fullScreen;
        QRectF frame;
    } cases[] = {
        {{1440, 900}, true, {0, -5, 1228, 252}},
        {{1680, 949}, true, {0, -5, 1468, 252}},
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

// The frame manager opens at its own size, centred 25 above the screen's foot, where none of the side windows
// stands when brought out; else it sinks to the foot at the frame strip's height, under the left column and the
// layer panel.
TEST(SideWindowLayoutTest, TheFrameManagerOpensWhereNoSideWindowComesOutOverIt)
{
    const QSizeF panel(1022, 420);
    const struct {
        QSizeF screen;
        bool sideWindows;
        double x;
        bool sunk;
    } cases[] = {
        {{1600, 1000}, true, 289, false},
        {{1920, 1080}, true, 449, false},
        {{1366, 768}, true, 172, true},  // the layer panel's place reaches down into it
        {{1024, 768}, true, 1, true},    // and the left column's tabs into its sides
        {{1024, 768}, false, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.width() << "x" << c.screen.height());
        QList<QRectF> places;
        if (c.sideWindows) {
            places = {SideWindowLayout::navigatorFrame(c.screen, true), SideWindowLayout::projectStripFrame(c.screen, true),
                      SideWindowLayout::layerPanelFrame(c.screen, true, false)};
        }
        const QRectF opening(c.x, 25, panel.width(), panel.height());
        ASSERT_EQ((c.screen.width() - panel.width()) / 2, c.x);
        const QRectF frame = SideWindowLayout::frameManagerFrame(opening, places);
        EXPECT_EQ(frame, c.sunk ? QRectF(c.x, 0, panel.width(), SideWindowLayout::kFrameStripHeight) : opening);
        for (const QRectF& place : places)
            EXPECT_FALSE(place.intersects(frame));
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
        const SideWindowLayout::LeftColumn column = SideWindowLayout::leftColumn(screen, c.band);
        EXPECT_EQ(column.top, c.top);
        // Shown or tucked away, the navigator and the project strip under it keep clear of the band, and the
        // strip still leaves the frame strip's room along the bottom.
        for (const bool shown : {true, false}) {
            const QRectF navigator = SideWindowLayout::navigatorFrame(screen, shown, column);
            const QRectF strip = SideWindowLayout::projectStripFrame(screen, shown, column);
            EXPECT_EQ(navigator.y() + navigator.height(), screen.height() - c.top);
            EXPECT_EQ(strip.y() + strip.height(), navigator.y());
            EXPECT_EQ(strip.y(), SideWindowLayout::kFrameStripHeight);
            EXPECT_FALSE(navigator.intersects(c.band));
        }
    }
}

TEST(SideWindowLayoutTest, NoSideWindowCoversTheWindowsTitleAndMenuBarWhereverTheWindowStands)
{
    // The band of a window whose frame's top-left stands at (x, y) below the screen's top-left, as wide as
    // the window and 45 high (a window manager's title and a menu bar), y-up in the screen.
    constexpr double kBand = 45;
    const struct {
        QSizeF screen;
        double windowWidth;
    } screens[] = {{{1024, 768}, 981}, {{1280, 800}, 1100}, {{1366, 768}, 1366}, {{1600, 1000}, 1200}};
    for (const auto& s : screens) {
        for (double y = 0; y + kBand <= s.screen.height(); y += 10) {
            for (const double x : {0.0, 20.0, 240.0, s.screen.width() - s.windowWidth, s.screen.width() - 300}) {
                SCOPED_TRACE(testing::Message() << s.screen.width() << "x" << s.screen.height() << ", window at " << x
                                                << "," << y);
                const QRectF band(x, s.screen.height() - y - kBand, s.windowWidth, kBand);
                const QRectF onScreen(QPointF(0, 0), s.screen);
                const SideWindowLayout::LeftColumn column = SideWindowLayout::leftColumn(s.screen, band);
                const QRectF navigator = SideWindowLayout::navigatorFrame(s.screen, true, column);
                const QRectF strip = SideWindowLayout::projectStripFrame(s.screen, true, column);
                // The strip hangs under the navigator, and keeps its buttons and a project in view.
                EXPECT_EQ(strip.y() + strip.height(), navigator.y());
                EXPECT_GE(strip.height(), SideWindowLayout::kProjectStripLeastHeight);
                for (const bool shown : {true, false}) {
                    const std::pair<const char*, QRectF> frames[] = {
                        {"navigator", SideWindowLayout::navigatorFrame(s.screen, shown, column)},
                        {"project strip", SideWindowLayout::projectStripFrame(s.screen, shown, column)},
                        {"layer panel", SideWindowLayout::layerPanelFrame(s.screen, shown, false, band)},
                    };
                    for (const auto& [name, frame] : frames) {
                        SCOPED_TRACE(testing::Message() << name << (shown ? " shown" : " tucked away"));
                        EXPECT_FALSE(frame.intersects(band));
                        // Tucked away, its tab at least is on the screen.
                        EXPECT_GE(frame.intersected(onScreen).width(), SideWindowLayout::kTabWidth);
                        EXPECT_GE(frame.y(), 0);
                        EXPECT_LE(frame.y() + frame.height(), s.screen.height());
                    }
                }
                // The frame strip on the desk, as wide as the window was, from the screen's left edge.
                const QRectF frames = SideWindowLayout::frameStripFrame(QSizeF(s.windowWidth, 700), false, band);
                EXPECT_FALSE(frames.intersects(band));
                EXPECT_LE(frames.y() + frames.height(), s.screen.height());
            }
        }
    }
}

TEST(SideWindowLayoutTest, ASideWindowInTheBandsWayStandsUnderItWhereItFitsElseOverIt)
{
    const QSizeF screen(1024, 768);
    const struct {
        const char* what;
        QRectF band;
        SideWindowLayout::LeftColumn column;
        double layerTop;    // y-up of the layer panel's top
        double framesFoot;  // y-up of the desk's frame strip's foot
    } cases[] = {
        {"clear of everything", {300, 300, 400, 45}, {25, 252}, 561, 0},
        {"the strip ends over a band low at the left", {0, 230, 981, 45}, {25, 275}, 561, 275},
        {"under a band across the navigator's place", {0, 600, 981, 45}, {168, 252}, 561, 0},
        // The band across the strip's place leaves too little of it over the band or under the navigator
        // under the band, unless the strip reaches into the frame strip's room.
        {"under a band across the strip's place", {0, 450, 981, 45}, {318, 0}, 450, 0},
        // A band as deep as a window manager's tall title with a menu bar of two rows.
        {"over a band too low for the layer panel under it", {43, 200, 981, 160}, {25, 360}, 577, 360},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SideWindowLayout::LeftColumn column = SideWindowLayout::leftColumn(screen, c.band);
        EXPECT_EQ(column.top, c.column.top);
        EXPECT_EQ(column.floor, c.column.floor);
        const QRectF layers = SideWindowLayout::layerPanelFrame(screen, true, false, c.band);
        EXPECT_EQ(layers.y() + layers.height(), c.layerTop);
        EXPECT_EQ(SideWindowLayout::frameStripFrame(QSizeF(981, 700), false, c.band).y(), c.framesFoot);
    }
}

}  // namespace
