/*
 * Checks the list of colour palettes: two of the application's, then the user's, then empty rows
 * and an add row. `make` writes the application's palettes to a temporary System.plist and builds
 * an ExtenDataModel over it and a fresh Extend.plist. It adds the user's palettes, then builds the
 * controller with that model and the recording delegate `Bar` and shows its view inside `host`.
 * Each test calls `make` first, since it alone creates `list`. The tests then drive the list
 * through selections, clears, full-screen switches and closing. They check row indexes, row
 * positions, edit flags, the model's ticket count (also after rereading the files) and the
 * delegate's counts.
 */
#include "panels/ColorTicketsSelectViewController.h"

#include "model/ExtenDataModel.h"
#include "panels/ColorTicketsItem.h"
#include "panels/ColorTicketsSelectViewControllerDelegate.h"
#include "panels/ImageButton.h"
#include "platform/PropertyList.h"

#include <QFile>
#include <QScrollArea>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each of the ten entries shares the given red and gets green tag/10, so tag 3 has green 0.3 and
// every tag of one palette differs. Alpha, blue, slide and the panel position are fixed.
QVariantList palette(double red)
{
    QVariantList colors;
    for (int tag = 0; tag < 10; ++tag)
        colors.append(QVariantMap{{"PTColorAlphaValueKey", 1.0}, {"PTColorRedValueKey", red},
                                  {"PTColorGreenValueKey", tag / 10.0}, {"PTColorBlueValueKey", 0.0},
                                  {"PTColorPanelSlideValueKey", 1.0}, {"PTColorPanelColorPositionXKey", 150.0},
                                  {"PTColorPanelColorPositionYKey", 150.0}});
    return colors;
}

// Counts the delegate calls: `changes` for each ticket-change notice and `gone` for each
// disappearance, which the tests compare with 0 or 1.
class Bar : public ColorTicketsSelectViewControllerDelegate {
public:
    void colorTicketsSelectViewControllerTicketsDidChange(ColorTicketsSelectViewController*) override { ++changes; }
    void colorTicketsSelectViewControllerDidDisapper(ColorTicketsSelectViewController*) override { ++gone; }
    int changes = 0;
    int gone = 0;
};

// The application's two palettes come first; `userPalettes` of the user's follow.
class ColorTicketsTest : public testing::Test {
protected:
    void make(int userPalettes)
    {
        // The previous case's view was made a child of `host` below. Deleting it keeps it from
        // lingering there beside the new one. The check limits this to a view that was loaded.
        if (list && list->isViewLoaded())
            delete list->view();
        // Each case starts from a fresh install: no palettes of the user's yet.
        QFile::remove(dir.filePath("Extend.plist"));
        // Inside this helper an ASSERT failure only returns from `make`, not from the test. The
        // two application palettes are red 0.2 and red 0.4.
        ASSERT_TRUE(PropertyList::write(dir.filePath("System.plist"), QVariantList{palette(0.2), palette(0.4)}));
        preferences = std::make_unique<ExtenDataModel>(dir.filePath("Extend.plist"), dir.filePath("System.plist"));
        // Each pass sets tag 0 of the current colours to red 10·i and saves them as a new ticket.
        // User palettes therefore differ at tag 0 (0, 10, 20, …), which the deletion test relies
        // on to see which palette moved.
        for (int i = 0; i < userPalettes; ++i) {
            preferences->setColorTagColor(0, QColor(10 * i, 0, 0));
            preferences->addToTicket();
        }
        // The controller is built only after the model holds all its palettes, and the view is
        // shown inside the 600×600 host.
        list = std::make_unique<ColorTicketsSelectViewController>();
        list->setPreferences(preferences.get());
        list->setDelegate(&bar);
        host.resize(600, 600);
        list->view()->setParent(&host);
        list->view()->show();
    }
    // Each row's palette index in display order; the cases expect -1 for an empty row.
    QList<qint64> indexes() const
    {
        QList<qint64> shown;
        for (const ColorTicketsItem* item : list->ticketsArray())
            shown.append(item->index());
        return shown;
    }
    // Rows from the top: each row's y in the document, the add row last.
    void expectStacked() const
    {
        // Rows are 30 pixels apart from y 0, so with five rows the add row sits at y 150.
        const QList<ColorTicketsItem*> rows = list->ticketsArray();
        for (qsizetype i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i]->y(), 30 * i) << i;
        EXPECT_EQ(list->addItem()->y(), 30 * rows.size());
    }

    QTemporaryDir dir;
    QWidget host;
    Bar bar;
    std::unique_ptr<ExtenDataModel> preferences;
    std::unique_ptr<ColorTicketsSelectViewController> list;
};

TEST_F(ColorTicketsTest, ShowsThePalettesThenEmptyRowsUpToFiveAndTheAddRow)
{
    struct Case {
        int user;
        QList<qint64> rows;
        bool scroller;
    };
    // With 0 user palettes, three empty rows pad the list to five. With 3, the five rows are all
    // palettes. With 5, seven rows exceed five, and only then is the scroll bar forced on.
    for (const Case& c : {Case{0, {0, 1, -1, -1, -1}, false}, Case{3, {0, 1, 2, 3, 4}, false},
                          Case{5, {0, 1, 2, 3, 4, 5, 6}, true}}) {
        SCOPED_TRACE(c.user);
        make(c.user);
        EXPECT_EQ(indexes(), c.rows);
        expectStacked();
        EXPECT_EQ(list->scrollView()->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn, c.scroller);
        // Only the user's palettes (index 2 and up) are editable; the application's rows and empty
        // rows (-1) are not.
        for (const ColorTicketsItem* item : list->ticketsArray())
            EXPECT_EQ(item->editEnable(), item->index() >= 2) << item->index();
        EXPECT_FALSE(list->addItem()->editEnable());
    }
}

// Opened from the full-screen bar the list shows its close button, in a band of its own over the rows, clear
// of the scroll bar and its arrow, and in a picture of its own, not the red delete buttons' beside it.
TEST_F(ColorTicketsTest, TheFullScreenCloseButtonStandsClearOfTheRowsInItsOwnPicture)
{
    // Five user palettes give seven rows, so the scroll bar is on, as in the comment above.
    make(5);
    // Switching back to false after true checks that leaving full screen restores the plain
    // layout.
    for (const bool fullScreen : {false, true, false}) {
        SCOPED_TRACE(fullScreen);
        list->setIsFullScreen(fullScreen);
        ImageButton* close = list->closeBtn();
        EXPECT_EQ(close->isVisibleTo(list->view()), fullScreen);
        const QRect rows = list->scrollView()->geometry();
        // 180 is six rows of 30; in full screen the close button's band takes 24 of them, leaving
        // 156.
        EXPECT_EQ(rows.height(), fullScreen ? 156 : 180);
        if (fullScreen) {
            EXPECT_FALSE(close->geometry().intersects(rows));
        }
        EXPECT_TRUE(list->view()->rect().contains(close->geometry()));
        expectStacked();
    }
    // Row 2 is the first user palette, so it has a delete button with a picture to compare
    // against.
    const QImage deleteButton = list->ticketsArray().at(2)->clearButton()->image();
    EXPECT_FALSE(deleteButton.isNull());
    EXPECT_NE(list->closeBtn()->image(), deleteButton);
}

TEST_F(ColorTicketsTest, ThePreviewShowsEachColourInItsCell)
{
    make(0);
    // Row 1 is the application's second palette (red 0.4).
    const QImage preview = list->ticketsArray().at(1)->processImage();
    ASSERT_EQ(preview.size(), QSize(296, 56));
    // Each pair is a cell's left edge and width in a 148×28 layout drawn at twice that size. A
    // cell's centre pixel is therefore 2·x + width: tag 2 gives 62 + 13 = 75, and y 28 is the
    // middle row.
    const int cells[10][2] = {{1, 14}, {16, 14}, {31, 13}, {45, 14}, {60, 14},
                              {75, 13}, {89, 14}, {104, 13}, {118, 14}, {133, 14}};
    for (int tag = 0; tag < 10; ++tag) {
        // The colour of `tag` in ticket 1, the palette previewed here.
        const QColor expected = preferences->colorWithColorTag(tag, 1);
        EXPECT_EQ(preview.pixel(cells[tag][0] * 2 + cells[tag][1], 28), expected.rgb()) << tag;
    }
    // Between cells and above them the picture is clear.
    EXPECT_EQ(qAlpha(preview.pixel(30 * 2 + 1, 28)), 0);
    // The top row of pixels lies above every cell.
    EXPECT_EQ(qAlpha(preview.pixel(20, 0)), 0);
    // The add row has no palette, so it has no preview picture.
    EXPECT_TRUE(list->addItem()->processImage().isNull());
}

TEST_F(ColorTicketsTest, TheAddRowFillsTheFirstEmptyRowThenAddsRows)
{
    // One user palette gives rows 0, 1, 2 and two empty rows.
    make(1);
    const ColorTicket current = preferences->colorsArray();
    // Selecting the add row saves the current colours into the first empty row (index 3). The
    // current colours stay as they were, no change notice goes out, and the hide timer starts.
    list->colorTicketsDidSelected(list->addItem());
    EXPECT_EQ(indexes(), (QList<qint64>{0, 1, 2, 3, -1}));
    EXPECT_TRUE(list->ticketsArray().at(3)->editEnable());
    EXPECT_EQ(preferences->ticketsCount(), 4);
    EXPECT_EQ(preferences->colorsArray(), current);
    EXPECT_EQ(bar.changes, 0);
    EXPECT_TRUE(list->hideTimerActive());

    // An empty row saves the same way; the sixth palette needs a sixth row.
    list->colorTicketsDidSelected(list->ticketsArray().at(4));
    // With row 4 now filled there is no empty row left, so this selection appends a sixth row.
    list->colorTicketsDidSelected(list->addItem());
    EXPECT_EQ(indexes(), (QList<qint64>{0, 1, 2, 3, 4, 5}));
    expectStacked();
    // Saved at once.
    const ExtenDataModel reread(dir.filePath("Extend.plist"), dir.filePath("System.plist"));
    EXPECT_EQ(reread.ticketsCount(), 6);
}

TEST_F(ColorTicketsTest, PressingAPaletteLoadsIt)
{
    make(0);
    // Row 1 is the application's second palette; selecting it copies its colours into the current
    // colours.
    list->colorTicketsDidSelected(list->ticketsArray().at(1));
    EXPECT_EQ(preferences->colorWithColorTag(4), preferences->colorWithColorTag(4, 1));
    EXPECT_EQ(bar.changes, 1);
    EXPECT_TRUE(list->hideTimerActive());
}

TEST_F(ColorTicketsTest, DeletingAPaletteMovesTheLaterRowsUp)
{
    struct Case {
        int user;
        qint64 deleted;
        QList<qint64> rows;
    };
    // With 2 user palettes, deleting index 2 lifts index 3 into its place and leaves one more
    // empty row. With 5, seven rows shrink to six, which still need no padding.
    for (const Case& c : {Case{2, 2, {0, 1, 2, -1, -1}}, Case{5, 3, {0, 1, 2, 3, 4, 5}}}) {
        SCOPED_TRACE(c.user);
        make(c.user);
        // Taken before the delete: the palette after the deleted one, told apart by the distinct
        // tag-0 reds that `make` gave it.
        const QColor movedUp = preferences->colorWithColorTag(0, c.deleted + 1);
        ColorTicketsItem* row = list->ticketsArray().at(c.deleted);
        row->clear();
        EXPECT_EQ(indexes(), c.rows);
        expectStacked();
        // Two application palettes plus the user's, less the deleted one.
        EXPECT_EQ(preferences->ticketsCount(), 2 + c.user - 1);
        EXPECT_EQ(preferences->colorWithColorTag(0, c.deleted), movedUp);
        EXPECT_TRUE(list->hideTimerActive());
        // Saved at once: the next start does not bring it back.
        const ExtenDataModel reread(dir.filePath("Extend.plist"), dir.filePath("System.plist"));
        EXPECT_EQ(reread.ticketsCount(), 2 + c.user - 1);
        EXPECT_EQ(reread.colorWithColorTag(0, c.deleted), movedUp);
    }
}

TEST_F(ColorTicketsTest, TheApplicationsPalettesCannotBeDeleted)
{
    make(1);
    ColorTicketsItem* system = list->ticketsArray().at(0);
    // An application palette shows no delete button, and calling `clear` on it directly changes
    // neither the rows nor the count.
    EXPECT_FALSE(system->clearButton()->isVisibleTo(system));
    system->clear();
    EXPECT_EQ(indexes(), (QList<qint64>{0, 1, 2, -1, -1}));
    EXPECT_EQ(preferences->ticketsCount(), 3);
}

TEST_F(ColorTicketsTest, TheTimerTakesTheListAwayAndTellsTheBar)
{
    make(0);
    // Closing hides the list and tells the delegate once. The close button stays hidden until full
    // screen is set again.
    list->closeSwatches(false);
    EXPECT_FALSE(list->isShown());
    EXPECT_EQ(bar.gone, 1);
    EXPECT_FALSE(list->closeBtn()->isVisibleTo(list->view()));
    list->setIsFullScreen(true);
    EXPECT_TRUE(list->closeBtn()->isVisibleTo(list->view()));
}

}  // namespace
