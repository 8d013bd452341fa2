#include "managers/ProjectCardLayout.h"
#include "managers/ProjectListLayout.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

void expectRect(const QRectF& actual, const QRectF& expected, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.x(), expected.x(), 0.05);
    EXPECT_NEAR(actual.y(), expected.y(), 0.05);
    EXPECT_NEAR(actual.width(), expected.width(), 0.05);
    EXPECT_NEAR(actual.height(), expected.height(), 0.05);
}

}  // namespace

TEST(ProjectCardLayoutTest, ListCardScalesAndMakesRoomForTheDeleteButtonWhenOpened)
{
    const double s = 60.0 / 145.0;
    for (bool opened : {false, true}) {
        SCOPED_TRACE(opened ? "opened" : "closed");
        const double u = opened ? 20 : 0;
        const ProjectCardLayout::Frames f = ProjectCardLayout::framesFor(0, 190, 60, opened);
        expectRect(f.frame, {2 + u, 2, 65.79, 50.90}, "frame picture");
        expectRect(f.player, {15 * s + 2 + u, 12 * s + 2, 52.97, 38.48}, "player");
        EXPECT_NEAR(f.player.bottom(), 45.45, 0.05);  // y-up: its top edge
        expectRect(f.nameField, {2 + 160 * s + u, 35.45, 190 - 160 * s - 6 - u, 18}, "name");
        expectRect(f.framesField, {2 + 160 * s + u, 20.45, 190 - 160 * s - 6 - u, 15}, "page count");
        expectRect(f.description, {2 + 175 * s + u, 3, 190 - 175 * s - 6 - u, 15.45}, "description");
        expectRect(f.deleteButton, {2, 13.33, 20, 20}, "delete");
        EXPECT_EQ(f.playButton.center(), f.player.center());
    }
}

TEST(ProjectCardLayoutTest, CarouselCardHasAFixedArrangement)
{
    const ProjectCardLayout::Frames f = ProjectCardLayout::framesFor(1, 190, 160, true);
    expectRect(f.frame, {10, 5, 170, 135}, "frame picture");
    expectRect(f.player, {20, 25, 150, 105}, "player");
    expectRect(f.backgroundMark, {110, 102, 60, 28}, "background mark");
    expectRect(f.playButton, {67, 49.5, 56, 56}, "play");
    expectRect(f.nameField, {15, 140, 160, 20}, "name");
    expectRect(f.deleteButton, {160, 130, 30, 30}, "delete");
}

TEST(ProjectCardLayoutTest, PlayButtonOnlyOnAnOpenedIdleUnselectedListCard)
{
    struct Case {
        int type;
        bool opened, selected, playing;
        bool play, del, texts;
    };
    const Case cases[] = {
        {0, true, false, false, true, true, true},    {0, false, false, false, false, false, true},
        {0, true, true, false, false, true, true},    {0, true, false, true, false, true, true},
        {1, true, false, false, false, true, false},  {1, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " opened " << c.opened << " selected "
                                        << c.selected << " playing " << c.playing);
        const ProjectCardLayout::EditState s = ProjectCardLayout::editStateFor(c.type, c.opened, c.selected, c.playing);
        EXPECT_EQ(s.playButtonVisible, c.play);
        EXPECT_EQ(s.deleteButtonVisible, c.del);
        EXPECT_EQ(s.textsVisible, c.texts);
    }
}

TEST(ProjectListLayoutTest, FirstRowAtTheTopAndContentNeverShorterThanTheView)
{
    EXPECT_EQ(ProjectListLayout::contentSize(3, 218, 400), QSizeF(198, 400));
    EXPECT_EQ(ProjectListLayout::contentSize(10, 218, 400), QSizeF(198, 600));
    EXPECT_EQ(ProjectListLayout::rowFrame(0, 600), QRectF(5, 540, 190, 60));
    EXPECT_EQ(ProjectListLayout::rowFrame(9, 600), QRectF(5, 0, 190, 60));
}

TEST(ProjectListLayoutTest, FreeRowAndDropRow)
{
    // Cards keep their rows before the free row and move one down from it on.
    EXPECT_EQ(ProjectListLayout::rowOfCard(0, 1), 0);
    EXPECT_EQ(ProjectListLayout::rowOfCard(1, 1), 2);
    EXPECT_EQ(ProjectListLayout::rowOfCard(3, -1), 3);
    struct Case {
        double y;
        qsizetype row;
    };
    // Content 300 high, 4 rows: y-up heights 300..240 are row 0; above the top and below the last row clamp.
    const Case cases[] = {{299, 0}, {241, 0}, {239, 1}, {130, 2}, {10, 3}, {-500, 3}, {350, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ProjectListLayout::rowAt(c.y, 300, 4), c.row) << "y " << c.y;
    EXPECT_EQ(ProjectListLayout::rowAt(10, 300, 0), 0);
}

TEST(ProjectListLayoutTest, EachRowShowsTheCardTheDragLeavesThere)
{
    // Every card of 6 dragged over every row: the free row shows none, every other row the card whose place among
    // the others (the dragged one left out) rowOfCard puts there, and each of the others shows once.
    constexpr qsizetype kCards = 6;
    for (qsizetype dragged = 0; dragged < kCards; ++dragged) {
        for (qsizetype freeRow = 0; freeRow < kCards; ++freeRow) {
            QList<qsizetype> shown;
            for (qsizetype row = 0; row < kCards; ++row) {
                const qsizetype card = ProjectListLayout::cardInRow(row, freeRow, dragged);
                SCOPED_TRACE(testing::Message() << "card " << dragged << " over row " << freeRow << ", row " << row);
                if (row == freeRow) {
                    EXPECT_EQ(card, -1);
                    continue;
                }
                ASSERT_NE(card, dragged);
                const qsizetype other = card < dragged ? card : card - 1;
                EXPECT_EQ(ProjectListLayout::rowOfCard(other, freeRow), row);
                shown.append(card);
            }
            EXPECT_EQ(QSet<qsizetype>(shown.cbegin(), shown.cend()).size(), kCards - 1);
        }
    }
    // Nothing dragged: each card in its own row.
    EXPECT_EQ(ProjectListLayout::cardInRow(4, -1, 2), 4);
    EXPECT_EQ(ProjectListLayout::cardInRow(4, 3, -1), 4);
}

TEST(ProjectListLayoutTest, RowsInSightWithARowMoreOnEachSide)
{
    struct Case {
        double top;
        double height;
        qsizetype rows;
        qsizetype first;
        qsizetype last;
    };
    const Case cases[] = {
        {0, 339, 2000, 0, 7},            // the top: rows 0..5 show, row 6 comes next
        {0, 339, 3, 0, 3},               // fewer rows than the area holds
        {60, 120, 2000, 0, 4},           // exactly rows 1 and 2
        {90, 120, 2000, 0, 5},           // rows 1 to 3, the first and last in part
        {119661, 339, 2000, 1993, 2000}, // scrolled to the end
        {0, 0, 2000, 0, 0},              // nothing visible
        {0, 339, 0, 0, 0},               // no rows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "top " << c.top << " height " << c.height << " rows " << c.rows);
        const auto [first, last] = ProjectListLayout::rowsInSight(c.top, c.height, c.rows);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(last, c.last);
    }
}

// The cards that keep their parts: those in sight and kSpareRows more on each side, within the list.
TEST(ProjectListLayoutTest, RowsKeepingPartsSurroundTheRowsInSight)
{
    constexpr qsizetype spare = ProjectListLayout::kSpareRows;
    struct Case {
        std::pair<qsizetype, qsizetype> inSight;
        qsizetype rows;
        std::pair<qsizetype, qsizetype> keeping;
    };
    const Case cases[] = {
        {{0, 9}, 5000, {0, 9 + spare}},
        {{100, 109}, 5000, {100 - spare, 109 + spare}},
        {{4991, 5000}, 5000, {4991 - spare, 5000}},
        {{0, 3}, 3, {0, 3}},
        {{0, 0}, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inSight.first);
        EXPECT_EQ(ProjectListLayout::rowsKeepingParts(c.inSight, c.rows), c.keeping);
    }
}

// A dragged card scrolls the list a step toward the edge it comes within 20 points of, by its own edge, and not
// at all elsewhere; in points down from the visible area's top, which is 424 high.
TEST(ProjectListLayoutTest, ADraggedCardScrollsTheListNearAnEdge)
{
    const double step = ProjectListLayout::kAutoScrollStep;
    struct Case {
        const char* where;
        double top;
        double step;
    };
    const Case cases[] = {
        {"in the middle", 180, 0},
        {"its foot 21 above the list's", 424 - 21 - 60, 0},
        {"its foot 20 above the list's", 424 - 20 - 60, step},
        {"held at the window's foot", 424 - 60, step},
        {"past the foot", 400, step},
        {"its top 21 below the list's", 21, 0},
        {"its top 20 below the list's", 20, -step},
        {"above the list", -16, -step},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(ProjectListLayout::autoScrollStep(c.top, c.top + 60, 424), c.step);
    }
    EXPECT_EQ(ProjectListLayout::autoScrollStep(-10, 500, 424), 0) << "taller than the area";
}
