#include "managers/FrameStripLayout.h"

#include <gtest/gtest.h>

namespace {

using namespace FrameStripLayout;

TEST(FrameStripLayout, TilesPerRowAndSpread)
{
    const QSizeF tile = tileSize(kMinZoom);
    ASSERT_EQ(tile, QSizeF(159, 123));
    const struct {
        qreal scrollWidth;
        float zoom;
        qsizetype count;
        qsizetype numPerRow;
        float spread;
    } rows[] = {
        {1000, kMinZoom, 20, 6, (980.0f - 906.0f) / 6.0f},  // W = 980, N = trunc(980 / 151)
        {1000, kMinZoom, 6, 6, 0},                          // a row's worth or less: no spread
        {1000, kMinZoom, 3, 6, 0},
        {1000, kMaxZoom, 20, 4, (980.0f - 4 * (240.0f - 8)) / 4.0f},
        {100, kMinZoom, 5, 1, (80.0f - 151.0f)},  // narrower than a tile: still one a row
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.scrollWidth << " wide, zoom " << row.zoom << ", " << row.count);
        const Strip s = strip(row.scrollWidth, 300, tileSize(row.zoom), row.count);
        EXPECT_EQ(s.numPerRow, row.numPerRow);
        EXPECT_FLOAT_EQ(s.offsetBetwFrames, row.spread);
    }
    EXPECT_NEAR(strip(1000, 300, tile, 20).offsetBetwFrames, 12.33, 0.01);
}

// The strip opens with the row of a slot in the middle of its view, or as near as its ends let it.
TEST(FrameStripLayout, TheScrollValueThatShowsASlot)
{
    const QSizeF tile = tileSize(kMinZoom);
    // 60 tiles, 6 a row: 10 rows of 133 points, 1,330 high, 300 of them in view (1,030 to scroll). Row r's
    // middle lies r x 133 + 66.5 below the top.
    const Strip many = strip(1000, 300, tile, 60);
    const struct {
        qsizetype slot;
        float value;
    } rows[] = {
        {0, 0},                                   // the first row: the top
        {7, (133 + 66.5f - 150) / 1030.0f},       // row 1, half the view under its middle
        {30, (5 * 133 + 66.5f - 150) / 1030.0f},  // row 5
        {59, 1},                                  // the last row: the foot
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.slot);
        EXPECT_NEAR(scrollValueShowing(row.slot, many, tile, 300), row.value, 1e-4);
    }
    // A strip that does not scroll.
    EXPECT_EQ(scrollValueShowing(1, strip(1000, 300, tile, 8), tile, 300), 0);
}

TEST(FrameStripLayout, SliderRangeScalesTheTileInSinglePrecision)
{
    const QSizeF large = tileSize(kMaxZoom);
    EXPECT_FLOAT_EQ(static_cast<float>(large.width()), 240.0f);
    EXPECT_EQ(large.height(), static_cast<qreal>(123.0f * (240.0f / 159.0f)));
    EXPECT_NEAR(large.height(), 185.66, 0.01);
}

TEST(FrameStripLayout, ContentAndSlots)
{
    const QSizeF tile = tileSize(kMinZoom);
    // 20 tiles, 6 a row: 4 rows of 133 points, more than the 300 visible.
    const Strip s = strip(1000, 300, tile, 20);
    EXPECT_EQ(s.contentSize, QSizeF(980, 4 * 133));
    // Few pages: the content fills the visible area, and row 0 still sits at its top.
    const Strip few = strip(1000, 300, tile, 2);
    EXPECT_EQ(few.contentSize.height(), 300);
    EXPECT_EQ(slotFrame(0, few, tile), QRectF(-5, 300 - 133 + 5, 159, 123));

    const float pitch = 159.0f - 8.0f + s.offsetBetwFrames;
    const QRectF seventh = slotFrame(7, s, tile);  // row 1, column 1
    EXPECT_FLOAT_EQ(static_cast<float>(seventh.x()), s.offsetBetwFrames / 2 + pitch - 5);
    EXPECT_EQ(seventh.y(), 532 - 2 * 133 + 5);

    // A gap at slot 2: the tiles from it on move one slot on.
    const QList<QRectF> gap = frames(4, 2, s, tile);
    EXPECT_EQ(gap[1], slotFrame(1, s, tile));
    EXPECT_EQ(gap[2], slotFrame(3, s, tile));
    EXPECT_EQ(gap[3], slotFrame(4, s, tile));
    EXPECT_EQ(frames(4, std::nullopt, s, tile)[2], slotFrame(2, s, tile));

    EXPECT_EQ(temporaryFrame(0), QRectF(1, 0, 72, 57));
    EXPECT_EQ(temporaryFrame(11), QRectF(74 * 11 + 1, 0, 72, 57));
}

TEST(FrameStripLayout, DropIndexFromCentrePoints)
{
    const QSizeF tile = tileSize(kMinZoom);
    const Strip s = strip(1000, 300, tile, 20);  // 6 a row, 532 high
    const qreal H = s.contentSize.height();
    const qreal column = 159 + s.offsetBetwFrames;  // the drop's column pitch
    // Remaining pages 1 .. 14 with a group 3 to 5 and a group 9 to 10.
    QList<qint64> pages;
    for (qint64 page = 1; page <= 14; ++page)
        pages.append(page);
    const auto keyFrame = [](qint64 page) -> qint64 {
        if (page >= 3 && page <= 5)
            return 3;
        if (page >= 9 && page <= 10)
            return 9;
        return page;
    };
    const struct {
        const char* what;
        QPointF centre;
        qsizetype index;
    } rows[] = {
        {"top left", {10, H - 10}, 0},
        {"above and left of the content: 0", {-50, H + 80}, 0},
        {"row 0, column 1", {s.offsetBetwFrames / 2 + column * 1.5, H - 60}, 1},
        {"row 0, column 3: a copy snaps to its key frame", {s.offsetBetwFrames / 2 + column * 3.5, H - 60}, 2},
        {"row 0, column 4: the group's last copy", {s.offsetBetwFrames / 2 + column * 4.5, H - 60}, 2},
        {"row 1, column 3: page 10 snaps to 9", {s.offsetBetwFrames / 2 + column * 3.5, H - 133 - 60}, 8},
        {"row 1, column 0", {10, H - 133 - 60}, 6},
        {"row 2, column 5: past the remaining tiles", {s.offsetBetwFrames / 2 + column * 5.5, H - 2 * 133 - 60}, 14},
        {"far below: clamped", {10, -1000}, 14},
    };
    for (const auto& row : rows)
        EXPECT_EQ(dropIndex(row.centre, s, tile, pages, keyFrame), row.index) << row.what;
}

TEST(FrameStripLayout, VisibleSlotsWithARowMoreOnEitherSide)
{
    const QSizeF tile = tileSize(kMinZoom);
    const Strip s = strip(1000, 300, tile, 5000);  // 6 a row, rows 133 apart, row r from 133 r + 5 to 133 r + 128
    const struct {
        const char* what;
        qreal top;
        qreal height;
        qsizetype count;
        SlotRange slots;
    } rows[] = {
        {"the top: rows 0 to 2 seen, row 3 coming", 0, 300, 5000, {0, 24}},
        {"row 0 out of sight stays as the margin", 128, 300, 5000, {0, 30}},
        {"row 1's last line seen", 260, 300, 5000, {0, 36}},
        {"row 1 out of sight: row 0 goes", 261, 300, 5000, {6, 36}},
        {"the middle", 133 * 400, 300, 5000, {399 * 6, 404 * 6}},
        {"the end: the last row is short", 133 * 832, 300, 5000, {831 * 6, 5000}},
        {"beyond the end", 133 * 2000, 300, 5000, {833 * 6, 5000}},
        {"one row", 0, 133, 6, {0, 6}},
        {"nothing to show", 0, 300, 0, {0, 0}},
        {"no visible area", 0, 0, 50, {0, 0}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(visibleSlots(s, tile, row.top, row.height, row.count), row.slots) << row.what;
}

}  // namespace
