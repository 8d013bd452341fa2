/*
 * Tests PTCursor against the application's override cursor: setting an image, blanking, resetting,
 * and the locks during which those calls change nothing. The override cursor is shared by the
 * whole application, so the fixture destructor unlocks and resets after every test, keeping one
 * test's cursor or lock from reaching the next.
 */
#include "canvas/PTCursor.h"
#include "CanvasTestEvents.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

QImage cursorImage()
{
    // Any non-null image will do as a cursor here.
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return image;
}

class PTCursorTest : public testing::Test {
protected:
    ~PTCursorTest() override
    {
        // Unlocking comes first because a reset is ignored while the cursor is locked.
        cursor.resetClear();
        cursor.resetCursor();
    }
    PTCursor cursor;
};

TEST_F(PTCursorTest, ShowsHidesAndResets)
{
    EXPECT_FALSE(cursor.setCursorWithImage(QImage()));
    EXPECT_FALSE(cursor.isCustomCursor());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    EXPECT_TRUE(cursor.setCursorWithImage(cursorImage()));
    EXPECT_TRUE(cursor.isCustomCursor());
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    // The image cursor's hot spot is its top-left pixel.
    EXPECT_EQ(QGuiApplication::overrideCursor()->hotSpot(), QPoint(0, 0));

    cursor.clearCursor();
    EXPECT_TRUE(cursor.isEmptyCursor());
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);

    cursor.resetCursor();
    EXPECT_FALSE(cursor.isEmptyCursor());
    EXPECT_FALSE(cursor.isCustomCursor());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the arrow is back, with no override left";
}

TEST_F(PTCursorTest, LockedChangesAreIgnored)
{
    cursor.lockClear();
    // While locked, setting a cursor answers yes but changes nothing, even for a null image.
    EXPECT_TRUE(cursor.setCursorWithImage(cursorImage())) << "answers yes while locked";
    EXPECT_TRUE(cursor.setCursorWithImage(QImage()));
    EXPECT_FALSE(cursor.isCustomCursor());
    cursor.clearCursor();
    EXPECT_FALSE(cursor.isEmptyCursor());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    cursor.resetClear();
    cursor.clearCursor();
    cursor.lockClear();
    // The lock taken after blanking keeps the blank cursor through the reset.
    cursor.resetCursor();
    EXPECT_TRUE(cursor.isEmptyCursor()) << "reset is ignored while locked";
}

TEST_F(PTCursorTest, ANewTimedLockReplacesThePendingOne)
{
    cursor.lockForTimeSeconds(5);
    // The second timed lock replaces the 5-second one, so clearing is allowed again after about
    // 0.1 s.
    cursor.lockForTimeSeconds(0.1);
    EXPECT_FALSE(cursor.canClear());
    EXPECT_TRUE(waitUntil([this] { return cursor.canClear(); }));
}

TEST_F(PTCursorTest, ResetClearUnlocksAtOnce)
{
    cursor.lockForTimeSeconds(5);
    cursor.resetClear();
    EXPECT_TRUE(cursor.canClear());
    cursor.clearCursor();
    EXPECT_TRUE(cursor.isEmptyCursor());
}

// An open-ended lock taken while a timed one is pending stays until it is released.
TEST_F(PTCursorTest, LockClearCancelsAPendingTimedLock)
{
    cursor.lockForTimeSeconds(0.05);
    cursor.lockClear();
    // Waits past the 50 ms timer; clearing is still refused because lockClear cancelled the
    // pending timed lock.
    ASSERT_TRUE(waitPastTimers(50));
    EXPECT_FALSE(cursor.canClear());
    cursor.clearCursor();
    EXPECT_FALSE(cursor.isEmptyCursor());
}

}  // namespace
