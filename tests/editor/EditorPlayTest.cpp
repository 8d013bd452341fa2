/*
 * Playback tests drive the editor's play and reverse buttons and check what the player, the
 * editor's state, the buttons and the Play menu show while playing and after it stops. The fixture
 * swaps the player's clock for the `now` field. `advance` moves that field forward by whole or
 * partial page durations, and `stepPage` makes the player catch up, so a test calls `useFakeClock`
 * before pressing play. `PlayMenu` installs a menu bar for `PTMenuUpdate` to search for the Play
 * menu items whose titles the tests read.
 */
#include "EditorFixture.h"

#include "media/PTPlayView.h"
#include "model/StoreQueue.h"
#include "panels/ImageButton.h"
#include "panels/ImageView.h"
#include "panels/PTMenuUpdate.h"
#include "support/QueueGate.h"

#include <QApplication>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>

namespace {

// A project of pages played with a clock the test moves.
class EditorPlayTest : public EditorFixture {
protected:
    PTPlayView* player() const { return editor->outlets().playView; }
    void useFakeClock()
    {
        // The lambda captures `this`, so every reading returns the current value of `now`, and
        // `advance` changes what the player sees without installing a new clock.
        player()->setClock([this] { return now; });
    }
    // Lets `pages` page durations pass and has the player catch up.
    void advance(double pages)
    {
        // Time is counted in page durations: from page 1, advance(2.5) moves `now` by 2.5 ×
        // offsetInterval, partway through the third page's slot, which the press test reads as
        // page 3.
        now += pages * player()->offsetInterval();
        player()->stepPage();
    }

    double now = 100.0;
};

// The main menu's Play menu with its first three items.
class PlayMenu {
public:
    PlayMenu()
    {
        QMenu* menu = bar.addMenu(QStringLiteral("Play"));
        // `PTMenuUpdate::playMenuItemWithTag` finds items by these data values. The menu action is
        // tagged `MenuTagPlay` and the items 1 to 3; the tests read 1 as play, 2 as reverse and 3
        // as the loop item.
        menu->menuAction()->setData(MenuTagPlay);
        for (int item = 1; item <= 3; ++item)
            menu->addAction(QString())->setData(item);
        PTMenuUpdate::setMainMenu(&bar);
    }
    // Clearing the main menu here means `PTMenuUpdate` does not keep a pointer to the bar once it
    // is destroyed.
    ~PlayMenu() { PTMenuUpdate::setMainMenu(nullptr); }
    QMenuBar bar;
};

TEST_F(EditorPlayTest, PlayStartsAtTheCurrentPageWithTheProjectsSpeedAndLoopAndStopsOnASecondClick)
{
    const struct {
        bool reverse;
        bool loop;
    } cases[] = {{false, false}, {true, true}};
    PlayMenu menu;
    growTo(5);
    project->setAnimationSpeed(2.0f);
    bind();
    const ModelViewOutlets& o = editor->outlets();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reverse ? "reverse, looped" : "forwards, once");
        editor->gotoPage(3);
        // The loop button is a toggle that keeps its state between cases, so it is clicked only
        // when it differs from the wanted state.
        if (o.loopBtn->isChecked() != c.loop)
            o.loopBtn->click();
        ImageButton* button = c.reverse ? o.reseveBtn : o.playBtn;
        const QString title = button->text();
        button->click();

        ASSERT_TRUE(player()->isPlaying());
        EXPECT_EQ(player()->cuPage(), 3);
        EXPECT_EQ(player()->isReserve(), c.reverse);
        EXPECT_EQ(player()->isCircle(), c.loop);
        EXPECT_EQ(editor->session().isCircle(), c.loop);
        // With the project's speed set to 2.0, each page lasts 2.0 / (2.0 × 25.0) = 0.04.
        EXPECT_DOUBLE_EQ(player()->offsetInterval(), 2.0 / (2.0 * 25.0));
        EXPECT_EQ(editor->state(), EditorStatePlaying);
        EXPECT_TRUE(button->isChecked());
        EXPECT_EQ(button->text(), QStringLiteral("Stop"));
        EXPECT_EQ(PTMenuUpdate::playMenuItemWithTag(c.reverse ? 2 : 1)->text(), QStringLiteral("Stop"))
            << "the menu names the running direction's item";
        EXPECT_EQ(PTMenuUpdate::playMenuItemWithTag(3)->text(), c.loop ? QStringLiteral("Play Once") : QStringLiteral("Loop"));

        // The player takes the canvas's place; nothing that draws or changes pages is offered.
        EXPECT_FALSE(player()->isHidden());
        EXPECT_EQ(player()->geometry(), o.drawView->geometry());
        EXPECT_TRUE(o.drawView->isHidden());
        EXPECT_TRUE(o.otherLay->isHidden());
        for (ImageButton* off : o.toolButtons() + QList<ImageButton*>{o.undoBtn, o.redoBtn, o.frameNewBtn, o.frameClearBtn})
            EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
        EXPECT_TRUE(o.middlegroundBtn->isHidden());
        for (ImageButton* on : o.transportButtons())
            EXPECT_TRUE(on->isEnabled()) << on->objectName().toStdString();

        // A second click on the same button stops playback and must restore the button's original
        // title, checked state and the canvas.
        button->click();
        EXPECT_FALSE(player()->isPlaying());
        EXPECT_EQ(editor->state(), EditorStateEditing);
        EXPECT_FALSE(button->isChecked());
        EXPECT_EQ(button->text(), title);
        EXPECT_TRUE(player()->isHidden());
        EXPECT_FALSE(o.drawView->isHidden());
        EXPECT_TRUE(o.penBtn->isEnabled());
        EXPECT_FALSE(o.undoBtn->isEnabled()) << "nothing to undo";
        EXPECT_FALSE(o.middlegroundBtn->isHidden());
    }
}

TEST_F(EditorPlayTest, APressOnThePlayerStopsItAndTheEditorEditsTheKeyFrameItShows)
{
    growTo(3);
    repeatPage(2, 2);  // page 3 repeats page 2
    bind();
    editor->gotoPage(2);
    stroke(Qt::red);
    editor->gotoPage(1);
    useFakeClock();
    editor->outlets().playBtn->click();

    // From page 1, 2.5 page durations reach page 3, a repeat of page 2. The press must therefore
    // land the editor on key frame 2, where the red stroke was drawn.
    advance(2.5);
    EXPECT_EQ(player()->cuPage(), 3);
    EXPECT_EQ(editor->outlets().pageMark->text(), QStringLiteral("003/004"));
    const QPointF inside(10, 10);
    QMouseEvent press(QEvent::MouseButtonPress, inside, player()->mapToGlobal(inside), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(player(), &press);

    EXPECT_FALSE(player()->isPlaying());
    EXPECT_EQ(editor->state(), EditorStateEditing);
    EXPECT_EQ(editor->cuPage(), 2) << "the duplicate page shown gives way to its key frame";
    EXPECT_EQ(qRed(pixel(canvas()->image(), 150, 150)), 255) << "the canvas holds the page's drawing";
    EXPECT_FALSE(editor->outlets().playBtn->isChecked());
}

// The store queue is held shut: a start that waited for the stroke's store would never end.
TEST_F(EditorPlayTest, PlayStartsAtOnceAfterAStrokeAndShowsItOnceStored)
{
    growTo(2);
    bind();
    editor->gotoPage(1);
    useFakeClock();
    // The gate holds the store queue shut until `drain`, so play starts while the stroke is still
    // unstored. `waitForImages` then lets the player load the snapshot the store wrote.
    QueueGate stores(StoreQueue::shared());
    stroke(Qt::red);
    editor->outlets().playBtn->click();
    EXPECT_TRUE(player()->isPlaying());
    stores.drain();
    player()->waitForImages();
    EXPECT_EQ(qRed(pixel(player()->shownPageImage(), 120, 120)), 255) << "the page's snapshot as the store wrote it";
}

TEST_F(EditorPlayTest, APlaybackThatEndsByItselfLeavesTheEditorOnThePageWhereTheRunEnds)
{
    growTo(4);
    bind();
    editor->gotoPage(2);
    useFakeClock();
    const ModelViewOutlets& o = editor->outlets();
    // The reverse run starts from page 2 without looping, so the player walks back through page 1
    // and then stops by itself.
    o.reseveBtn->click();
    ASSERT_TRUE(o.reseveBtn->isChecked());

    advance(5);  // past page 1: a single playback in reverse ends on the last page
    EXPECT_FALSE(player()->isPlaying());
    EXPECT_EQ(editor->state(), EditorStateEditing);
    EXPECT_EQ(editor->cuPage(), 4);
    EXPECT_FALSE(o.reseveBtn->isChecked());
    EXPECT_EQ(o.reseveBtn->text(), QStringLiteral("Play in Reverse"));
}

}  // namespace
