// The window's zoom limits and frame, the zoom items and the project strip's place: the numbers the
// screen decides.

#include "panels/MainWindowGeometry.h"
#include "app/ZoomMenuItems.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(MainWindowGeometryTest, TheScreenSetsTheLimitsAndTheWindowStartsCentredAtTheSmallest)
{
    const struct {
        QRect screen;  // usable area
        float min, max;
        QRect frame;  // at the minimum
    } cases[] = {
        {{0, 0, 1440, 880}, 1.0f, 1.125f, {80, 65, 1280, 750}},
        {{0, 0, 1280, 780}, 1.0f, 1.0f, {0, 15, 1280, 750}},          // the design size just fits
        {{0, 0, 1024, 748}, 0.8f, 0.8f, {0, 74, 1024, 600}},          // too small: shrunk to fit
        {{0, 0, 2560, 1420}, 1.0f, 1.89333f, {640, 335, 1280, 750}},
        {{1920, 24, 1440, 880}, 1.0f, 1.125f, {2000, 89, 1280, 750}},  // a second screen keeps its origin
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x() << "," << c.screen.y() << " " << c.screen.width());
        const MainWindowGeometry::ZoomLimits limits = MainWindowGeometry::zoomLimits(c.screen.size());
        EXPECT_FLOAT_EQ(limits.min, c.min);
        EXPECT_NEAR(limits.max, c.max, 1e-5);
        EXPECT_EQ(MainWindowGeometry::frame(c.screen, limits.min), c.frame);
    }
    EXPECT_EQ(MainWindowGeometry::frame({0, 0, 1440, 880}, 1.1).size(), QSize(1408, 825));
}

// The controls' minimum size widens the window about the screen's centre, never off its top-left corner.
TEST(MainWindowGeometryTest, TheWindowGrowsToItsMinimumAndStaysOnTheScreen)
{
    const struct {
        QRect screen;
        QSize minimum;
        QRect frame;
    } cases[] = {
        {{0, 0, 1366, 736}, {1336, 650}, {15, 0, 1336, 736}},         // a laptop screen less its panel
        {{0, 0, 1440, 880}, {1000, 600}, {80, 65, 1280, 750}},        // the design size is already larger
        {{100, 20, 1024, 600}, {1336, 650}, {100, 20, 1336, 650}},   // too small: the corner stays on it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.width() << " x " << c.screen.height());
        const float zoom = MainWindowGeometry::zoomLimits(c.screen.size()).min;
        EXPECT_EQ(MainWindowGeometry::frame(c.screen, zoom, c.minimum), c.frame);
    }
}

// The window manager's title bar and borders take room from the client: the limits come from what is left,
// and the framed window is what fits and is centred, its title bar never above or left of the area.
TEST(MainWindowGeometryTest, TheFramedWindowFitsTheAreaWithItsTitleBarOnIt)
{
    const QMargins none, titleBar(0, 24, 0, 0), allSides(4, 24, 4, 4);
    const struct {
        QRect screen;
        QMargins margins;
        QSize minimum;
        bool atMax;  // otherwise at the smallest degree
        float min, max;
        QRect client;
    } cases[] = {
        {{0, 0, 1366, 768}, none, {1000, 600}, false, 1.0f, 1.024f, {43, 9, 1280, 750}},
        {{0, 0, 1366, 768}, titleBar, {1000, 600}, false, 0.992f, 0.992f, {48, 24, 1270, 744}},
        {{0, 0, 1366, 768}, allSides, {1000, 600}, false, 0.986667f, 0.986667f, {51, 24, 1263, 740}},
        {{0, 0, 1600, 1000}, allSides, {1000, 600}, false, 1.0f, 1.24375f, {160, 135, 1280, 750}},
        {{0, 0, 1600, 1000}, allSides, {1000, 600}, true, 1.0f, 1.24375f, {4, 43, 1592, 933}},
        {{1920, 24, 1600, 1000}, titleBar, {1000, 600}, true, 1.0f, 1.25f, {1920, 67, 1600, 938}},
        // Smaller than the controls' minimum: the window keeps it, its frame's corner on the area's corner.
        {{100, 20, 1024, 600}, allSides, {1336, 650}, false, 0.762667f, 0.762667f, {104, 44, 1336, 650}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.width() << " x " << c.screen.height() << " margins "
                                        << c.margins.left() << "," << c.margins.top() << " max " << c.atMax);
        const MainWindowGeometry::ZoomLimits limits = MainWindowGeometry::zoomLimits(c.screen.size(), c.margins);
        EXPECT_NEAR(limits.min, c.min, 1e-5);
        EXPECT_NEAR(limits.max, c.max, 1e-5);
        const QRect client =
            MainWindowGeometry::frame(c.screen, c.atMax ? limits.max : limits.min, c.minimum, c.margins);
        EXPECT_EQ(client, c.client);
        const QRect framed = client.marginsAdded(c.margins);
        if (framed.width() <= c.screen.width() && framed.height() <= c.screen.height()) {
            EXPECT_TRUE(c.screen.contains(framed));
            EXPECT_LE(std::abs((framed.left() - c.screen.left()) - (c.screen.right() - framed.right())), 1);
            EXPECT_LE(std::abs((framed.top() - c.screen.top()) - (c.screen.bottom() - framed.bottom())), 1);
        } else {
            EXPECT_EQ(framed.topLeft(), c.screen.topLeft());
        }
    }
}

TEST(ZoomMenuItemsTest, OneItemPerTenthBetweenTheLimits)
{
    const struct {
        float min, max;
        QStringList titles;
    } cases[] = {
        {1.0f, 1.89333f, {"Normal", "110%", "120%", "130%", "140%", "150%", "160%", "170%", "Max"}},
        {1.0f, 1.125f, {"Normal", "Max"}},
        {1.0f, 1.04f, {}},  // the same tenth: no items
        {0.8f, 0.8f, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.max);
        EXPECT_EQ(ZoomMenuItems::titles(c.min, c.max), c.titles);
    }
}

TEST(ZoomMenuItemsTest, ATitleNamesItsDegreeWithinTheLimits)
{
    const struct {
        const char* title;
        float degree;
    } cases[] = {{"Normal", 1.0f}, {"Max", 1.6f}, {"110%", 1.1f}, {"150%", 1.5f}, {"250%", 1.6f}, {"50%", 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_FLOAT_EQ(ZoomMenuItems::degreeForTitle(QString::fromLatin1(c.title), 1.0f, 1.6f), c.degree);
    }
}

}  // namespace
