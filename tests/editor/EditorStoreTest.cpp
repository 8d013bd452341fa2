#include "EditorFixture.h"

#include "editor/ChangeStore.h"
#include "media/PTPlayView.h"
#include "model/StoreQueue.h"
#include "panels/ImageButton.h"
#include "panels/ImageView.h"
#include "panels/LayType.h"
#include "panels/LayerViewController.h"
#include "platform/NotificationNames.h"
#include "support/ChildProcess.h"
#include "support/QueueGate.h"
#include "support/SyncSpy.h"

#include <QFile>

#include <algorithm>
#include <limits>

namespace {

constexpr QRgb kRed = 0xffff0000;
constexpr QRgb kBlue = 0xff0000ff;
constexpr QRgb kGreen = 0xff00ff00;

class EditorStoreTest : public EditorFixture {};

TEST_F(EditorStoreTest, AStrokeOnTheForegroundOfPage3LeavesEntryFilesAndOneNotice)
{
    growTo(3);
    // The middle ground of page 3 holds red on the left and is hidden: the snapshot still shows it.
    ASSERT_TRUE(ChangeStore::writeAll({{layPath(3, 1), ImageData::dataOfPNGFile(patch(Qt::red, {0, 0, 640, 960}))}}));
    project->setPage(3, 1, false);
    bind();
    editor->gotoPage(3);
    ASSERT_EQ(model.layPosition(), LayPositionForeground);
    NoticeSpy pageEdits(kProjectDataModelDidChangeNotification);
    NoticeSpy backgroundNotices(kBackgroundFinishEditNotification);

    stroke(Qt::blue, {900, 100, 200, 200});
    ASSERT_TRUE(waitUntil([&] { return !pageEdits.notices.isEmpty(); }));

    const QList<UndoEntry> entries = undo.undoArray();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].type, UndoTypeDraw);
    EXPECT_EQ(entries[0].target.projectName, projectName);
    EXPECT_EQ(entries[0].target.page, 3);
    EXPECT_EQ(entries[0].target.layPosition, 2);

    EXPECT_EQ(pixel(read(layPath(3, 2)), 1000, 200), kBlue);
    const QImage snapshot = read(project->snapshotFullPathAtPage(3, false));
    ASSERT_EQ(snapshot.size(), QSize(800, 600));
    EXPECT_EQ(pixel(snapshot, 100, 300), kRed) << "the hidden middle ground is composed too";
    EXPECT_EQ(pixel(snapshot, 625, 125), kBlue);
    EXPECT_EQ(read(project->iconFullPathAtPage(3, false)).size(), QSize(133, 93));
    EXPECT_EQ(pixel(editor->outlets().fullLayerVC->layerImage(LayTypeForeground), 1000, 200), kBlue);

    // Every store is over and what it handed the window has arrived: no second notice is on its way.
    editor->waitForStores();
    StoreQueue::shared().waitForIdle();
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(pageEdits.notices.size(), 1);
    const QVariantMap notice = pageEdits.notices[0];
    EXPECT_EQ(notice.value(QStringLiteral("ProjectName")).toString(), projectName);
    EXPECT_EQ(notice.value(QStringLiteral("Page")).toInt(), 3);
    EXPECT_EQ(notice.value(QStringLiteral("Type")).toString(), QStringLiteral("PageEdit"));
    EXPECT_EQ(notice.value(QStringLiteral("Undo")), QVariant(false));
    EXPECT_TRUE(backgroundNotices.notices.isEmpty());
    EXPECT_TRUE(editor->outlets().undoBtn->isEnabled());
}

// A stroke whose files cannot be made durable (the disk reports the lost write only at the sync) is not
// stored: the layer on disk stays as it was, and a project file asked for next is refused rather than packing
// the earlier drawing as if it were this one.
TEST_F(EditorStoreTest, AStoreThatFailsAtTheSyncCountsAsNotStored)
{
    growTo(1);
    bind();
    {
        const SyncSpy lostWrite(SyncSpy::lostWrite);
        stroke(Qt::blue);
        editor->waitForStores();
    }
    EXPECT_NE(pixel(read(layPath(1, model.layPosition())), 150, 150), kBlue);
    EXPECT_FALSE(editor->saveDataForProjectFile(project)()) << "the failed store is told to the project file";
}

TEST_F(EditorStoreTest, BackgroundModeWritesTheBackgroundAndPostsItsNotice)
{
    bind();
    beginBackgroundEditing();
    NoticeSpy pageEdits(kProjectDataModelDidChangeNotification);
    NoticeSpy backgroundNotices(kBackgroundFinishEditNotification);

    stroke(Qt::green);
    ASSERT_TRUE(waitUntil([&] { return !backgroundNotices.notices.isEmpty(); }));
    EXPECT_EQ(backgroundNotices.notices[0].value(QStringLiteral("BackgroundName")).toString(),
              editor->curEditBackgroundName());
    EXPECT_EQ(pixel(read(backgroundPath()), 150, 150), kGreen);
    const QString icon =
        model.backgroundLibrary().backgroundIconFullPathWithBackgroundName(editor->curEditBackgroundName());
    EXPECT_EQ(read(icon).size(), QSize(133, 93));
    EXPECT_FALSE(editor->outlets().fullLayerVC->layerImage(LayTypeBackground).isNull());
    ASSERT_EQ(undo.undoArray().size(), 1);
    EXPECT_TRUE(undo.undoArray()[0].target.isBackground());
    EXPECT_TRUE(pageEdits.notices.isEmpty());
    EXPECT_FALSE(QFile::exists(layPath(1, 2))) << "no page file is written in background mode";
}

TEST_F(EditorStoreTest, TwoQuickStrokesThenAPageChangeLandOnTheirOwnPage)
{
    growTo(3);
    bind();
    editor->gotoPage(1);
    stroke(Qt::red, {0, 0, 100, 100});
    stroke(Qt::blue, {200, 0, 100, 100});
    // Straight on, without the re-save: the strokes were fixed to page 1 when they ended.
    editor->gotoPage(2);
    stroke(Qt::green, {400, 0, 100, 100});
    editor->waitForStores();

    const QImage first = read(layPath(1, 2));
    EXPECT_EQ(pixel(first, 50, 50), kRed);
    EXPECT_EQ(pixel(first, 250, 50), kBlue);
    EXPECT_EQ(pixel(first, 450, 50), 0u);
    const QImage second = read(layPath(2, 2));
    EXPECT_EQ(pixel(second, 450, 50), kGreen);
    EXPECT_EQ(pixel(second, 50, 50), 0u);
    QList<qint64> pages;
    for (const UndoEntry& entry : undo.undoArray())
        pages.append(entry.target.page);
    EXPECT_EQ(pages, (QList<qint64>{1, 1, 2}));

    editor->gotoPage(1);
    EXPECT_EQ(pixel(canvas()->image(), 250, 50), kBlue) << "page 1 shows both strokes again";
}

// The store queue is held shut through the switch: a switch that waited for the stroke's store would never end.
TEST_F(EditorStoreTest, AStrokeStaysWithItsProjectWhenAnotherBecomesCurrent)
{
    bind();
    QueueGate stores(StoreQueue::shared());
    stroke(Qt::red);
    model.createProject(QStringLiteral("Other%1").arg(projectName), std::nullopt);
    NotificationCenter::defaultCenter().postNotification(kCurrentDataModelUpdateNotification);
    const std::shared_ptr<ProjectDataModel> other = model.currentProjectDataModel();
    ASSERT_NE(other, nullptr);
    ASSERT_NE(other, project);
    EXPECT_EQ(editor->prjModel(), other);
    EXPECT_FALSE(editor->outlets().undoBtn->isEnabled()) << "the fresh history is on its way";
    stores.drain();
    EXPECT_EQ(pixel(read(layPath(1, 2)), 150, 150), kRed);
    EXPECT_FALSE(QFile::exists(other->layFullPathAtPage(1, false, 2)));
    EXPECT_EQ(undo.currentJobName(), other->curProjectName());
    EXPECT_FALSE(undo.canUndo()) << "the other project starts a fresh history";
}

TEST_F(EditorStoreTest, LeavingBackgroundEditingStoresThePendingChangeAsABackgroundEntryFirst)
{
    // Seen at the notice that ends background editing, before the editor answers it (this observer comes
    // first): the flag is down, the background holds the stroke, and the newest entry is the background's.
    bool armed = false;
    bool checked = false;
    QString background;
    QObject observer;
    NotificationCenter::defaultCenter().addObserver(
        kCurrentDataModelUpdateNotification, &observer, [&](const Notification&) {
            if (!armed)
                return;
            checked = true;
            EXPECT_FALSE(model.editBackground());
            const QString image = model.backgroundLibrary().backgroundFullPathWithBackgroundName(background);
            EXPECT_EQ(pixel(read(image), 150, 150), kGreen);
            ASSERT_FALSE(undo.undoArray().isEmpty());
            EXPECT_TRUE(undo.undoArray().last().target.isBackground());
        });
    bind();
    beginBackgroundEditing();
    background = editor->curEditBackgroundName();
    stroke(Qt::green);

    armed = true;
    editor->setLayPosition(LayPositionForeground);
    EXPECT_TRUE(checked);
    EXPECT_EQ(editor->state(), EditorStateEditing);
    EXPECT_FALSE(QFile::exists(layPath(1, 2))) << "the background stroke never reaches the page";
    // The project's own copy of its background follows the edit, and is the one the page shows: a
    // background made for the project is switched on, though a new project starts with it off.
    EXPECT_EQ(pixel(read(project->backgroundFullPath()), 150, 150), kGreen);
    EXPECT_TRUE(project->isOpenOfBackground());
    EXPECT_EQ(pixel(editor->outlets().backgroundImageView->image(), 150, 150), kGreen);
    EXPECT_FALSE(editor->outlets().backgroundImageView->isHidden());
    EXPECT_TRUE(editor->outlets().openBackgroundBtn->isChecked());
    EXPECT_TRUE(editor->outlets().fullLayerVC->visableType() & LayTypeBackground);
}

// Background editing also ends when the project manager or the menus make a project current: the drawing
// reaches the project all the same, and the player shows it behind the pages.
TEST_F(EditorStoreTest, ABackgroundLeftByAnyRoadShowsBehindThePagesAndInThePlayer)
{
    growTo(2);
    bind();
    beginBackgroundEditing();
    EXPECT_EQ(editor->outlets().jobNameTF->text(), QStringLiteral("Background of %1").arg(projectName));
    NoticeSpy finished(kBackgroundFinishEditNotification);
    stroke(Qt::green);
    model.setEditBackground(false);
    NotificationCenter::defaultCenter().postNotification(kCurrentDataModelUpdateNotification);
    ASSERT_EQ(editor->state(), EditorStateEditing);
    EXPECT_EQ(editor->outlets().jobNameTF->text(), projectName);
    ASSERT_FALSE(finished.notices.isEmpty());
    EXPECT_EQ(finished.notices.last().value(QStringLiteral("BackgroundName")).toString(),
              project->curBackgroundName().value_or(QString()));
    EXPECT_EQ(pixel(read(project->backgroundFullPath()), 150, 150), kGreen);
    EXPECT_EQ(pixel(read(project->backgroundIconFullPath()), 15, 15), kGreen);
    EXPECT_EQ(pixel(editor->outlets().backgroundImageView->image(), 150, 150), kGreen);
    EXPECT_FALSE(editor->outlets().backgroundImageView->isHidden());

    PTPlayView* player = editor->outlets().playView;
    player->praperToPlay(2, false);
    player->waitForImages();
    EXPECT_EQ(pixel(player->shownBackgroundImage(), 150, 150), kGreen);
}

TEST_F(EditorStoreTest, AModeSwitchAfterAStrokeLosesNoFileAndUndoRestoresTheRightTarget)
{
    bind();
    stroke(Qt::red);
    beginBackgroundEditing();
    // The switch does not wait for the page's store; its history is made fresh behind it.
    editor->waitForStores();
    EXPECT_EQ(pixel(read(layPath(1, 2)), 150, 150), kRed) << "the page keeps its stroke";
    EXPECT_FALSE(undo.canUndo()) << "a mode switch starts a fresh history";

    stroke(Qt::blue, {0, 0, 50, 50});
    stroke(Qt::green, {600, 0, 50, 50});
    editor->undoRedo(true);
    const QImage background = read(backgroundPath());
    EXPECT_EQ(pixel(background, 25, 25), kBlue);
    EXPECT_EQ(pixel(background, 625, 25), 0u) << "the background's last stroke is undone";
    EXPECT_EQ(pixel(read(layPath(1, 2)), 150, 150), kRed) << "and the page is untouched";

    editor->setLayPosition(LayPositionForeground);
    ASSERT_EQ(editor->state(), EditorStateEditing);
    EXPECT_EQ(pixel(canvas()->image(), 150, 150), kRed);
    stroke(Qt::green, {900, 900, 50, 50});
    editor->undoRedo(true);
    const QImage page = read(layPath(1, 2));
    EXPECT_EQ(pixel(page, 150, 150), kRed);
    EXPECT_EQ(pixel(page, 925, 925), 0u);
    const std::shared_ptr<ProjectDataModel> current = model.currentProjectDataModel();
    ASSERT_NE(current, nullptr);
    const QString used = current->curBackgroundName().value_or(QString());
    EXPECT_EQ(pixel(read(model.backgroundLibrary().backgroundFullPathWithBackgroundName(used)), 25, 25), kBlue);
}

TEST_F(EditorStoreTest, QuitWithAStoreInFlightLeavesTheLayOnDisk)
{
    bind();
    stroke(Qt::red);
    editor->applicationWillTerminate();
    EXPECT_EQ(pixel(read(layPath(1, 2)), 150, 150), kRed);
    EXPECT_FALSE(canvas()->isEdit());

    stroke(Qt::blue, {500, 500, 10, 10});
    editor.reset();
    EXPECT_EQ(pixel(read(layPath(1, 2)), 505, 505), kBlue) << "the controller's teardown waits too";
}

TEST_F(EditorStoreTest, AFailedStoreLeavesTheOldFiles)
{
    growTo(2);
    const QString lay = layPath(1, 2);
    const QByteArray old = ImageData::dataOfPNGFile(patch(Qt::red, {0, 0, 10, 10}));
    ASSERT_TRUE(ChangeStore::writeAll({{lay, old}}));

    // One file that cannot be written keeps every file of the store as it was.
    EXPECT_FALSE(ChangeStore::writeAll({{lay, QByteArray("new")}, {root.filePath(QStringLiteral("none/x.png")), "x"}}));
    QFile kept(lay);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), old);

    // The disk fills up one byte short of the smallest file of a stroke's store, or of the largest, which
    // the others fit in (each well below Qt's 16 KiB write buffer): the layer, snapshot and icon all stay as
    // they were.
    LayImageCache lays;
    const std::optional<QList<ChangeStore::File>> files =
        ChangeStore::render(lays, StoreTarget::onPage(project, 1, 2), patch(Qt::blue, {0, 0, 10, 10}));
    ASSERT_TRUE(files);
    ASSERT_EQ(files->size(), 3);
    qint64 smallest = std::numeric_limits<qint64>::max();
    qint64 largest = 0;
    for (const ChangeStore::File& file : *files) {
        smallest = std::min(smallest, qint64(file.data.size()));
        largest = std::max(largest, qint64(file.data.size()));
    }
    ASSERT_LT(smallest, largest);
    for (const qint64 room : {smallest - 1, largest - 1}) {
        SCOPED_TRACE(room);
        for (const ChangeStore::File& file : *files)
            ASSERT_TRUE(ChangeStore::writeAll({{file.path, old}}));
        EXPECT_EQ(ChildProcess::run([&] { return !ChangeStore::writeAll(*files); }, {.fileSizeLimit = room}), true);
        for (const ChangeStore::File& file : *files) {
            QFile stored(file.path);
            ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
            EXPECT_EQ(stored.readAll(), old) << qPrintable(file.path);
        }
    }

    // A page the project does not have is neither recorded nor written.
    undo.resetWithJobName(projectName, project);
    EXPECT_FALSE(ChangeStore::storeNow(undo, lays, StoreTarget::onPage(project, 7, 2), patch(Qt::blue, {0, 0, 10, 10})));
    EXPECT_FALSE(ChangeStore::storeNow(undo, lays, StoreTarget::onPage(project, 1, 2), QImage()));
    EXPECT_FALSE(undo.canUndo());
}

// Strokes on one page compose their snapshots from the other layer decoded once; whatever replaces that
// layer's file meanwhile (undo, a page-list change) is read again, and a missing file counts as empty.
TEST_F(EditorStoreTest, TheOtherLayerIsDecodedOnceAndReadAgainOnlyWhenItsFileChanges)
{
    const QString middle = layPath(1, 1);
    ASSERT_TRUE(ChangeStore::writeAll({{middle, ImageData::dataOfPNGFile(patch(Qt::red, {0, 0, 640, 960}))}}));
    LayImageCache lays;
    const QImage first = lays.imageOfFile(middle);
    EXPECT_EQ(pixel(first, 100, 100), kRed);
    EXPECT_EQ(lays.imageOfFile(middle).cacheKey(), first.cacheKey()) << "the same decoded picture, not read again";

    const StoreTarget foreground = StoreTarget::onPage(project, 1, 2);
    const auto snapshotAfterStroke = [&] {
        EXPECT_TRUE(ChangeStore::storeNow(undo, lays, foreground, patch(Qt::blue, {900, 100, 200, 200})));
        return read(project->snapshotFullPathAtPage(1, false));
    };
    EXPECT_EQ(pixel(snapshotAfterStroke(), 100, 300), kRed);
    EXPECT_EQ(lays.imageOfFile(middle).cacheKey(), first.cacheKey());

    ASSERT_TRUE(ChangeStore::writeAll({{middle, ImageData::dataOfPNGFile(patch(Qt::green, {0, 0, 640, 960}))}}));
    const QImage snapshot = snapshotAfterStroke();
    EXPECT_EQ(pixel(snapshot, 100, 300), kGreen) << "a replaced layer file is read again";
    EXPECT_EQ(pixel(snapshot, 625, 125), kBlue);

    ASSERT_TRUE(QFile::remove(middle));
    EXPECT_EQ(pixel(snapshotAfterStroke(), 100, 300), 0u) << "a removed layer file is no longer drawn";
    EXPECT_TRUE(lays.imageOfFile(middle).isNull());
}

TEST_F(EditorStoreTest, NothingHappensWithoutABoundPageOrThePanelsNotYetThere)
{
    editor = std::make_unique<DesktopViewController>(model, undo);
    stroke(Qt::red);
    EXPECT_FALSE(editor->saveData()) << "nothing bound: nothing stored";
    editor->gotoPage(3);
    editor->undoRedo(true);
    editor->setLayPosition(LayPositionMiddleGround);
    editor->zoomViewDidMove(nullptr, QSizeF(5, 5));
    editor->zoomViewDidZoom(nullptr, QRectF(0, 0, 10, 10));
    editor->setPreSliderBarPosition(QPointF(10, 10), true);
    editor->waitForStores();
    EXPECT_FALSE(undo.canUndo());
    EXPECT_FALSE(QFile::exists(layPath(1, 2)));
}

}  // namespace
