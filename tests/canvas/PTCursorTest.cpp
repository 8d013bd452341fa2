#include "canvas/PTCursor.h"

#include <QGuiApplication>

#include <chrono>

#include <gtest/gtest.h>

namespace {

QImage cursorImage()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return image;
}

class PTCursorTest : public testing::Test {
protected:
    PTCursorTest()
    {
        cursor.setClock([this] { return now; });
    }
    ~PTCursorTest() override
    {
        cursor.resetClear();
        cursor.resetCursor();
    }
    void advance(double seconds)
    {
        now += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
    }

    std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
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
    EXPECT_TRUE(cursor.setCursorWithImage(cursorImage())) << "answers yes while locked";
    EXPECT_TRUE(cursor.setCursorWithImage(QImage()));
    EXPECT_FALSE(cursor.isCustomCursor());
    cursor.clearCursor();
    EXPECT_FALSE(cursor.isEmptyCursor());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    cursor.resetClear();
    cursor.clearCursor();
    cursor.lockClear();
    cursor.resetCursor();
    EXPECT_TRUE(cursor.isEmptyCursor()) << "reset is ignored while locked";
}

TEST_F(PTCursorTest, ATimedLockEndsOnItsClock)
{
    const struct {
        double seconds;
        double stillLockedAfter;
    } rows[] = {{5, 4.999}, {0.1, 0.099}, {0.01, 0.009}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.seconds);
        cursor.lockForTimeSeconds(row.seconds);
        advance(row.stillLockedAfter);
        EXPECT_FALSE(cursor.canClear());
        cursor.clearCursor();
        EXPECT_FALSE(cursor.isEmptyCursor());
        advance(row.seconds - row.stillLockedAfter);
        EXPECT_TRUE(cursor.canClear());
    }
    cursor.lockForTimeSeconds(0);
    EXPECT_TRUE(cursor.canClear()) << "no time at all";
    cursor.lockForTimeSeconds(1e300);
    advance(365.0 * 24 * 3600);
    EXPECT_TRUE(cursor.canClear()) << "an absurd lock is held to a month";
}

TEST_F(PTCursorTest, ANewTimedLockReplacesThePendingOne)
{
    cursor.lockForTimeSeconds(5);
    cursor.lockForTimeSeconds(0.1);
    EXPECT_FALSE(cursor.canClear());
    advance(0.1);
    EXPECT_TRUE(cursor.canClear());
    cursor.lockForTimeSeconds(0.1);
    cursor.lockForTimeSeconds(5);
    advance(1);
    EXPECT_FALSE(cursor.canClear());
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
    advance(10);
    EXPECT_FALSE(cursor.canClear());
    cursor.clearCursor();
    EXPECT_FALSE(cursor.isEmptyCursor());
}

}  // namespace
