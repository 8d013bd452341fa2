// The frame manager beside the running desk, worked with clicks on its window and keys as a person works it.

#include "DeskFixture.h"

#include "app/PTPicManagerWindow.h"
#include "managers/PTPaperView.h"
#include "managers/PTPicManagerViewcontroller.h"
#include "managers/PaperTile.h"
#include "panels/AlertView.h"
#include "panels/FrameRepeatView.h"
#include "panels/ElidedLabel.h"
#include "panels/ImageButton.h"
#include "panels/LayerViewController.h"
#include "panels/RollView.h"
#include "panels/ScrollVC.h"
#include "support/WheelEvents.h"

#include <QLabel>
#include <QPushButton>

#include <functional>
#include <optional>
#include <set>

namespace {

class DeskFrameManagerTest : public DeskFixture {
protected:
    PTPicManagerViewcontroller* frames() const { return delegate->picViewController(); }

    static QRect onScreen(const QWidget* widget) { return {widget->mapToGlobal(QPoint(0, 0)), widget->size()}; }

    // The view of page `page`'s tile of the strip, once it is laid out where the strip stands.
    PTPaperView* tileLaidOut(qint64 page) const
    {
        PTPaperView* found = nullptr;
        waitUntil([&] {
            for (PTPaperView* view : frames()->paperViews()) {
                if (view->tile() && !view->tile()->isTemporary() && view->page() == page && view->isVisible())
                    found = view;
            }
            return found != nullptr;
        });
        return found;
    }

    // The view of page `page`'s tile of the strip, in sight from its top to its foot: the person turns the wheel
    // towards it (a touchpad's move, as far as it takes) until it is.
    PTPaperView* tileOfPage(qint64 page) const
    {
        QWidget* strip = frames()->scrollVC()->boundsView();
        const QWidget* content = frames()->scrollVC()->contentView();
        PTPaperView* found = nullptr;
        // Where the content stood when the wheel was last turned, until the strip has followed it.
        std::optional<int> turnedAt;
        waitUntil([&] {
            if (turnedAt && *turnedAt == content->y())
                return false;
            found = nullptr;
            qint64 firstShown = 0;
            const QRect seen = onScreen(strip);
            for (PTPaperView* view : frames()->paperViews()) {
                if (!view->tile() || view->tile()->isTemporary() || !view->isVisible())
                    continue;
                if (view->page() == page)
                    found = view;
                if (seen.intersects(onScreen(view)) && (firstShown == 0 || view->page() < firstShown))
                    firstShown = view->page();
            }
            const QRect place = found ? onScreen(found) : QRect();
            if (found && place.top() >= seen.top() && place.bottom() <= seen.bottom())
                return true;
            if (!found && firstShown == 0)
                return false;
            // Up (a positive move) towards the lower pages, down towards the higher ones; a row at a time where
            // the tile is not laid out yet.
            int move = 0;
            if (found)
                move = place.top() < seen.top() ? seen.top() - place.top() : seen.bottom() - place.bottom();
            else
                move = page < firstShown ? seen.height() / 2 : -seen.height() / 2;
            turnedAt = content->y();
            windowSystemWheel(strip, QPoint(0, move > 0 ? 120 : -120), QPoint(0, move));
            return false;
        });
        return found;
    }

    // The pages of the strip's tiles that show the orange mark of the page open in the editor.
    std::set<qint64> markedPages() const
    {
        std::set<qint64> pages;
        for (const PaperTileRef& tile : frames()->paperArray()) {
            if (tile->opened())
                pages.insert(tile->page());
        }
        return pages;
    }

    // Opens the repeat-count editor of a key frame with its button, changes the count by `steps` clicks on
    // plus (or minus) and clicks Done.
    void changeRepeatCount(qint64 page, int steps) const
    {
        PTPaperView* tile = tileOfPage(page);
        ASSERT_NE(tile, nullptr);
        ImageButton* open = tile->repeatCountBtnNew() && tile->repeatCountBtnNew()->isVisible()
            ? tile->repeatCountBtnNew()
            : tile->repeatCountBtnAdd();
        ASSERT_TRUE(open && open->isVisible());
        click(open);
        FrameRepeatView* editor = frames()->frameRepeatView();
        ASSERT_TRUE(editor->isVisible());
        for (int i = 0; i < std::abs(steps); ++i)
            click(steps > 0 ? editor->addBtn() : editor->decBtn());
        click(editor->doneBtn());
    }
};

// The frame manager's mark is on the page the desk shows, whatever moves the desk: a repeat count changed on
// a page before it (pages added or taken before it), a copy of it, its deletion, and the desk's own keys while
// the panel shows. The mark's page is the one a duplicate or a delete then works on.
TEST_F(DeskFrameManagerTest, TheMarkFollowsThePageTheDeskShows)
{
    launchDesk();
    const std::shared_ptr<ProjectDataModel> project = editor()->prjModel();
    ASSERT_NE(project, nullptr);
    for (int i = 0; i < 12; ++i)
        type('n');
    type(Qt::Key_Up);
    ASSERT_EQ(project->imageCount(), 13);
    ASSERT_EQ(editor()->cuPage(), 12);
    type('f');
    ASSERT_TRUE(waitUntil([&] {
        return delegate->picWindow()->isVisible() && frames()->paperArray().size() == 13 && tileOfPage(1);
    }));
    EXPECT_EQ(markedPages(), std::set<qint64>{12});

    const struct {
        const char* change;
        std::function<void()> make;
        qint64 pages;
        qint64 desk;
    } cases[] = {
        {"page 3 repeated twice more", [this] { changeRepeatCount(3, 2); }, 15, 14},
        {"page 3 repeated once less", [this] { changeRepeatCount(3, -1); }, 14, 13},
        {"the marked page duplicated: the desk shows the copy", [this] { click(frames()->duplicateBtn()); }, 15, 14},
        {"the marked page deleted",
         [this] {
             click(frames()->deleteBtn());
             const std::shared_ptr<AlertView> alert = frames()->alertView();
             ASSERT_TRUE(alert && alert->isShown());
             click(alert->okBtn());
         },
         14, 13},
        {"the desk's key to the first page",
         [this] {
             ASSERT_TRUE(activate(delegate->mainWindow()));
             type(Qt::Key_Left);
         },
         14, 1},
        {"the desk's key to the last page, from the frame manager's window",
         [this] {
             ASSERT_TRUE(activate(delegate->picWindow()));
             type(Qt::Key_Right);
         },
         14, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        c.make();
        ASSERT_EQ(project->imageCount(), c.pages);
        ASSERT_EQ(editor()->cuPage(), c.desk);
        EXPECT_EQ(markedPages(), std::set<qint64>{c.desk});
        const QList<PaperTileRef> selection = frames()->paperSelectedArray();
        EXPECT_TRUE(std::any_of(selection.cbegin(), selection.cend(),
                                [&](const PaperTileRef& tile) { return tile->opened() && tile->page() == c.desk; }))
            << "the marked page is the one the commands work on";
    }
}

// At the most pages a project holds, with the desk on the last of them: every page counter shows "9999/9999"
// whole, on the desk and in full screen, and the frame manager opens scrolled to that page, its mark in sight.
TEST_F(DeskFrameManagerTest, AtTheLastOfTheMostPagesTheCountersShowItWholeAndTheFrameManagerOpensThere)
{
    {
        // One page repeated over 9,998 pages, then one of its own.
        const std::shared_ptr<ProjectDataModel> project = model.currentProjectDataModel();
        ASSERT_NE(project, nullptr);
        project->setKeyFrameDupCount(9998, 1);
        ASSERT_TRUE(project->createImageAtPage(9999));
        ASSERT_TRUE(project->saveData());
    }
    launchDesk();
    ASSERT_EQ(editor()->prjModel()->imageCount(), 9999);
    type(Qt::Key_Right);
    ASSERT_EQ(editor()->cuPage(), 9999);
    const QString whole = QStringLiteral("9999/9999");
    const QString name = QStringLiteral("pageTF");
    const QList<const QLabel*> counters = {outlets().pageMark, outlets().fullLayerVC->view()->findChild<QLabel*>(name),
                                           outlets().rollView->findChild<QLabel*>(name),
                                           outlets().fullRollView->findChild<QLabel*>(name)};
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "full screen" : "on the desk");
        if (full) {
            type('w');
            ASSERT_TRUE(waitUntil([&] { return editor()->isFullScreen(); }));
        }
        for (const QLabel* counter : counters) {
            ASSERT_NE(counter, nullptr);
            SCOPED_TRACE(counter->parentWidget()->metaObject()->className());
            // A label that draws a long text smaller, or cut with an ellipsis, says how.
            const auto* drawn = qobject_cast<const ElidedLabel*>(counter);
            EXPECT_EQ(drawn ? drawn->shownText() : counter->text(), whole);
            const QFont font = drawn ? drawn->shownFont() : counter->font();
            EXPECT_LE(QFontMetrics(font).horizontalAdvance(whole), counter->contentsRect().width());
        }
    }
    type('w');
    ASSERT_TRUE(waitUntil([&] { return !editor()->isFullScreen(); }));

    type('f');
    ASSERT_TRUE(waitUntil([&] { return delegate->picWindow()->isVisible() && tileLaidOut(9999); }));
    EXPECT_TRUE(onScreen(frames()->scrollVC()->boundsView()).contains(onScreen(tileLaidOut(9999))))
        << "the last page's tile in sight";
    EXPECT_EQ(markedPages(), std::set<qint64>{9999});
}

// Undo and redo of a step show the page the step changed: the page the desk showed when the step was made,
// and after a redo where the step took it. A page moved in front of the desk's (which follows its drawing one
// on), a repeat count raised before the desk's page (which follows it two on), and a page copied on the desk
// between two strokes, undone and redone step by step.
TEST_F(DeskFrameManagerTest, UndoAndRedoShowThePageTheStepChanged)
{
    launchDesk();
    const std::shared_ptr<ProjectDataModel> project = editor()->prjModel();
    ASSERT_NE(project, nullptr);
    for (int i = 0; i < 13; ++i)
        type('n');
    ASSERT_EQ(project->imageCount(), 14);
    // The desk's page by its keys: the first page, then on by one page at a time.
    const auto goTo = [](qint64 page) {
        type(Qt::Key_Left);
        for (qint64 p = 1; p < page; ++p)
            type(Qt::Key_Down);
    };
    const auto openFrames = [this] {
        if (!delegate->picWindow()->isVisible())
            type('f');
        ASSERT_TRUE(waitUntil([&] { return delegate->picWindow()->isVisible() && tileOfPage(1); }));
    };
    const struct {
        const char* step;
        std::function<void()> make;
        int steps;
        qint64 deskAfterStep, deskAfterUndo;
    } cases[] = {
        {"page 6 dragged to page 2, the desk on page 4",
         [&] {
             goTo(4);
             openFrames();
             PTPaperView* from = tileOfPage(6);
             const PTPaperView* to = tileOfPage(2);
             ASSERT_TRUE(from && to);
             drag(from, from->rect().center(), from->mapFromGlobal(to->mapToGlobal(to->rect().center())));
         },
         1, 5, 4},
        {"page 3 repeated twice more, the desk on page 12",
         [&] {
             goTo(12);
             openFrames();
             changeRepeatCount(3, 2);
         },
         1, 14, 12},
        {"a page copied on the desk between two strokes on page 1",
         [&] {
             ASSERT_TRUE(activate(delegate->mainWindow()));
             goTo(1);
             drawAcrossCanvas();
             type('d');
             drawAcrossCanvas();
         },
         3, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        c.make();
        if (HasFatalFailure())
            return;
        editor()->waitForStores();
        EXPECT_EQ(editor()->cuPage(), c.deskAfterStep);
        for (ImageButton* button : {outlets().undoBtn, outlets().redoBtn}) {
            for (int i = 0; i < c.steps; ++i) {
                ASSERT_TRUE(waitUntil([button] { return button->isEnabled(); }));
                click(button);
            }
            EXPECT_EQ(editor()->cuPage(), button == outlets().undoBtn ? c.deskAfterUndo : c.deskAfterStep);
        }
    }
    // The page's layer is read off the main thread: what the canvas holds is looked at once it arrived.
    ASSERT_TRUE(waitUntil([this] { return !outlets().drawView->isLoading(); }));
    EXPECT_TRUE(canvasDrawn()) << "the stroke redone last is on the page shown";
}

}  // namespace
