/*
 * Checks how the editor keeps its current page through the frame manager's update notices. The
 * first test runs the pure mapping from a notice, the current page and the page counts before and
 * after, to the new page, a page to open and whether drawings are kept. The fixture tests change
 * the project directly and then post the notice the way the frame manager does. They then check
 * the shown page, the page mark, the undo history and the canvas, including a notice that arrives
 * while a background is being edited.
 */
#include "EditorFixture.h"

#include "editor/PicManagerUpdateMath.h"
#include "model/UndoEntry.h"
#include "panels/ImageButton.h"
#include "panels/ImageView.h"
#include "panels/LayType.h"
#include "panels/LayerViewController.h"
#include "platform/NotificationNames.h"

#include <QLabel>

namespace {

using namespace PicManagerUpdateMath;

// Keys in `more` go in first, so a type or pages key in it is overwritten by the arguments.
QVariantMap notice(int type, const QVariantList& pages = {}, const QVariantMap& more = {})
{
    QVariantMap info = more;
    info.insert(QStringLiteral("PicManagerUpdateTypeKey"), type);
    info.insert(QStringLiteral("pages"), pages);
    return info;
}

// In the case names a page number of −1 stands for the set-aside list, as the source or the target
// of the move.
QVariantMap move(const QVariantList& pages, int from, int to)
{
    return notice(PicManagerUpdateTypeMove, pages,
                  {{QStringLiteral("fromPage"), from}, {QStringLiteral("toPage"), to}});
}

TEST(PicManagerUpdateMathTest, TheCurrentPageFollowsThePageItShowed)
{
    // Only the move cases set drawingsKept; every other row leaves it false.
    const struct {
        const char* name;
        QVariantMap info;
        qint64 current, countBefore, countAfter;
        qint64 page;
        std::optional<qint64> opened;
        bool drawingsKept = false;
    } cases[] = {
        {"pages deleted before it", notice(PicManagerUpdateTypeDelete, {2, 3}), 4, 6, 4, 2, {}},
        {"pages deleted after it", notice(PicManagerUpdateTypeDelete, {5, 6}), 4, 6, 4, 4, {}},
        {"deletions stop at page 1", notice(PicManagerUpdateTypeDelete, {1, 2, 3}), 2, 5, 2, 1, {}},
        {"pages duplicated before it", notice(PicManagerUpdateTypeDuplicate, {1, 2}), 3, 4, 6, 5, {}},
        {"duplications stop at the count", notice(PicManagerUpdateTypeDuplicate, {1, 2, 3}), 3, 3, 4, 4, {}},
        {"from the set-aside list before it", move({1, 2}, -1, 2), 4, 4, 6, 6, {}, true},
        {"from the set-aside list after it", move({1, 2}, -1, 5), 4, 4, 6, 4, {}, true},
        {"to the set-aside list", move({1, 2, 6}, 3, -1), 4, 6, 3, 2, {}, true},
        {"to the set-aside list, at least page 1", move({1, 2}, 1, -1), 1, 3, 1, 1, {}, true},
        {"the page itself moved", move({4, 5}, 4, 7), 4, 8, 8, 8, {}, true},
        {"pages moved from before it to after it", move({1, 2}, 1, 6), 4, 8, 8, 2, {}, true},
        {"pages moved from after it to before it", move({6, 7}, 6, 1), 4, 8, 8, 6, {}, true},
        {"a page opened", notice(PicManagerUpdateTypeOpen, {}, {{QStringLiteral("page"), 7}}), 3, 9, 9, 3, 7},
        {"pages inserted before it, then opened",
         notice(PicManagerUpdateTypeInsert, {},
                {{QStringLiteral("BeginPage"), 2}, {QStringLiteral("Count"), 3}, {QStringLiteral("page"), 1}}),
         4, 5, 8, 7, 1},
        {"pages inserted after it",
         notice(PicManagerUpdateTypeInsert, {},
                {{QStringLiteral("BeginPage"), 5}, {QStringLiteral("Count"), 3}, {QStringLiteral("page"), 1}}),
         4, 5, 8, 4, 1},
        {"a repeat count grew before it", notice(PicManagerUpdateTypeRepeatCount, {}, {{QStringLiteral("page"), 2}}),
         5, 5, 7, 7, {}},
        {"a repeat count shrank before it", notice(PicManagerUpdateTypeRepeatCount, {}, {{QStringLiteral("page"), 2}}),
         5, 7, 5, 3, {}},
        {"a repeat count changed at it", notice(PicManagerUpdateTypeRepeatCount, {}, {{QStringLiteral("page"), 5}}),
         5, 5, 7, 5, {}},
        {"an unknown type", notice(9, {1}), 4, 6, 3, 4, {}},
    };
    // For example, deleting pages 2 and 3 under page 4 gives 4 − 2 = 2. Duplicating pages 1 to 3
    // under page 3 would give 6 but is held to the new count of 4. A repeat count that grew from 5
    // to 7 before page 5 moves it to 7. The unknown type 9 leaves page 4, even above the new count
    // of 3.
    for (const auto& c : cases) {
        const PageChange change = pageAfterUpdate(c.info, c.current, c.countBefore, c.countAfter);
        EXPECT_EQ(change.page, c.page) << c.name;
        EXPECT_EQ(change.openedPage, c.opened) << c.name;
        EXPECT_EQ(change.drawingsKept, c.drawingsKept) << c.name;
    }
}

class EditorNotifyTest : public EditorFixture {
protected:
    // The notice carries no sender; only its info map tells the editor what changed.
    void post(const QVariantMap& info)
    {
        NotificationCenter::defaultCenter().postNotification(kPicManagerDidUpdateNotification, nullptr,
                                                             info);
    }
    // Each page's foreground carries its own colour, so that a page can be recognised after it moved.
    void paintPages()
    {
        // Page n's red is n × 20, so the former page 4 reads 80 wherever it has moved. Saving
        // after each page puts the colour in the layer file that redOfPage reads.
        for (qint64 page = 1; page <= project->imageCount(); ++page) {
            editor->gotoPage(page);
            stroke(QColor(static_cast<int>(page) * 20, 0, 0), QRect(0, 0, 4, 4));
            editor->saveData();
        }
    }
    // Reads from disk, not from the canvas, so it shows which page's file sits at that number.
    int redOfPage(qint64 page) const { return qRed(pixel(read(layPath(page, LayPositionForeground)), 0, 0)); }
};

TEST_F(EditorNotifyTest, TheEditorKeepsShowingItsPageThroughTheFrameManagersChanges)
{
    growTo(5);
    bind();
    paintPages();
    editor->gotoPage(4);
    // Deleting pages 2 and 3 while page 4 is shown shows the former page 4, now page 2.
    project->deleteImageAtPages({2, 3}, false);
    post(notice(PicManagerUpdateTypeDelete, {2, 3}));
    EXPECT_EQ(editor->cuPage(), 2);
    EXPECT_EQ(editor->toPage(), 3);
    EXPECT_EQ(redOfPage(editor->cuPage()), 80);

    // A repeat count of 3 on page 1 while the former page 5 (now 3) is shown shows it as page 5.
    editor->gotoPage(3);
    project->setKeyFrameDupCount(3, 1);
    post(notice(PicManagerUpdateTypeRepeatCount, {}, {{QStringLiteral("page"), 1}}));
    EXPECT_EQ(editor->cuPage(), 5);
    EXPECT_EQ(editor->toPage(), 5);
    EXPECT_EQ(editor->outlets().pageMark->text(), QStringLiteral("005/005"));

    // A page opened from its thumbnail right after a stroke is shown, as a page change of the history that
    // comes after the stroke's step, however far the stroke's store has got.
    stroke(Qt::blue);
    // The open notice comes straight after the stroke, without waiting for the stroke's store.
    post(notice(PicManagerUpdateTypeOpen, {}, {{QStringLiteral("page"), 4}}));
    EXPECT_EQ(editor->cuPage(), 4);
    const QList<UndoEntry> entries = undo.undoArray();
    ASSERT_GE(entries.size(), 2);
    // The stroke's entry comes before the page change, so one undo undoes only the page change and
    // goes back to the stroked page with its blue still on the canvas.
    EXPECT_EQ(entries[entries.size() - 2].type, UndoTypeDraw);
    EXPECT_EQ(entries.last().type, UndoTypePageChange);
    editor->undoRedo(true);
    EXPECT_EQ(editor->cuPage(), 5) << "back on the page of the stroke";
    EXPECT_EQ(pixel(canvas()->image(), 150, 150), QColor(Qt::blue).rgba());
}

TEST_F(EditorNotifyTest, FrameManagerNoticesWaitWhileABackgroundIsEdited)
{
    growTo(4);
    bind();
    editor->gotoPage(4);
    // In background editing the delete notice is held: the page number, the state and the canvas,
    // which still shows the background's picture, all stay as they were.
    beginBackgroundEditing();
    project->deleteImageAtPages({1, 2}, false);
    post(notice(PicManagerUpdateTypeDelete, {1, 2}));
    EXPECT_EQ(editor->cuPage(), 4);
    EXPECT_EQ(editor->state(), EditorStateBackground);
    EXPECT_EQ(pixel(canvas()->image(), 0, 0), pixel(read(backgroundPath()), 0, 0));
}

TEST_F(EditorNotifyTest, ABackgroundChangeReachesTheDeskAndTheLayerPanel)
{
    growTo(2);
    bind();
    // The button starts disabled. Once a green background is set and the notice is posted, it is
    // enabled and the desk's view and the layer panel both show the green.
    EXPECT_FALSE(editor->outlets().openBackgroundBtn->isEnabled());
    ASSERT_TRUE(project->setCurBackgroundColor(QColor(Qt::green)));
    NotificationCenter::defaultCenter().postNotification(kFileManagerBackgroundUpdateNotification);
    EXPECT_EQ(pixel(editor->outlets().backgroundImageView->image(), 0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(pixel(editor->outlets().fullLayerVC->layerImage(LayTypeBackground), 0, 0), qRgb(0, 255, 0));
    EXPECT_TRUE(editor->outlets().openBackgroundBtn->isEnabled());
}

}  // namespace
