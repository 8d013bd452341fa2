#include "panels/ScrollVCGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A 300 x 200 container, the size a panel gives it, with content of the given size.
ScrollVCGeometry container(QSizeF content)
{
    ScrollVCGeometry g;
    g.setViewSize(QSizeF(300, 200));
    g.setContentSize(content);
    return g;
}

double yo(const ScrollVCGeometry& g)
{
    return -g.contentFrame().y();
}

double xo(const ScrollVCGeometry& g)
{
    return -g.contentFrame().x();
}

TEST(ScrollVCGeometryTest, BarsAppearAsTheContentNeedsThem)
{
    const struct {
        QSizeF content;
        int type;
        QRectF bounds;
        QSizeF contentSize;
    } cases[] = {
        {{100, 100}, 0, {0, 0, 300, 200}, {300, 200}},     // fits: the content is as large as the bounds
        {{300, 200}, 0, {0, 0, 300, 200}, {300, 200}},     // exactly fits
        {{400, 100}, 1, {0, 20, 300, 180}, {400, 180}},    // wider only: a bar along the bottom
        {{400, 0}, 1, {0, 20, 300, 180}, {400, 180}},      // a strip of height 0
        {{400, 190}, 3, {0, 20, 280, 180}, {400, 190}},    // wider, and taller than the height left over
        {{100, 300}, 2, {0, 0, 280, 200}, {280, 300}},     // taller only
        {{290, 300}, 3, {0, 20, 280, 180}, {290, 300}},    // taller, and wider than the width left over
        {{280, 300}, 2, {0, 0, 280, 200}, {280, 300}},     // taller, and just fits the width left over
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.content.width() << " x " << c.content.height());
        const ScrollVCGeometry g = container(c.content);
        EXPECT_EQ(g.type(), c.type);
        EXPECT_EQ(g.boundsFrame(), c.bounds);
        EXPECT_EQ(g.contentSize(), c.contentSize);
        EXPECT_EQ(g.horizontalBarFrame(), QRectF(0, 0, c.bounds.width(), 20));
        EXPECT_EQ(g.verticalBarFrame(), QRectF(280, c.bounds.y(), 20, c.bounds.height()));
    }
}

TEST(ScrollVCGeometryTest, KnobsShowTheVisibleShareOfTheContent)
{
    ScrollVCGeometry g = container({600, 100});
    EXPECT_DOUBLE_EQ(g.horizontalKnobFrame().width(), 150);  // 300 of 600
    EXPECT_DOUBLE_EQ(g.horizontalKnobFrame().x(), 0);
    g.setHorizontalValue(1);
    EXPECT_DOUBLE_EQ(g.horizontalKnobFrame().x(), 150);
    EXPECT_DOUBLE_EQ(xo(g), 300);

    g = container({100, 800});
    EXPECT_DOUBLE_EQ(g.verticalKnobFrame().height(), 50);  // 200 of 800
    EXPECT_DOUBLE_EQ(g.verticalKnobFrame().y(), 0);        // y-up: the bottom of the content shows
}

TEST(ScrollVCGeometryTest, AKnobIsNeverTooShortToGrabAndStillReachesBothEnds)
{
    const struct {
        QSizeF view;
        QSizeF content;
        bool vertical;
        double knob;    // its length along the bar
        double travel;  // the bar's length less the knob's
    } cases[] = {
        {{300, 200}, {280, 133'000}, true, 24, 176},   // thousands of rows: the share would be 0.3 points
        {{300, 200}, {280, 1'600}, true, 25, 175},     // a share just over the shortest stays the share
        {{300, 200}, {280, 2'000}, true, 24, 176},     // 20 points of share
        {{300, 200}, {90'000, 100}, false, 24, 276},   // the same across
        {{300, 18}, {280, 5'000}, true, 18, 0},        // a bar shorter than the shortest knob: the knob fills it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.content.width() << " x " << c.content.height() << " in "
                                        << c.view.height());
        ScrollVCGeometry g;
        g.setViewSize(c.view);
        g.setContentSize(c.content);
        const QRectF knob = c.vertical ? g.verticalKnobFrame() : g.horizontalKnobFrame();
        EXPECT_DOUBLE_EQ(c.vertical ? knob.height() : knob.width(), c.knob);
        EXPECT_DOUBLE_EQ(c.vertical ? g.verticalHeight() : g.horizontalWidth(), c.travel);

        // Grabbed in its middle and dragged far past either end, the knob carries the content to that end.
        const QRectF bar = c.vertical ? g.verticalBarFrame() : g.horizontalBarFrame();
        const QPointF grab = bar.topLeft() + knob.center();
        const QPointF far = c.vertical ? QPointF(0, 1e6) : QPointF(1e6, 0);
        g.scrollBarBeginMoveWithPoint(grab);
        EXPECT_TRUE(g.isScroll());
        g.scrollBarMoveWithPoint(grab + far);
        const double end = c.vertical ? g.sizeOffset().height() : g.sizeOffset().width();
        EXPECT_DOUBLE_EQ(c.vertical ? yo(g) : xo(g), c.travel > 0 ? end : 0);
        g.scrollBarEndMoveWithPoint(grab - far);
        EXPECT_DOUBLE_EQ(c.vertical ? yo(g) : xo(g), 0);
        EXPECT_FALSE(std::isnan(c.vertical ? g.verticalValue() : g.horizontalValue()));
    }
}

TEST(ScrollVCGeometryTest, ScrollValueRunsFromTopToBottom)
{
    const struct {
        QSizeF content;
        float set;
        double yo;
        float value;
    } cases[] = {
        {{280, 600}, 0.0f, 400, 0.0f},    // the content's top
        {{280, 600}, 1.0f, 0, 1.0f},      // its bottom
        {{280, 600}, 0.5f, 200, 0.5f},
        {{280, 600}, -1.0f, 400, 0.0f},   // clamped
        {{280, 600}, 2.0f, 0, 1.0f},
        {{300, 150}, 0.0f, 0, 1.0f},      // nothing to scroll: always 1
        {{600, 600}, 0.0f, 420, 0.0f},    // both bars: the top is reached in full
        {{600, 600}, 1.0f, 0, 1.0f},
        {{600, 190}, 0.0f, 10, 0.0f},     // both bars, the content between the two heights
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.content.width() << " x " << c.content.height() << " set " << c.set);
        ScrollVCGeometry g = container(c.content);
        g.scrollMove(QPointF(100, 0));  // any horizontal offset goes back to 0
        g.setScrollValue(c.set);
        EXPECT_DOUBLE_EQ(yo(g), c.yo);
        EXPECT_DOUBLE_EQ(xo(g), 0);
        EXPECT_FLOAT_EQ(g.scrollValue(), c.value);
    }
}

TEST(ScrollVCGeometryTest, NewContentSizeKeepsTheOffsetsWithinRange)
{
    ScrollVCGeometry g = container({600, 600});
    g.setContentOffset(QPointF(-250, 300));  // x as an origin, y as an offset
    EXPECT_DOUBLE_EQ(xo(g), 250);
    EXPECT_DOUBLE_EQ(yo(g), 300);
    EXPECT_EQ(g.contentOffset(), QPointF(250, -300));

    const struct {
        QSizeF content;
        double xo;
        double yo;
    } steps[] = {
        {{600, 600}, 250, 300},  // the same size keeps both
        {{400, 400}, 120, 220},  // items removed: clamped to the smaller ranges
        {{800, 800}, 120, 220},  // items added: kept
        {{100, 100}, 0, 0},      // nothing to scroll
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << s.content.width() << " x " << s.content.height());
        g.setContentSize(s.content);
        EXPECT_DOUBLE_EQ(xo(g), s.xo);
        EXPECT_DOUBLE_EQ(yo(g), s.yo);
    }
}

TEST(ScrollVCGeometryTest, TheWheelMovesTenPointsANotchAndStopsAtTheEnds)
{
    const struct {
        QPointF notches;
        double xo;
        double yo;
    } steps[] = {
        {{0, 1}, 0, 10},       // away from the user: the content moves down, its upper part shows
        {{0, 3}, 0, 40},
        {{0, -5}, 0, 0},       // stops at the bottom
        {{0, 100}, 0, 420},    // and at the top
        {{-2, 0}, 20, 420},    // a positive x moves the content right
        {{1, 0}, 10, 420},
        {{5, 0}, 0, 420},
        {{-100, -0.5}, 320, 415},
    };
    ScrollVCGeometry g = container({600, 600});
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << s.notches.x() << ", " << s.notches.y());
        g.scrollWheel(s.notches);
        EXPECT_DOUBLE_EQ(xo(g), s.xo);
        EXPECT_DOUBLE_EQ(yo(g), s.yo);
        EXPECT_DOUBLE_EQ(g.horizontalValue(), s.xo / 320);
        EXPECT_DOUBLE_EQ(g.verticalValue(), s.yo / 420);
    }

    ScrollVCGeometry fits = container({100, 100});
    fits.scrollWheel({-3, 3});
    EXPECT_EQ(fits.contentFrame(), QRectF(0, 0, 300, 200));
}

TEST(ScrollVCGeometryTest, AKnobDraggedPastItsEndFollowsAgainOnlyFromWhereItStopped)
{
    // 280 x 800 content: the vertical knob is 50 high on a 200 track (travel 150), its bar at x 280.
    ScrollVCGeometry g = container({280, 800});
    enum Phase { Begin, Move, End };
    const struct {
        Phase phase;
        double pointerY;
        double knobY;
    } steps[] = {
        {Begin, 25, 0},
        {Move, 100, 75},
        {Move, 400, 150},  // stops at the top of the track
        {Move, 190, 150},  // coming back, still beyond where it stopped
        {Move, 150, 125},  // follows from the point where it stopped (175)
        {End, 135, 110},
        {Move, 0, 110},    // after the release nothing follows
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.pointerY);
        const QPointF p(290, s.pointerY);
        switch (s.phase) {
        case Begin: g.scrollBarBeginMoveWithPoint(p); break;
        case Move: g.scrollBarMoveWithPoint(p); break;
        case End: g.scrollBarEndMoveWithPoint(p); break;
        }
        EXPECT_DOUBLE_EQ(g.verticalKnobFrame().y(), s.knobY);
        EXPECT_DOUBLE_EQ(yo(g), 600 * s.knobY / 150);
    }
    EXPECT_FALSE(g.isScroll());
    EXPECT_FALSE(g.isVScroll());
}

TEST(ScrollVCGeometryTest, APressBesideTheKnobGrabsNothing)
{
    const struct {
        QSizeF content;
        QPointF press;
        bool grabs;
    } cases[] = {
        {{280, 800}, {290, 25}, true},     // on the vertical knob
        {{280, 800}, {290, 150}, false},   // on its track above the knob
        {{280, 800}, {150, 25}, false},    // on the content
        {{600, 100}, {40, 10}, true},      // on the horizontal knob
        {{600, 100}, {200, 10}, false},    // on its track
        {{100, 100}, {290, 10}, false},    // no bars at all
    };
    for (const auto& c : cases) {
        ScrollVCGeometry g = container(c.content);
        g.scrollBarBeginMoveWithPoint(c.press);
        EXPECT_EQ(g.isScroll(), c.grabs) << c.press.x() << "," << c.press.y();
        g.scrollBarMoveWithPoint(c.press + QPointF(30, 30));
        if (!c.grabs) {
            EXPECT_DOUBLE_EQ(xo(g), 0);
            EXPECT_DOUBLE_EQ(yo(g), 0);
        }
    }
}

}  // namespace
