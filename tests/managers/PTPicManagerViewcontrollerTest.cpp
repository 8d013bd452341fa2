#include "FrameManagerFixture.h"

#include "canvas/Quartz2DDrawView.h"
#include "editor/DesktopViewController.h"
#include "editor/ModelViewOutlets.h"
#include "managers/PTPaperView.h"
#include "managers/PTPicManagerViewcontroller.h"
#include "model/EditorSession.h"
#include "model/ExtenDataModel.h"
#include "model/ImageData.h"
#include "panels/ImageButton.h"
#include "model/PTUndoManager.h"
#include "model/StoreQueue.h"
#include "panels/AlertView.h"
#include "panels/FrameRepeatView.h"
#include "panels/HorizontalSlider.h"
#include "panels/ImageView.h"
#include "panels/LXButton.h"
#include "panels/ScrollVC.h"
#include "platform/NotificationNames.h"
#include "platform/SpecGeometry.h"
#include "support/WaitUntil.h"

#include <QPushButton>
#include <QWindow>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <algorithm>
#include <cmath>
#include <functional>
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

    PaperTileRef tile(qint64 page) const { return controller->paperArray().at(page - 1); }
    PaperTileRef asideTile(qint64 page) const { return controller->temporaryArray().at(page - 1); }
    // The view that shows a tile in sight.
    PTPaperView* view(qint64 page) const { return tile(page)->view(); }
    PTPaperView* asideView(qint64 page) const { return asideTile(page)->view(); }

    // A pointer event at a point of the panel's window, delivered through the window as the window system
    // delivers it: to the widget under the pointer, past every filter on the way.
    void send(QEvent::Type type, QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QWidget* window = controller->view()->window();
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, at, window->mapToGlobal(at), button, buttons, modifiers);
        QApplication::sendEvent(window->windowHandle(), &event);
    }
    // A click at a point of a widget of the panel, through the panel's window.
    void clickOn(const QWidget* widget, QPointF local, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        const QPointF at = widget->mapTo(controller->view()->window(), local);
        send(QEvent::MouseButtonPress, at, modifiers);
        send(QEvent::MouseButtonRelease, at, modifiers);
    }
    void clickOn(const QWidget* widget) const { clickOn(widget, QRectF(widget->rect()).center()); }
    // A click on a tile in sight, on its picture (beside its repeat button).
    void clickWith(const PaperTileRef& tile, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        const PTPaperView* shown = tile->view();
        ASSERT_TRUE(shown) << "page " << tile->page() << " is not in sight";
        clickOn(shown, QPointF(shown->width() / 3.0, shown->height() / 2.0), modifiers);
    }

    // Pages of the strip tiles shown selected, opened, and in the selection list.
    std::set<qint64> selectedPages() const
    {
        std::set<qint64> pages;
        for (const PaperTileRef& each : controller->paperArray()) {
            if (each->selected())
                pages.insert(each->page());
        }
        return pages;
    }
    std::set<qint64> openedPages() const
    {
        std::set<qint64> pages;
        for (const PaperTileRef& each : controller->paperArray()) {
            if (each->opened())
                pages.insert(each->page());
        }
        return pages;
    }
    std::set<qint64> selectionList() const
    {
        std::set<qint64> pages;
        for (const PaperTileRef& each : controller->paperSelectedArray())
            pages.insert(each->page());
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
    EXPECT_EQ(view(1)->geometry().topLeft(), QPoint(qRound(12.33 / 2 - 5), 5));
    EXPECT_EQ(view(7)->y(), 5 + 133);
    EXPECT_EQ(view(1)->size(), QSize(159, 123));
    // The editor's page opens with its group around it.
    EXPECT_EQ(openedPages(), std::set<qint64>{1});
    EXPECT_EQ(selectionList(), std::set<qint64>{1});

    // The slider zooms the tiles.
    controller->zoomSlider()->setValue(FrameStripLayout::kMaxZoom);
    controller->sliderValueDidChanged(controller->zoomSlider(), FrameStripLayout::kMaxZoom);
    EXPECT_EQ(view(1)->width(), 240);
    EXPECT_EQ(controller->numPerRow(), 4);
}

TEST_F(PTPicManagerViewcontrollerTest, SetAsidePagesShowInTheirRow)
{
    ASSERT_TRUE(project->moveImagesToTemporaryWithPages({7, 8}));
    session.setCuPage(4);
    controller->reloadData();
    expectStripInStep();
    EXPECT_EQ(asideView(2)->geometry(), QRect(75, 0, 72, 57));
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
    EXPECT_EQ(controller->temporarySelectedArray(), QList<PaperTileRef>{asideTile(1)});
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
    clickOn(controller->duplicateBtn());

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
    clickOn(controller->duplicateBtn());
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
    clickOn(controller->deleteBtn());
    const std::shared_ptr<AlertView> alert = controller->alertView();
    ASSERT_TRUE(alert && alert->isShown());
    alert->cancel(alert->cancelBtn());
    EXPECT_EQ(controller->alertView(), alert) << "kept for the next time";
    EXPECT_EQ(project->imageCount(), 7);

    clickOn(controller->deleteBtn());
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
    EXPECT_EQ(controller->paperSelectedArray(), QList<PaperTileRef>{tile(1)});
    EXPECT_EQ(tile(1)->page(), 1);
}

TEST_F(PTPicManagerViewcontrollerTest, RepeatCountChangesOnlyWhenDoneWithANewCount)
{
    NoticeSpy updates(kPicManagerDidUpdateNotification);
    FrameRepeatView* editor = controller->frameRepeatView();
    // The key frame's badge opens the editor at the group's count.
    ASSERT_TRUE(view(3)->repeatCountBtnAdd() && view(3)->repeatCountBtnAdd()->isVisible());
    clickOn(view(3)->repeatCountBtnAdd());
    EXPECT_TRUE(editor->isVisibleTo(controller->view()));
    EXPECT_EQ(editor->tempCount(), 3u);
    editor->doneBtnPressed();  // unchanged
    EXPECT_FALSE(undo->canUndo());
    EXPECT_TRUE(updates.notices.isEmpty());

    clickOn(view(3)->repeatCountBtnAdd());
    editor->incBtnPressed();
    editor->doneBtnPressed();
    EXPECT_EQ(project->imageCount(), 9);
    EXPECT_EQ(project->keyFrameDupCountWithPage(3), 4);
    expectStripInStep();
    ASSERT_EQ(updates.notices.size(), 1);
    EXPECT_EQ(updates.notices[0].value(QStringLiteral("PicManagerUpdateTypeKey")).toInt(), 5);
    EXPECT_EQ(updates.notices[0].value(QStringLiteral("page")).toInt(), 3);
    // Written with the change, not left for a later save that a kill would never make.
    StoreQueue::shared().waitForIdle();
    const std::shared_ptr<ProjectDataModel> onDisk = ProjectDataModel::initWithProjectName(project->curProjectName());
    ASSERT_NE(onDisk, nullptr);
    EXPECT_EQ(onDisk->keyFrameDupCountWithPage(3), 4);
    ASSERT_TRUE(undo->undo());
    EXPECT_EQ(project->keyFrameDupCountWithPage(3), 3);
}

TEST_F(PTPicManagerViewcontrollerTest, EditsFromAWorkerRefreshTheEditedGroupOnTheMainThread)
{
    // Showing the panel makes its tiles anew once its window is on the screen; they then read their pictures.
    const QList<PaperTileRef> madeBefore = controller->paperArray();
    controller->loadView();
    ASSERT_TRUE(waitUntil([&] {
        return controller->paperArray().constFirst() != madeBefore.constFirst()
               && std::all_of(controller->paperArray().cbegin(), controller->paperArray().cend(),
                              [](const PaperTileRef& each) { return !each->view()->paperImage().isNull(); });
    }));
    const QList<PaperTileRef> before = controller->paperArray();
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
        return view(3)->paperImage().pixel(3, 3) == QColor(Qt::red).rgb()
               && view(5)->paperImage().pixel(3, 3) == QColor(Qt::red).rgb();
    }));
    EXPECT_NE(view(6)->paperImage().pixel(3, 3), QColor(Qt::red).rgb());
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
    // The editor beside the panel, on `page`, with the canvas filled in `color` as a stroke leaves it.
    std::unique_ptr<DesktopViewController> editorWithStroke(qint64 page, QColor color)
    {
        auto editor = std::make_unique<DesktopViewController>(model(), *undo);
        editor->view()->resize(1280, 750);
        editor->layOutDesk(QRect(100, 100, 800, 600));
        editor->currentDataModelUpdataNotification();
        editor->gotoPage(page);
        paint(*editor, color);
        return editor;
    }
    static void paint(DesktopViewController& editor, QColor color)
    {
        QImage stroke(gDrawingSize, QImage::Format_ARGB32_Premultiplied);
        stroke.fill(color);
        editor.outlets().drawView->pasteImage(stroke);
    }
    // Drags a tile in sight by its centre to a point of the panel's view, as the mouse does through the
    // panel's window, and drops it there.
    void dragTo(const PaperTileRef& dragged, QPointF target)
    {
        const PTPaperView* shown = dragged->view();
        ASSERT_TRUE(shown) << "page " << dragged->page() << " is not in sight";
        const QPointF start = shown->mapTo(controller->view()->window(), QRectF(shown->rect()).center());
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
    QHash<const PaperTile*, QString> iconsOfTiles() const
    {
        QHash<const PaperTile*, QString> icons;
        for (qint64 page = 1; page <= project->imageCount(); ++page)
            icons.insert(tile(page).get(), project->pageInfoWithPage(page)->iconName);
        for (qint64 page = 1; page <= project->temporaryCount(); ++page)
            icons.insert(asideTile(page).get(), project->pageInfoWithTempPage(page)->iconName);
        return icons;
    }
    void expectTilesFollowTheirPages(const QHash<const PaperTile*, QString>& icons) const
    {
        expectStripInStep();
        for (qint64 page = 1; page <= project->imageCount(); ++page)
            EXPECT_EQ(icons.value(tile(page).get()), project->pageInfoWithPage(page)->iconName) << page;
        for (qint64 page = 1; page <= project->temporaryCount(); ++page)
            EXPECT_EQ(icons.value(asideTile(page).get()), project->pageInfoWithTempPage(page)->iconName)
                << "aside " << page;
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
    // Every view shown shows its tile as the project has its page: in its list's place at its slot, at its
    // list's size, half transparent for a copy, with the repeat button of a key frame of the strip only, and
    // the mat of its state.
    void expectViewsShowTheirTiles() const
    {
        const QSizeF size = controller->curSize();
        const FrameStripLayout::Strip strip{controller->numPerRow(), controller->offsetBetwFrames(),
                                            controller->contentSize()};
        for (const PTPaperView* shown : controller->paperViews()) {
            if (shown->isHidden())
                continue;
            const PaperTileRef& each = shown->tile();
            ASSERT_TRUE(each);
            EXPECT_EQ(each->view(), shown);
            const qint64 page = each->page();
            const bool aside = each->isTemporary();
            SCOPED_TRACE(testing::Message() << (aside ? "set-aside page " : "page ") << page);
            const QList<PaperTileRef> list = aside ? controller->temporaryArray() : controller->paperArray();
            ASSERT_EQ(list.indexOf(each), page - 1);
            const QRectF frame = aside ? FrameStripLayout::temporaryFrame(page - 1)
                                       : FrameStripLayout::slotFrame(page - 1, strip, size);
            const QWidget* container = aside ? controller->temporaryContextView() : controller->scrollVC()->contentView();
            EXPECT_EQ(shown->parentWidget(), container);
            EXPECT_EQ(shown->geometry(), SpecGeometry::toQt(frame, container->height()).toRect());
            EXPECT_EQ(shown->pageText(), QStringLiteral("%1").arg(page, 3, 10, QLatin1Char('0')));
            const bool keyFrame = project->keyFrameWithPage(page, aside);
            const qint64 count = project->keyFrameDupCountWithPage(page, aside);
            EXPECT_EQ(shown->alpha(), keyFrame ? 1.0 : 0.5);
            const bool single = !aside && keyFrame && count <= 1;
            const bool repeated = !aside && keyFrame && count >= 2;
            EXPECT_EQ(shown->repeatCountBtnNew() && shown->repeatCountBtnNew()->isVisibleTo(shown), single);
            EXPECT_EQ(shown->repeatCountBtnAdd() && shown->repeatCountBtnAdd()->isVisibleTo(shown), repeated);
            if (each->opened()) {
                EXPECT_EQ(shown->bgImageName(), QStringLiteral("Thumbnail03.png"));
            } else if (each->selected()) {
                EXPECT_EQ(shown->bgImageName(), QStringLiteral("Thumbnail02.png"));
            }
            EXPECT_NE(shown->bgImageName(), QStringLiteral("Thumbnails.png"));
        }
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
    EXPECT_EQ(controller->moveCount(view(4)), 3);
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
    EXPECT_EQ(asideView(1)->size(), PTPaperView::kTempSize);
    ASSERT_EQ(updates.notices.size(), 1);
    EXPECT_EQ(updates.notices[0].value(QStringLiteral("fromPage")).toInt(), 1);
    EXPECT_EQ(updates.notices[0].value(QStringLiteral("toPage")).toInt(), -1);

    // Back into the strip as its first page.
    dragTo(asideTile(1), stripSlot(0));
    EXPECT_EQ(order(), reordered(before, {1, 0, 2, 3, 4, 5, 6, 7, 8}));
    expectTilesFollowTheirPages(icons);
    EXPECT_EQ(view(1)->size(), QSize(159, 123));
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
    EXPECT_EQ(controller->temporarySelectedArray(), QList<PaperTileRef>{asideTile(1)});
    // The editor goes to the strip's new first page, which takes the mark.
    EXPECT_TRUE(tile(1)->opened());
    EXPECT_EQ(controller->paperSelectedArray(), QList<PaperTileRef>{tile(1)});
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
    EXPECT_EQ(view(3)->size(), QSize(159, 123));
}

// The editor's stroke on a page is stored before the page moves away: the drag waits for the editor's store.
TEST_F(FrameManagerDragTest, AStrokeOnAPageIsStoredBeforeThePageMoves)
{
    const auto owned = editorWithStroke(2, Qt::green);
    DesktopViewController& editor = *owned;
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

// A move changes no drawing: the editor shows its page under the page's new number with the layer it holds,
// not read and painted again, and what is drawn afterwards is stored with that page. Moving the page shown
// itself aside shows another page, read from its file.
TEST_F(FrameManagerDragTest, AfterAMoveTheEditorKeepsThePagesLayer)
{
    const auto owned = editorWithStroke(7, Qt::green);
    DesktopViewController& editor = *owned;
    Quartz2DDrawView* canvas = editor.outlets().drawView;
    editor.saveData();
    editor.gotoPage(7);  // read back from its file, as after any page change
    const qint64 held = canvas->image().cacheKey();
    const qint64 layer = model().layPosition();
    const auto pixelOf = [&](qint64 page) {
        return ImageData::imageWithContentsOfFile(project->layFullPathAtPage(page, false, layer)).pixel(640, 480);
    };

    dragTo(tile(1), stripSlot(7));  // page 1 to the strip's end: page 7 is now page 6
    ASSERT_EQ(pixelOf(6), QColor(Qt::green).rgb());
    EXPECT_EQ(editor.cuPage(), 6);
    EXPECT_EQ(canvas->image().cacheKey(), held) << "the layer held is not read again";

    paint(editor, Qt::blue);
    editor.saveData();
    EXPECT_EQ(pixelOf(6), QColor(Qt::blue).rgb());
    for (const qint64 page : {5, 7, 8})
        EXPECT_NE(pixelOf(page), QColor(Qt::blue).rgb()) << "page " << page << " is untouched";

    dragTo(tile(6), setAsideRow());
    ASSERT_EQ(project->temporaryCount(), 1);
    EXPECT_NE(canvas->image().cacheKey(), held);
    EXPECT_EQ(editor.cuPage(), 5) << "the page before it";
    EXPECT_EQ(canvas->image().pixel(640, 480), 0u) << "a page never drawn on";
}

// A selection of pages apart, carried by one of them, lands as a block in front of the tile it is dropped on
// among those left, one of its pages standing before that tile and one after; undo and redo follow it.
TEST_F(FrameManagerDragTest, ASelectionLandsInFrontOfTheTileDroppedOnAmongThoseLeft)
{
    const QStringList before = order();
    const auto icons = iconsOfTiles();
    clickWith(tile(1));  // opened, and carried with the selection
    clickWith(tile(7), Qt::ControlModifier);
    // Over page 6's slot of the tiles left: 2, 3, 4, 5, 6, 8.
    dragTo(tile(7), stripSlot(4));
    const QStringList moved = reordered(before, {1, 2, 3, 4, 0, 6, 5, 7, -1});
    EXPECT_EQ(order(), moved);
    expectTilesFollowTheirPages(icons);
    ASSERT_TRUE(undo->undo());
    EXPECT_EQ(order(), before);
    ASSERT_TRUE(undo->redo());
    EXPECT_EQ(order(), moved);
}

// After every kind of move each tile in sight shows its page as the project has it now: in its list's
// place and size, half transparent for a copy, with the repeat button of a key frame of the strip (and none in
// the set-aside row), and the mat of its state.
TEST_F(FrameManagerDragTest, EveryKindOfMoveLeavesEachTileShowingItsPage)
{
    const auto firstCopy = [this](const QList<PaperTileRef>& tiles) {
        const auto it = std::find_if(tiles.cbegin(), tiles.cend(), [](const PaperTileRef& t) { return !t->isKeyFrame(); });
        return it == tiles.cend() ? PaperTileRef() : *it;
    };
    const struct {
        const char* what;
        std::function<void()> move;
        qint64 setAside;  // set-aside pages afterwards
    } rows[] = {
        {"a page without copies, opened, to the row", [&] { dragTo(tile(1), setAsideRow()); }, 1},
        {"back into the strip", [&] { dragTo(asideTile(1), stripSlot(0)); }, 0},
        {"an unselected copy carries its group to the row",
         [&] { dragTo(firstCopy(controller->paperArray()), setAsideRow()); }, 3},
        {"a set-aside copy beside the strip stays", [&] { dragTo(firstCopy(controller->temporaryArray()), setAsideRow()); },
         3},
        {"the set-aside group back into the strip", [&] { dragTo(asideTile(1), stripSlot(1)); }, 0},
        {"within the strip", [&] { dragTo(tile(8), stripSlot(0)); }, 0},
        {"a selection to the row",
         [&] {
             clickWith(tile(1));
             clickWith(tile(8), Qt::ControlModifier);
             dragTo(tile(8), setAsideRow());
         },
         2},
        {"the set-aside selection back", [&] { dragTo(asideTile(2), stripSlot(3)); }, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const auto icons = iconsOfTiles();
        row.move();
        EXPECT_EQ(project->temporaryCount(), row.setAside);
        expectTilesFollowTheirPages(icons);
        expectViewsShowTheirTiles();
    }
}

TEST_F(PTPicManagerViewcontrollerTest, InFullScreenThePanelHasItsOwnCloseButton)
{
    NoticeSpy closes(kShowPicManagerNotification);
    QPushButton* full = controller->fullCloseBtn();
    const auto expectLayout = [&](bool fullScreen) {
        EXPECT_EQ(controller->isFullScreen(), fullScreen);
        EXPECT_EQ(full->isVisible(), fullScreen);
        EXPECT_EQ(full->isEnabled(), fullScreen);
        EXPECT_EQ(controller->closeBtn()->isVisible(), !fullScreen);
        EXPECT_EQ(controller->leftScaleView()->isVisible(), !fullScreen);
        EXPECT_EQ(controller->rightScaleView()->isVisible(), !fullScreen);
    };
    expectLayout(false);
    controller->setIsFullScreen(true);
    expectLayout(true);
    EXPECT_EQ(full->geometry().right(), controller->closeBtn()->geometry().right()) << "where the close button was";
    clickOn(full);
    EXPECT_EQ(closes.notices.size(), 1);

    controller->setIsFullScreen(false);
    expectLayout(false);
    clickOn(controller->closeBtn());
    EXPECT_EQ(closes.notices.size(), 2);
}

// The borderless panel moves with a drag on its face, resizes with its lower handles down to 1,022 x 252,
// and maximises on its screen and back; in full screen it stays where the editor put it.
TEST_F(PTPicManagerViewcontrollerTest, ThePanelMovesResizesAndMaximises)
{
    QWidget* window = controller->view()->window();
    window->move(20, 30);
    QRect expected = window->geometry();
    ASSERT_EQ(expected.size(), QSize(1092, 500));
    // A gesture from a point of the panel, by a series of pointer movements; the pointer keeps its place on
    // the screen while the window moves under it.
    const auto gesture = [&](QPointF local, const QList<QPointF>& steps) {
        QPointF global = window->mapToGlobal(local);
        const auto at = [&] { return global - QPointF(window->geometry().topLeft()); };
        send(QEvent::MouseButtonPress, at());
        const int type = controller->eventType();
        EXPECT_EQ(controller->eventView()->isVisible(), type != 0);
        for (const QPointF& step : steps) {
            global += step;
            send(QEvent::MouseMove, at());
        }
        send(QEvent::MouseButtonRelease, at());
        EXPECT_EQ(controller->eventType(), 0);
        EXPECT_FALSE(controller->eventView()->isVisible());
        return type;
    };
    // The tool bar's face beside its buttons.
    const QWidget* deleteBtn = controller->deleteBtn();
    const QPointF face = deleteBtn->parentWidget()->mapTo(window, QPointF(deleteBtn->geometry().right() + 40, 4));
    const auto handle = [&](const QWidget* grip) { return QRectF(grip->geometry()).center(); };

    EXPECT_EQ(gesture(face, {{30, 10}, {15, 20}}), 1);
    expected.translate(45, 30);
    EXPECT_EQ(window->geometry(), expected);

    // The right handle: the left and top edges stay; to the left it stops at the smallest width.
    EXPECT_EQ(gesture(handle(controller->rightScaleView()), {{-50, 20}, {-400, 30}}), 2);
    expected.setWidth(PTPicManagerViewcontroller::kMinimumSize.width());
    expected.setHeight(550);
    EXPECT_EQ(window->geometry(), expected);

    // The left handle: the right edge stays; up it stops at the smallest height.
    EXPECT_EQ(gesture(handle(controller->leftScaleView()), {{-60, -100}, {0, -400}}), 2);
    expected.setLeft(expected.left() - 60);
    expected.setHeight(PTPicManagerViewcontroller::kMinimumSize.height());
    EXPECT_EQ(window->geometry(), expected);
    // The strip fills its part of the panel at every size.
    EXPECT_EQ(controller->scrollVC()->view()->size(),
              expected.size() - QSize(PTPicManagerViewcontroller::kStripInsetWidth,
                                      PTPicManagerViewcontroller::kStripInsetHeight));

    // The strip keeps its scroll position through a resize.
    controller->setScrollValue(1);
    ASSERT_FLOAT_EQ(controller->scrollValue(), 1);
    gesture(handle(controller->rightScaleView()), {{40, 0}});
    EXPECT_FLOAT_EQ(controller->scrollValue(), 1);

    // Maximised on its screen, and back to the frame it had.
    const QRect before = window->geometry();
    clickOn(controller->fullScreenBtn());
    EXPECT_EQ(window->geometry(), window->screen()->availableGeometry());
    EXPECT_EQ(controller->view()->size(), window->size());
    clickOn(controller->fullScreenBtn());
    EXPECT_EQ(window->geometry(), before);

    // In full screen the editor places the panel: a drag on it does nothing.
    model().extenDataModel()->setIsFullScreen(true);
    EXPECT_EQ(gesture(face, {{30, 10}}), 0);
    EXPECT_EQ(gesture(handle(controller->rightScaleView()), {{100, 100}}), 0);
    EXPECT_EQ(window->geometry(), before);
    model().extenDataModel()->setIsFullScreen(false);
}

// --- Many pages ---

// A project of hundreds of pages: only the tiles in sight, and a row more on either side, have views, and
// only those hold pictures; the views move on to the tiles that scroll into sight.
class FrameManagerManyPagesTest : public FrameManagerDragTest {
protected:
    static constexpr qint64 kPages = 600;

    void SetUp() override
    {
        FrameManagerDragTest::SetUp();
        for (qint64 page = 9; page <= kPages; ++page)
            ASSERT_TRUE(project->createImageAtPage(page));
        for (qint64 page = kPages - 5; page <= kPages; ++page)
            paintIcon(page, false);
        controller->reloadData();
    }

    QList<PTPaperView*> shownViews() const
    {
        QList<PTPaperView*> shown;
        for (PTPaperView* each : controller->paperViews()) {
            if (!each->isHidden())
                shown.append(each);
        }
        return shown;
    }
    // Drags the strip's scroll knob through the window.
    void dragKnob(qreal dy)
    {
        const QWidget* knob = controller->scrollVC()->scrollVBar();
        const QPointF start = knob->mapTo(controller->view()->window(), QRectF(knob->rect()).center());
        send(QEvent::MouseButtonPress, start);
        send(QEvent::MouseMove, start + QPointF(0, dy / 2));
        send(QEvent::MouseMove, start + QPointF(0, dy));
        send(QEvent::MouseButtonRelease, start + QPointF(0, dy));
    }
    // The rows a person sees have their views, and few others do.
    void expectTheRowsInSightShown() const
    {
        const QWidget* content = controller->scrollVC()->contentView();
        const qreal top = -content->y();
        const qreal bottom = top + controller->scrollVC()->boundsView()->height();
        const qsizetype perRow = controller->numPerRow();
        qsizetype seen = 0;
        for (qint64 page = 1; page <= project->imageCount(); ++page) {
            const qreal rowTop = static_cast<qreal>((page - 1) / perRow) * 133 + 5;
            if (rowTop + 123 > top && rowTop < bottom) {
                EXPECT_TRUE(tile(page)->view()) << "page " << page << " is in sight";
                ++seen;
            }
        }
        EXPECT_GE(seen, perRow);
        EXPECT_LE(shownViews().size(), seen + 2 * perRow + project->temporaryCount());
    }
};

TEST_F(FrameManagerManyPagesTest, OnlyTheTilesInSightHaveViews)
{
    expectTheRowsInSightShown();
    expectViewsShowTheirTiles();
    EXPECT_FALSE(tile(kPages)->view());

    // Down to the end with the scroll bar's knob.
    dragKnob(controller->scrollVC()->boundsView()->height());
    EXPECT_FLOAT_EQ(controller->scrollValue(), 1);
    expectTheRowsInSightShown();
    expectViewsShowTheirTiles();
    ASSERT_TRUE(tile(kPages)->view());
    EXPECT_FALSE(tile(1)->view());
    // The views moved on: never more than the rows a strip this tall can show in part, with a row's margin
    // above and below (the drag stopped halfway too).
    const auto rowsInSight = static_cast<qsizetype>(std::ceil(controller->scrollVC()->boundsView()->height() / 133.0)) + 1;
    EXPECT_LE(controller->paperViews().size(), (rowsInSight + 2) * controller->numPerRow());
    // The pictures of the last pages arrive in their views.
    ASSERT_TRUE(waitUntil([&] {
        const QImage shown = view(kPages)->paperImage();
        return !shown.isNull() && shown.pixel(3, 3) == iconColor(kPages, false).rgb();
    }));

    // A wheel notch up through the window scrolls back by ten points, and the views follow.
    const QPointF over = controller->scrollVC()->boundsView()->mapTo(controller->view(), QPoint(300, 100));
    QWheelEvent wheel(over, controller->view()->mapToGlobal(over), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Qt carries a wheel turn up to the scroll view only when it came from the window system.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QCoreApplication::instance()->notify(controller->view()->windowHandle(), &wheel);
    EXPECT_LT(controller->scrollValue(), 1);
    expectTheRowsInSightShown();
    expectViewsShowTheirTiles();

    // Views kept for later hold neither a tile nor pictures.
    for (const PTPaperView* spare : controller->paperViews()) {
        if (spare->isHidden()) {
            EXPECT_FALSE(spare->tile());
            EXPECT_TRUE(spare->paperImage().isNull());
        }
    }
}

// Each widget shown under the pointer costs the window system a round trip, and a scroll by the knob or a drag
// near the strip's edge lends many views at once. So a view that a scroll moves from a tile leaving sight to
// one coming into sight stays shown, and so do its repeat buttons where the new tile has them too (page 3
// repeats, 4 and 5 have no buttons); a view is shown or hidden only where more or fewer are in sight, and
// where a row more comes into sight the strip shows its new views together, out of sight meanwhile.
TEST_F(FrameManagerManyPagesTest, AScrollLendsItsViewsOnWithoutHidingThem)
{
    ASSERT_TRUE(controller->view()->isVisible());
    // Views and buttons shown or hidden one by one in a container on the screen.
    class Counter : public QObject {
    public:
        int viewsShown = 0;
        int viewsHidden = 0;
        int buttonsToggled = 0;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            const bool toggled = event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent;
            const auto* widget = qobject_cast<QWidget*>(watched);
            if (!toggled || !widget || !widget->parentWidget() || !widget->parentWidget()->isVisible())
                return false;
            if (qobject_cast<const PTPaperView*>(widget))
                ++(event->type() == QEvent::ShowToParent ? viewsShown : viewsHidden);
            else if (qobject_cast<const ImageButton*>(widget) && qobject_cast<const PTPaperView*>(widget->parentWidget()))
                ++buttonsToggled;
            return false;
        }
    };
    const auto buttons = [](const PTPaperView* view) { return view->findChildren<ImageButton*>(); };
    ASSERT_FALSE(buttons(shownViews().constFirst()).isEmpty()) << "page 1 is a key frame with its button";

    // Steps of about a row, of a few rows and of many, down and back up; each is one layout.
    float value = 0;
    for (const float step : {0.013f, 0.013f, 0.004f, 0.03f, 0.05f, 0.2f, -0.013f, -0.05f, 0.5f, -0.3f}) {
        const QList<PTPaperView*> shownBefore = shownViews();
        const auto before = static_cast<int>(shownBefore.size());
        std::map<const ImageButton*, bool> buttonShown;
        for (const PTPaperView* each : shownViews()) {
            for (const ImageButton* button : buttons(each))
                buttonShown[button] = !button->isHidden();
        }
        Counter counter;
        QCoreApplication::instance()->installEventFilter(&counter);
        value += step;
        controller->setScrollValue(value);
        QCoreApplication::instance()->removeEventFilter(&counter);
        const auto after = static_cast<int>(shownViews().size());
        int buttonsChanged = 0;
        for (const PTPaperView* each : shownViews()) {
            if (!shownBefore.contains(each))
                continue;
            for (const ImageButton* button : buttons(each)) {
                // A button made in the step counts when it shows.
                const auto was = buttonShown.find(button);
                const bool wasShown = was != buttonShown.end() && was->second;
                buttonsChanged += wasShown == button->isHidden() ? 1 : 0;
            }
        }
        SCOPED_TRACE(testing::Message() << "scrolled to " << value << ", " << before << " views shown, then " << after);
        const int more = std::max(after - before, 0);
        EXPECT_EQ(counter.viewsShown, more >= 4 ? 0 : more);
        EXPECT_EQ(counter.viewsHidden, std::max(before - after, 0));
        EXPECT_EQ(counter.buttonsToggled, buttonsChanged);
        expectTheRowsInSightShown();
        expectViewsShowTheirTiles();
    }
}

TEST_F(FrameManagerManyPagesTest, ADraggedTileScrollsTheStripNearItsLowerEdge)
{
    const QStringList before = order();
    const auto icons = iconsOfTiles();
    const PaperTileRef dragged = tile(2);
    const QPointF start = view(2)->mapTo(controller->view(), QRectF(view(2)->rect()).center());
    const QWidget* clip = controller->scrollVC()->boundsView();
    // A third of a tile's height above the strip's lower edge.
    const QPointF low = clip->mapTo(controller->view(), QPoint(300, clip->height() - 20));
    send(QEvent::MouseButtonPress, start);
    send(QEvent::MouseMove, start + QPointF(12, 12));
    EXPECT_FLOAT_EQ(controller->scrollValue(), 0);
    // The strip scrolls when the tile is there: from the movement after the one that brought it.
    for (int step = 0; step <= 3; ++step) {
        send(QEvent::MouseMove, low + QPointF(step, 0));
        EXPECT_NEAR(controller->scrollValue(), 0.05 * step, 1e-5) << "one step for each movement";
        EXPECT_EQ(dragged->view()->parentWidget(), controller->view()) << "the dragged tile keeps its view";
    }
    send(QEvent::MouseButtonRelease, low + QPointF(3, 0));

    // The page landed where it was dropped, in sight, and every tile still stands for its page.
    const qint64 landed = controller->paperArray().indexOf(dragged) + 1;
    EXPECT_GT(landed, 20);
    ASSERT_TRUE(dragged->view());
    EXPECT_EQ(dragged->view()->parentWidget(), controller->scrollVC()->contentView());
    expectTilesFollowTheirPages(icons);
    expectTheRowsInSightShown();
    expectViewsShowTheirTiles();
    ASSERT_TRUE(undo->undo());
    EXPECT_EQ(order(), before);
}

// A tile pressed and held while the strip scrolls it out of sight keeps its view, and the view its page: the
// drop that follows moves the page that was pressed, not one whose tile came into sight meanwhile.
TEST_F(FrameManagerManyPagesTest, APressedTileKeepsItsViewThroughAScrollAndItsDropMovesItsPage)
{
    const QStringList before = order();
    const auto icons = iconsOfTiles();
    const PaperTileRef pressed = tile(2);
    PTPaperView* held = view(2);
    ASSERT_NE(held, nullptr);
    const QPointF start = held->mapTo(controller->view(), QRectF(held->rect()).center());
    send(QEvent::MouseButtonPress, start);

    // Forty notches of the wheel with the button held: the strip scrolls some three rows down.
    const QWidget* clip = controller->scrollVC()->boundsView();
    const QPointF middle = clip->mapTo(controller->view(), QPoint(clip->width() / 2, clip->height() / 2));
    QWheelEvent wheel(middle, controller->view()->mapToGlobal(middle), QPoint(), QPoint(0, -120 * 40), Qt::LeftButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QCoreApplication::instance()->notify(controller->view()->windowHandle(), &wheel);
    ASSERT_TRUE(waitUntil([&] { return !tile(1)->view(); })) << "the first row left sight";
    EXPECT_EQ(held->tile(), pressed);
    EXPECT_EQ(pressed->view(), held);

    // Dragged down on to the set-aside row: the tile, out of sight when the drag began, comes in at the window's
    // edge and follows the pointer from there, so the pointer goes on past the row until the tile is over it.
    send(QEvent::MouseMove, start + QPointF(12, 12));
    send(QEvent::MouseMove, setAsideRow());
    send(QEvent::MouseButtonRelease, setAsideRow() + QPointF(0, held->height()));
    EXPECT_TRUE(pressed->isTemporary());
    QStringList expected = before;
    expected.move(1, expected.size() - 1);
    EXPECT_EQ(order(), expected);
    expectTilesFollowTheirPages(icons);
    expectViewsShowTheirTiles();
}

}  // namespace
