// The frame manager beside the running desk, worked with clicks on its window and keys as a person works it.

#include "DeskFixture.h"

#include "app/PTPicManagerWindow.h"
#include "managers/PTPaperView.h"
#include "managers/PTPicManagerViewcontroller.h"
#include "managers/PaperTile.h"
#include "panels/AlertView.h"
#include "panels/FrameRepeatView.h"
#include "panels/ImageButton.h"

#include <QPushButton>

#include <functional>
#include <set>

namespace {

class DeskFrameManagerTest : public DeskFixture {
protected:
    PTPicManagerViewcontroller* frames() const { return delegate->picViewController(); }

    // The view of page `page`'s tile of the strip, once it is laid out in sight.
    PTPaperView* tileOfPage(qint64 page) const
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

}  // namespace
