#include "FrameManagerFixture.h"

#include "canvas/Quartz2DDrawView.h"
#include "editor/DesktopViewController.h"
#include "editor/ModelViewOutlets.h"
#include "managers/PTPaperView.h"
#include "managers/PTPicManagerViewcontroller.h"
#include "model/EditorSession.h"
#include "model/ImageData.h"
#include "panels/ImageButton.h"
#include "model/PTUndoManager.h"
#include "panels/AlertView.h"
#include "panels/FrameRepeatView.h"
#include "panels/HorizontalSlider.h"
#include "panels/LXButton.h"
#include "panels/ScrollVC.h"
#include "platform/NotificationNames.h"
#include "platform/SpecGeometry.h"
#include "support/WaitUntil.h"

#include <QPushButton>

#include <algorithm>
#include <memory>
#include <set>
#include <thread>

namespace {

class PTPicManagerViewcontrollerTest : public FrameManagerFixture {
protected:
    void SetUp() override
    {
        FrameManagerFixture::SetUp();
        undo = std::make_unique<PTUndoManager>(undoFolder.path());
        undo->resetWithJobName(project->curProjectName(), project);
        session.setCuPage(1);
        // A strip 1,000 wide: 980 for the tiles beside the scroll bar.
        controller = std::make_unique<PTPicManagerViewcontroller>(model(), *undo, session);
        controller->view()->resize(1000 + PTPicManagerViewcontroller::kStripInsetWidth, 500);
        controller->view()->show();
        controller->reloadData();
    }
    void TearDown() override { controller.reset(); }

    PTPaperView* tile(qint64 page) const { return controller->paperArray().at(page - 1); }
    PTPaperView* asideTile(qint64 page) const { return controller->temporaryArray().at(page - 1); }

    static void clickWith(PTPaperView* view, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, QPointF(40, 40), QPointF(40, 40), QPointF(40, 40), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, modifiers);
            QApplication::sendEvent(view, &event);
        }
    }

    // Pages of the strip tiles shown selected, opened, and in the selection list.
    std::set<qint64> selectedPages() const
    {
        std::set<qint64> pages;
        for (const PTPaperView* view : controller->paperArray()) {
            if (view->selected())
                pages.insert(view->page());
        }
        return pages;
    }
    std::set<qint64> openedPages() const
    {
        std::set<qint64> pages;
        for (const PTPaperView* view : controller->paperArray()) {
            if (view->opened())
                pages.insert(view->page());
        }
        return pages;
    }
    std::set<qint64> selectionList() const
    {
        std::set<qint64> pages;
        for (const PTPaperView* view : controller->paperSelectedArray())
            pages.insert(view->page());
        return pages;
    }
    // The strip tiles show the project's pages in order, numbered 1 .. n.
    void expectStripInStep() const
    {
        ASSERT_EQ(controller->paperArray().size(), project->imageCount());
        for (qint64 page = 1; page <= project->imageCount(); ++page) {
            EXPECT_EQ(tile(page)->page(), page);
            EXPECT_FALSE(tile(page)->isTemporary());
            EXPECT_EQ(tile(page)->isKeyFrame(), project->keyFrameWithPage(page)) << page;
        }
        ASSERT_EQ(controller->temporaryArray().size(), project->temporaryCount());
        for (qint64 page = 1; page <= project->temporaryCount(); ++page) {
            EXPECT_EQ(asideTile(page)->page(), page);
            EXPECT_TRUE(asideTile(page)->isTemporary());
        }
    }

    QTemporaryDir undoFolder;
    std::unique_ptr<PTUndoManager> undo;
    EditorSession session;
    std::unique_ptr<PTPicManagerViewcontroller> controller;
};

TEST_F(PTPicManagerViewcontrollerTest, ReloadShowsEveryPageInTheStripLayout)
{
    expectStripInStep();
    EXPECT_EQ(controller->numPerRow(), 6);
    EXPECT_NEAR(controller->offsetBetwFrames(), 12.33, 0.01);
    // Row 0 at the top of the content, five points in; page 7 starts row 1.
    EXPECT_EQ(tile(1)->geometry().topLeft(), QPoint(qRound(12.33 / 2 - 5), 5));
    EXPECT_EQ(tile(7)->y(), 5 + 133);
    EXPECT_EQ(tile(1)->size(), QSize(159, 123));
    // The editor's page opens with its group around it.
    EXPECT_EQ(openedPages(), std::set<qint64>{1});
    EXPECT_EQ(selectionList(), std::set<qint64>{1});

    // The slider zooms the tiles.
    controller->zoomSlider()->setValue(FrameStripLayout::kMaxZoom);
    controller->sliderValueDidChanged(controller->zoomSlider(), FrameStripLayout::kMaxZoom);
    EXPECT_EQ(tile(1)->width(), 240);
    EXPECT_EQ(controller->numPerRow(), 4);
}

TEST_F(PTPicManagerViewcontrollerTest, SetAsidePagesShowInTheirRow)
{
    ASSERT_TRUE(project->moveImagesToTemporaryWithPages({7, 8}));
    session.setCuPage(4);
    controller->reloadData();
    expectStripInStep();
    EXPECT_EQ(asideTile(2)->geometry(), QRect(75, 0, 72, 57));
    // A copy opened in the editor: the group's key frame and last copy are selected with it.
    EXPECT_EQ(openedPages(), std::set<qint64>{4});
    EXPECT_EQ(selectedPages(), (std::set<qint64>{3, 5}));
    EXPECT_EQ(selectionList(), (std::set<qint64>{3, 4, 5}));
}

TEST_F(PTPicManagerViewcontrollerTest, SelectionTable)
{
    ASSERT_TRUE(project->moveImagesToTemporaryWithPages({8}));
    using Clicks = std::vector<std::pair<qint64, Qt::KeyboardModifiers>>;
    const Qt::KeyboardModifiers plain = Qt::NoModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers command = Qt::ControlModifier;
    const struct {
        const char* what;
        qint64 editorPage;  // 0: nothing opened, an empty selection
        Clicks clicks;
        std::set<qint64> selected;
        std::set<qint64> opened;
        std::set<qint64> list;
    } rows[] = {
        {"plain click on a copy", 1, {{4, plain}}, {3, 5}, {4}, {3, 4, 5}},
        {"plain click clears the earlier selection", 1, {{2, command}, {6, plain}}, {}, {6}, {6}},
        {"shift click with an empty selection", 0, {{3, shift}}, {1, 2, 3, 4, 5}, {}, {1, 2, 3, 4, 5}},
        {"shift click back from the last one", 0, {{7, command}, {3, shift}}, {3, 4, 5, 6, 7}, {}, {3, 4, 5, 6, 7}},
        {"shift click on a copy does nothing", 0, {{1, command}, {4, shift}}, {1}, {}, {1}},
        {"shift click on the last-selected tile does nothing", 0, {{6, command}, {6, shift}}, {6}, {}, {6}},
        {"command click selects a group", 0, {{3, command}}, {3, 4, 5}, {}, {3, 4, 5}},
        {"command click on a selected copy deselects the group", 0, {{3, command}, {5, command}}, {}, {}, {}},
        {"command shift counts as command", 0, {{4, command | shift}}, {3, 4, 5}, {}, {3, 4, 5}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        session.setCuPage(static_cast<int>(row.editorPage));
        controller->reloadData();
        for (const auto& [page, modifiers] : row.clicks)
            clickWith(tile(page), modifiers);
        EXPECT_EQ(selectedPages(), row.selected);
        EXPECT_EQ(openedPages(), row.opened);
        EXPECT_EQ(selectionList(), row.list);
    }

    // Set-aside tiles toggle in their own selection, whatever the keys.
    session.setCuPage(1);
    controller->reloadData();
    clickWith(asideTile(1));
    EXPECT_TRUE(asideTile(1)->selected());
    EXPECT_EQ(controller->temporarySelectedArray(), QList<PTPaperView*>{asideTile(1)});
    clickWith(asideTile(1), shift);
    EXPECT_FALSE(asideTile(1)->selected());
    EXPECT_TRUE(controller->temporarySelectedArray().isEmpty());
    EXPECT_EQ(selectionList(), std::set<qint64>{1}) << "the strip's selection is left alone";
}

TEST_F(PTPicManagerViewcontrollerTest, APlainClickOpensTheGroupsKeyFrameInTheEditor)
{
    NoticeSpy updates(kPicManagerDidUpdateNotification);
    clickWith(tile(5));
    ASSERT_EQ(updates.notices.size(), 1);
    EXPECT_EQ(updates.notices[0].value(QStringLiteral("PicManagerUpdateTypeKey")).toInt(), 3);
    EXPECT_EQ(updates.notices[0].value(QStringLiteral("page")).toInt(), 3);
}

TEST_F(PTPicManagerViewcontrollerTest, DuplicateCopiesTheLastPageOfEachSelectedGroup)
{
    NoticeSpy needs(kPicManagerNeedUpdateNotification);
    NoticeSpy updates(kPicManagerDidUpdateNotification);
    session.setCuPage(0);
    controller->reloadData();
    clickWith(tile(3), Qt::ControlModifier);
    clickWith(tile(7), Qt::ControlModifier);
    controller->duplicateBtn()->click();

    ASSERT_EQ(project->imageCount(), 10);
    // A copy of page 5 after it, a key frame of its own; and one of page 7.
    EXPECT_TRUE(project->keyFrameWithPage(6));
    EXPECT_EQ(project->keyFrameDupCountWithPage(3), 3);
    EXPECT_TRUE(project->keyFrameWithPage(9));
    expectStripInStep();
    EXPECT_EQ(needs.notices.size(), 1) << "the editor's store lands first";
    ASSERT_EQ(updates.notices.size(), 1);
    EXPECT_EQ(updates.notices[0].value(QStringLiteral("PicManagerUpdateTypeKey")).toInt(), 1);
    EXPECT_EQ(updates.notices[0].value(QStringLiteral("pages")).toList(), (QVariantList{5, 7}));

    ASSERT_TRUE(undo->canUndo());
    ASSERT_TRUE(undo->undo());
    EXPECT_EQ(project->imageCount(), 8);

    // Nothing selected in the strip: nothing is copied, recorded or told.
    undo->clearUndoArray();
    session.setCuPage(0);
    controller->reloadData();
    controller->duplicateBtn()->click();
    EXPECT_EQ(project->imageCount(), 8);
    EXPECT_FALSE(undo->canUndo());
    EXPECT_EQ(updates.notices.size(), 1);
}

TEST_F(PTPicManagerViewcontrollerTest, DeleteAsksFirstAndListsTheStripsKeyFrames)
{
    ASSERT_TRUE(project->moveImagesToTemporaryWithPages({8}));
    controller->reloadData();
    NoticeSpy updates(kPicManagerDidUpdateNotification);
    clickWith(tile(4));  // the group 3 to 5, opened at 4
    clickWith(asideTile(1));
    controller->deleteBtn()->click();
    const std::shared_ptr<AlertView> alert = controller->alertView();
    ASSERT_TRUE(alert && alert->isShown());
    alert->cancel(alert->cancelBtn());
    EXPECT_EQ(controller->alertView(), alert) << "kept for the next time";
    EXPECT_EQ(project->imageCount(), 7);

    controller->deleteBtn()->click();
    alert->ok(alert->okBtn());
    EXPECT_FALSE(controller->alertView());
    EXPECT_EQ(project->imageCount(), 4);
    EXPECT_EQ(project->temporaryCount(), 0);
    expectStripInStep();
    ASSERT_EQ(updates.notices.size(), 2);  // the open, then the delete
    EXPECT_EQ(updates.notices[1].value(QStringLiteral("PicManagerUpdateTypeKey")).toInt(), 0);
    EXPECT_EQ(updates.notices[1].value(QStringLiteral("pages")).toList(), QVariantList{3});

    ASSERT_TRUE(undo->undo());
    EXPECT_EQ(project->imageCount(), 7);
    EXPECT_EQ(project->temporaryCount(), 1);
}

TEST_F(PTPicManagerViewcontrollerTest, DeletingEveryPageLeavesAFreshOpenedTile)
{
    for (qint64 page : {1, 2, 3, 6, 7, 8})
        clickWith(tile(page), page == 1 ? Qt::NoModifier : Qt::ControlModifier);
    ASSERT_EQ(controller->paperSelectedArray().size(), 8);
    controller->deleteSelectPapers();
    EXPECT_EQ(project->imageCount(), 1);
    ASSERT_EQ(controller->paperArray().size(), 1);
    EXPECT_TRUE(tile(1)->opened());
    EXPECT_EQ(controller->paperSelectedArray(), QList<PTPaperView*>{tile(1)});
    EXPECT_EQ(tile(1)->page(), 1);
}

TEST_F(PTPicManagerViewcontrollerTest, RepeatCountChangesOnlyWhenDoneWithANewCount)
{
    NoticeSpy updates(kPicManagerDidUpdateNotification);
    tile(3)->update();
    FrameRepeatView* editor = controller->frameRepeatView();
    controller->paperViewNeedShowRepeatCountView(tile(3), 3);
    EXPECT_TRUE(editor->isVisibleTo(controller->view()));
    EXPECT_EQ(editor->tempCount(), 3u);
    editor->doneBtnPressed();  // unchanged
    EXPECT_FALSE(undo->canUndo());
    EXPECT_TRUE(updates.notices.isEmpty());

    controller->paperViewNeedShowRepeatCountView(tile(3), 3);
    editor->incBtnPressed();
    editor->doneBtnPressed();
    EXPECT_EQ(project->imageCount(), 9);
    EXPECT_EQ(project->keyFrameDupCountWithPage(3), 4);
    expectStripInStep();
    ASSERT_EQ(updates.notices.size(), 1);
    EXPECT_EQ(updates.notices[0].value(QStringLiteral("PicManagerUpdateTypeKey")).toInt(), 5);
    EXPECT_EQ(updates.notices[0].value(QStringLiteral("page")).toInt(), 3);
    ASSERT_TRUE(undo->undo());
    EXPECT_EQ(project->keyFrameDupCountWithPage(3), 3);
}

TEST_F(PTPicManagerViewcontrollerTest, EditsFromAWorkerRefreshTheEditedGroupOnTheMainThread)
{
    controller->loadView();
    ASSERT_TRUE(waitUntil([&] {
        return std::all_of(controller->paperArray().cbegin(), controller->paperArray().cend(),
                           [](const PTPaperView* view) { return !view->paperImage().isNull(); });
    }));
    const QList<PTPaperView*> before = controller->paperArray();
    // The group's icon and page 6's change on disk; only the edited group is told.
    QImage red(kPageIconSize, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(project->iconFullPathAtPage(3, false), "PNG"));
    ASSERT_TRUE(red.save(project->iconFullPathAtPage(6, false), "PNG"));
    const QVariantMap info = {{QStringLiteral("ProjectName"), project->curProjectName()},
                              {QStringLiteral("Page"), 4},
                              {QStringLiteral("Type"), QStringLiteral("PageEdit")}};
    std::thread poster([&info] {
        NotificationCenter::defaultCenter().postNotification(kProjectDataModelDidChangeNotification, nullptr, info);
    });
    poster.join();
    // The group's tiles are drawn again off the main thread, in no set order.
    ASSERT_TRUE(waitUntil([&] {
        return tile(3)->paperImage().pixel(3, 3) == QColor(Qt::red).rgb()
               && tile(5)->paperImage().pixel(3, 3) == QColor(Qt::red).rgb();
    }));
    EXPECT_NE(tile(6)->paperImage().pixel(3, 3), QColor(Qt::red).rgb());
    EXPECT_EQ(controller->paperArray(), before) << "no rebuild for a page edit";

    // Other changes rebuild; edits of another project change nothing.
    QVariantMap other = info;
    other.insert(QStringLiteral("ProjectName"), QStringLiteral("Elsewhere"));
    NotificationCenter::defaultCenter().postNotification(kProjectDataModelDidChangeNotification, nullptr, other);
    EXPECT_EQ(controller->paperArray(), before);
    QVariantMap undone = info;
    undone.insert(QStringLiteral("Undo"), true);
    NotificationCenter::defaultCenter().postNotification(kProjectDataModelDidChangeNotification, nullptr, undone);
    EXPECT_NE(controller->paperArray().constFirst(), before.constFirst());
    expectStripInStep();
}

// --- Moving pages ---

class FrameManagerDragTest : public PTPicManagerViewcontrollerTest {
protected:
    // Drags a tile by its centre to a point of the panel's view, as the mouse does, and drops it there.
    void dragTo(PTPaperView* view, QPointF target)
    {
        QWidget* window = controller->view();
        const QPointF start = view->mapTo(window, view->rect().center());
        const auto send = [view, window](QEvent::Type type, QPointF scene) {
            const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, view->mapFrom(window, scene), scene, window->mapToGlobal(scene), button, buttons,
                              Qt::NoModifier);
            QApplication::sendEvent(view, &event);
        };
        send(QEvent::MouseButtonPress, start);
        send(QEvent::MouseMove, start + QPointF(12, 12));
        send(QEvent::MouseMove, target);
        send(QEvent::MouseButtonRelease, target);
    }
    // The centre of strip slot `slot` (no gap), and of the set-aside row, in the panel's view.
    QPointF stripSlot(qsizetype slot) const
    {
        const QRectF frame = FrameStripLayout::slotFrame(slot, {controller->numPerRow(), controller->offsetBetwFrames(),
                                                                controller->contentSize()},
                                                         controller->curSize());
        const QRectF inContent = SpecGeometry::toQt(frame, controller->contentSize().height());
        return controller->scrollVC()->contentView()->mapTo(controller->view(), inContent.center().toPoint());
    }
    QPointF setAsideRow() const
    {
        return controller->temporaryContextView()->mapTo(controller->view(), QPoint(300, 28));
    }

    // The icon each tile showed before a move: afterwards every tile must still stand for the same page.
    QHash<const PTPaperView*, QString> iconsOfTiles() const
    {
        QHash<const PTPaperView*, QString> icons;
        for (qint64 page = 1; page <= project->imageCount(); ++page)
            icons.insert(tile(page), project->pageInfoWithPage(page)->iconName);
        for (qint64 page = 1; page <= project->temporaryCount(); ++page)
            icons.insert(asideTile(page), project->pageInfoWithTempPage(page)->iconName);
        return icons;
    }
    void expectTilesFollowTheirPages(const QHash<const PTPaperView*, QString>& icons) const
    {
        expectStripInStep();
        for (qint64 page = 1; page <= project->imageCount(); ++page)
            EXPECT_EQ(icons.value(tile(page)), project->pageInfoWithPage(page)->iconName) << page;
        for (qint64 page = 1; page <= project->temporaryCount(); ++page)
            EXPECT_EQ(icons.value(asideTile(page)), project->pageInfoWithTempPage(page)->iconName) << "aside " << page;
    }
    QStringList order() const
    {
        QStringList icons;
        for (const PageInfo& page : project->imagesArray())
            icons.append(page.iconName);
        icons.append(QStringLiteral("--"));
        for (const PageInfo& page : project->temporarysArray())
            icons.append(page.iconName);
        return icons;
    }
    static QStringList reordered(const QStringList& icons, const QList<int>& indexes)
    {
        QStringList result;
        for (int i : indexes)
            result.append(i < 0 ? QStringLiteral("--") : icons.at(i));
        return result;
    }
};

TEST_F(FrameManagerDragTest, WithinTheStripWithUndo)
{
    NoticeSpy updates(kPicManagerDidUpdateNotification);
    NoticeSpy needs(kPicManagerNeedUpdateNotification);
    const QStringList before = order();  // icons of pages 1..8, then "--"
    const auto icons = iconsOfTiles();
    dragTo(tile(7), stripSlot(1));
    EXPECT_EQ(order(), reordered(before, {0, 6, 1, 2, 3, 4, 5, 7, 8}));
    expectTilesFollowTheirPages(icons);
    EXPECT_EQ(needs.notices.size(), 1);
    ASSERT_EQ(updates.notices.size(), 1);
    const QVariantMap moved = updates.notices[0];
    EXPECT_EQ(moved.value(QStringLiteral("PicManagerUpdateTypeKey")).toInt(), 2);
    EXPECT_EQ(moved.value(QStringLiteral("fromPage")).toInt(), 1);
    EXPECT_EQ(moved.value(QStringLiteral("toPage")).toInt(), 1);
    EXPECT_EQ(moved.value(QStringLiteral("pages")).toList(), QVariantList{7});
    EXPECT_TRUE(controller->moveArray().isEmpty());

    ASSERT_TRUE(undo->undo());
    EXPECT_EQ(order(), before);
    ASSERT_TRUE(undo->redo());
    EXPECT_EQ(order(), reordered(before, {0, 6, 1, 2, 3, 4, 5, 7, 8}));
}

TEST_F(FrameManagerDragTest, AnUnselectedCopyCarriesItsWholeGroupToAGroupStart)
{
    NoticeSpy updates(kPicManagerDidUpdateNotification);
    const QStringList before = order();
    const auto icons = iconsOfTiles();
    EXPECT_EQ(controller->moveCount(tile(4)), 3);
    // Dropped over page 2's slot of the remaining tiles 1, 2, 6, 7, 8.
    dragTo(tile(4), stripSlot(1));
    EXPECT_EQ(order(), reordered(before, {0, 2, 3, 4, 1, 5, 6, 7, 8}));
    expectTilesFollowTheirPages(icons);
    ASSERT_EQ(updates.notices.size(), 1);
    EXPECT_EQ(updates.notices[0].value(QStringLiteral("fromPage")).toInt(), 3);
    EXPECT_EQ(updates.notices[0].value(QStringLiteral("pages")).toList(), (QVariantList{3, 4, 5}));

    // Onto the middle of a group: the drop goes to the group's start.
    dragTo(tile(7), stripSlot(3));  // page 7 over page 4, a copy of the group 2 to 4
    EXPECT_EQ(project->keyFrameDupCountWithPage(3), 3);
    EXPECT_EQ(order(), reordered(before, {0, 6, 2, 3, 4, 1, 5, 7, 8}));
}

TEST_F(FrameManagerDragTest, ToTheSetAsideRowAndBackWithUndo)
{
    NoticeSpy updates(kPicManagerDidUpdateNotification);
    const QStringList before = order();
    const auto icons = iconsOfTiles();
    dragTo(tile(2), setAsideRow());
    EXPECT_EQ(order(), reordered(before, {0, 2, 3, 4, 5, 6, 7, 8, 1}));
    expectTilesFollowTheirPages(icons);
    EXPECT_EQ(asideTile(1)->size(), PTPaperView::kTempSize);
    ASSERT_EQ(updates.notices.size(), 1);
    EXPECT_EQ(updates.notices[0].value(QStringLiteral("fromPage")).toInt(), 1);
    EXPECT_EQ(updates.notices[0].value(QStringLiteral("toPage")).toInt(), -1);

    // Back into the strip as its first page.
    dragTo(asideTile(1), stripSlot(0));
    EXPECT_EQ(order(), reordered(before, {1, 0, 2, 3, 4, 5, 6, 7, 8}));
    expectTilesFollowTheirPages(icons);
    EXPECT_EQ(tile(1)->size(), QSize(159, 123));
    ASSERT_EQ(updates.notices.size(), 2);
    EXPECT_EQ(updates.notices[1].value(QStringLiteral("fromPage")).toInt(), -1);
    EXPECT_EQ(updates.notices[1].value(QStringLiteral("toPage")).toInt(), 0);
    EXPECT_EQ(updates.notices[1].value(QStringLiteral("pages")).toList(), QVariantList{1});

    ASSERT_TRUE(undo->undo());
    EXPECT_EQ(order(), reordered(before, {0, 2, 3, 4, 5, 6, 7, 8, 1}));
    ASSERT_TRUE(undo->undo());
    EXPECT_EQ(order(), before);
}

TEST_F(FrameManagerDragTest, TheOpenedTileLandsInTheRowSelected)
{
    dragTo(tile(1), setAsideRow());  // page 1 is open in the editor
    ASSERT_EQ(controller->temporaryArray().size(), 1);
    EXPECT_TRUE(asideTile(1)->selected());
    EXPECT_FALSE(asideTile(1)->opened());
    EXPECT_EQ(controller->temporarySelectedArray(), QList<PTPaperView*>{asideTile(1)});
    EXPECT_TRUE(controller->paperSelectedArray().isEmpty());
}

TEST_F(FrameManagerDragTest, ADropThatMovesNothingRecordsAndTellsNothing)
{
    for (qint64 page = 9; page <= 18; ++page)
        ASSERT_TRUE(project->createImageAtPage(page));
    ASSERT_TRUE(project->moveImagesToTemporaryWithPages({9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
    controller->reloadData();
    NoticeSpy updates(kPicManagerDidUpdateNotification);
    const QStringList before = order();
    const auto icons = iconsOfTiles();

    dragTo(tile(3), setAsideRow());  // a group of 3 onto a row of 10
    dragTo(asideTile(2), setAsideRow());  // a set-aside page dropped beside the strip stays
    dragTo(tile(2), stripSlot(1));  // put back where it was
    EXPECT_EQ(order(), before);
    expectTilesFollowTheirPages(icons);
    EXPECT_FALSE(undo->canUndo());
    EXPECT_TRUE(updates.notices.isEmpty());
    EXPECT_EQ(tile(3)->size(), QSize(159, 123));
}

// The editor's stroke on a page is stored before the page moves away: the drag waits for the editor's store.
TEST_F(FrameManagerDragTest, AStrokeOnAPageIsStoredBeforeThePageMoves)
{
    DesktopViewController editor(model(), *undo);
    editor.view()->resize(1280, 750);
    editor.layOutDesk(QRect(100, 100, 800, 600));
    editor.currentDataModelUpdataNotification();
    editor.gotoPage(2);
    QImage stroke(gDrawingSize, QImage::Format_ARGB32_Premultiplied);
    stroke.fill(Qt::green);
    editor.outlets().drawView->pasteImage(stroke);
    const qint64 layer = model().layPosition();

    dragTo(tile(2), setAsideRow());
    ASSERT_EQ(project->temporaryCount(), 1);
    const QImage aside = ImageData::imageWithContentsOfFile(project->layFullPathAtPage(1, true, layer));
    ASSERT_FALSE(aside.isNull());
    EXPECT_EQ(aside.pixel(640, 480), QColor(Qt::green).rgb());
    const QImage nowSecond = ImageData::imageWithContentsOfFile(project->layFullPathAtPage(2, false, layer));
    EXPECT_NE(nowSecond.pixel(640, 480), QColor(Qt::green).rgb()) << "the page that took its place is untouched";

    // The editor offers the move to undo, and its undo puts the page back.
    ASSERT_TRUE(editor.outlets().undoBtn->isEnabled());
    editor.outlets().undoBtn->click();
    EXPECT_EQ(project->temporaryCount(), 0);
    EXPECT_EQ(project->imageCount(), 8);
}

}  // namespace
