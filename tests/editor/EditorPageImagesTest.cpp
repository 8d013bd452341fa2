// The page images a layer's eye and a copy leave to be drawn: the window returns before they are, the store
// worker draws them in the order the changes were made, and once it has run the files, the history, the
// notices and the panels are what the command used to leave at once.

#include "EditorFixture.h"

#include "editor/ChangeStore.h"
#include "model/StoreQueue.h"
#include "panels/ImageButton.h"
#include "panels/ImageView.h"
#include "panels/LayType.h"
#include "panels/LayerViewController.h"
#include "platform/NotificationNames.h"
#include "support/QueueGate.h"

#include <QFileInfo>

namespace {

constexpr QRgb kRed = 0xffff0000;
constexpr QRgb kBlue = 0xff0000ff;
constexpr QRgb kGreen = 0xff00ff00;

class EditorPageImagesTest : public EditorFixture {
protected:
    // Page `page` drawn: red over the left half of the middle ground, blue over the right half of the
    // foreground, with the images a store leaves.
    void drawPage(qint64 page)
    {
        const QImage middle = patch(Qt::red, {0, 0, 640, 960});
        const QImage front = patch(Qt::blue, {640, 0, 640, 960});
        ASSERT_TRUE(ChangeStore::writeAll({{layPath(page, 1), ImageData::dataOfPNGFile(middle)},
                                           {layPath(page, 2), ImageData::dataOfPNGFile(front)}}));
        ASSERT_TRUE(project->redrawPageImages(page, false));
    }
    QImage snapshot(qint64 page) const { return read(project->snapshotFullPathAtPage(page, false)); }
    QImage icon(qint64 page) const { return read(project->iconFullPathAtPage(page, false)); }
    // The project as a later start reads it from its folder.
    std::shared_ptr<ProjectDataModel> reread() const
    {
        return ProjectDataModel::initWithProjectName(project->curProjectName());
    }
};

TEST_F(EditorPageImagesTest, TheEyeReturnsAtOnceAndItsImagesFollowTheStrokeBeforeIt)
{
    growTo(3);
    drawPage(3);
    bind();
    ASSERT_EQ(editor->cuPage(), 3);
    ASSERT_EQ(model.layPosition(), LayPositionForeground);
    editor->waitForStores();
    const ModelViewOutlets& o = editor->outlets();
    const QString iconBefore = project->pageInfoWithPage(3)->iconName;
    NoticeSpy notices(kProjectDataModelDidChangeNotification);
    // What the notice finds on disk when it arrives.
    QImage iconAtNotice;
    QObject observer;
    NotificationCenter::defaultCenter().addObserver(kProjectDataModelDidChangeNotification, &observer,
                                                    [&](const Notification&) { iconAtNotice = icon(3); });

    {
        QueueGate gate(StoreQueue::shared());
        // A stroke on the foreground, then its eye: both wait for the worker.
        stroke(Qt::green, {1000, 100, 100, 100});
        o.openForeGroundBtn->click();

        EXPECT_FALSE(project->isOpenWithPage(3, LayPositionForeground));
        EXPECT_FALSE(canvas()->enabled()) << "the hidden layer takes no stroke at once";
        EXPECT_EQ(project->pageInfoWithPage(3)->iconName, iconBefore) << "nothing is drawn before the worker runs";
        EXPECT_EQ(pixel(snapshot(3), 700, 300), kBlue);
        EXPECT_TRUE(notices.notices.isEmpty()) << "the panels hear of it once its images are there";
        EXPECT_TRUE(undo.undoArray().isEmpty());
        EXPECT_TRUE(o.undoBtn->isEnabled()) << "the step on its way is offered";
    }
    editor->waitForStores();
    ASSERT_TRUE(waitUntil([&] { return notices.notices.size() >= 2; }));

    // In the order they were made: the stroke's entry and images, then the eye's.
    const QList<UndoEntry> entries = undo.undoArray();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].type, UndoTypeDraw);
    EXPECT_EQ(entries[1].type, UndoTypeLayOpen);
    EXPECT_EQ(entries[1].page, 3);
    EXPECT_EQ(entries[1].layPosition, LayPositionForeground);
    EXPECT_FALSE(entries[1].open);
    EXPECT_EQ(notices.notices.last().value(QStringLiteral("Type")).toString(), QStringLiteral("PageEdit"));
    EXPECT_EQ(notices.notices.last().value(QStringLiteral("Page")).toInt(), 3);
    EXPECT_FALSE(notices.notices.last().contains(QStringLiteral("Undo")));

    // The visibility refresh: 1280 x 960, the middle ground only, its mask recorded, in the list on disk.
    const QImage drawn = snapshot(3);
    ASSERT_EQ(drawn.size(), gDrawingSize);
    EXPECT_EQ(pixel(drawn, 300, 480), kRed);
    EXPECT_EQ(qAlpha(pixel(drawn, 1050, 150)), 0) << "the hidden foreground, with its stroke, is left out";
    EXPECT_EQ(icon(3).size(), kPageIconSize);
    EXPECT_EQ(qAlpha(pixel(iconAtNotice, 110, 46)), 0) << "the notice came after the new icon";
    EXPECT_EQ(pixel(read(layPath(3, 2)), 1050, 150), kGreen) << "the stroke is stored";
    ASSERT_TRUE(waitUntil([&] {
        const auto onDisk = reread();
        return onDisk && !onDisk->isOpenWithPage(3, LayPositionForeground)
            && onDisk->pageInfoWithPage(3)->iconName == project->pageInfoWithPage(3)->iconName;
    }));
    const auto onDisk = reread();
    ASSERT_NE(onDisk, nullptr);
    EXPECT_EQ(onDisk->pageInfoWithPage(3)->layOpenMark, 1);

    // Undone, the page shows both layers again.
    o.undoBtn->click();
    EXPECT_TRUE(project->isOpenWithPage(3, LayPositionForeground));
    EXPECT_EQ(pixel(snapshot(3), 1050, 150), kGreen);
}

// The eye redraws page 1's images under a new name; the onion skin of page 2, asked for before, shows them.
TEST_F(EditorPageImagesTest, TheOnionSkinAfterAnEyeShowsThePageAsRedrawn)
{
    growTo(2);
    drawPage(1);
    drawPage(2);
    bind();
    editor->gotoPage(1);
    editor->showDisplayState(DisplayStateB);
    editor->waitForStores();
    const ModelViewOutlets& o = editor->outlets();
    QImage marker(2, 2, QImage::Format_ARGB32_Premultiplied);
    marker.fill(kGreen);
    {
        QueueGate gate(StoreQueue::shared());
        o.openForeGroundBtn->click();
        o.stepForward->click();
        ASSERT_EQ(editor->cuPage(), 2);
        o.backFrame->setImage(marker);
    }
    ASSERT_TRUE(waitUntil([&] { return o.backFrame->image() != marker; }));
    const QImage shown = o.backFrame->image();
    ASSERT_EQ(shown.size(), gDrawingSize);
    EXPECT_EQ(pixel(shown, 300, 480), kRed);
    EXPECT_EQ(qAlpha(pixel(shown, 1000, 480)), 0) << "the foreground hidden on page 1";
}

TEST_F(EditorPageImagesTest, EyesClickedQuicklyEndOnTheLastStateDrawnOnce)
{
    growTo(2);
    drawPage(2);
    bind();
    editor->waitForStores();
    const ModelViewOutlets& o = editor->outlets();
    NoticeSpy notices(kProjectDataModelDidChangeNotification);
    {
        QueueGate gate(StoreQueue::shared());
        o.openForeGroundBtn->click();
        o.openMiddleGroundBtn->click();
        o.openForeGroundBtn->click();
    }
    editor->waitForStores();
    ASSERT_TRUE(waitUntil([&] { return notices.notices.size() == 3; }));
    const QImage drawn = snapshot(2);
    EXPECT_EQ(qAlpha(pixel(drawn, drawn.width() / 4, drawn.height() / 2)), 0);
    EXPECT_EQ(pixel(drawn, drawn.width() * 3 / 4, drawn.height() / 2), kBlue);
    EXPECT_EQ(project->pageInfoWithPage(2)->layOpenMark, 2);
    EXPECT_FALSE(project->pageImagesStale(2));
    EXPECT_EQ(undo.undoArray().size(), 3);
    EXPECT_FALSE(o.openMiddleGroundBtn->isChecked());
    EXPECT_TRUE(o.openForeGroundBtn->isChecked());
}

TEST_F(EditorPageImagesTest, ACopyThatCannotTakeOverItsImagesHasThemDrawnByTheStore)
{
    growTo(2);
    drawPage(2);
    project->setPage(2, LayPositionForeground, false);
    bind();
    editor->waitForStores();
    const ModelViewOutlets& o = editor->outlets();
    NoticeSpy notices(kProjectDataModelDidChangeNotification);
    {
        QueueGate gate(StoreQueue::shared());
        o.frameCopyBtn->click();

        ASSERT_EQ(project->imageCount(), 3);
        EXPECT_EQ(editor->cuPage(), 3);
        EXPECT_FALSE(QFileInfo::exists(project->snapshotFullPathAtPage(3, false)));
        ASSERT_EQ(notices.notices.size(), 1);
        EXPECT_EQ(notices.notices[0].value(QStringLiteral("Type")).toString(), QStringLiteral("ModelEdit"));
    }
    editor->waitForStores();
    ASSERT_TRUE(waitUntil([&] { return notices.notices.size() == 2; }));
    EXPECT_EQ(notices.notices[1].value(QStringLiteral("Type")).toString(), QStringLiteral("PageEdit"));
    EXPECT_EQ(notices.notices[1].value(QStringLiteral("Page")).toInt(), 3);
    // The copy shows every layer, as a copy made at once did.
    const QImage drawn = snapshot(3);
    ASSERT_EQ(drawn.size(), kPageSnapshotSize);
    EXPECT_EQ(pixel(drawn, 200, 300), kRed);
    EXPECT_EQ(pixel(drawn, 600, 300), kBlue);
    EXPECT_EQ(pixel(icon(3), 100, 46), kBlue);
    EXPECT_FALSE(project->pageInfoWithPage(3)->layOpenMark);
    EXPECT_EQ(undo.undoArray().last().type, UndoTypePagesCopy);

    // Undone and redone, the copy comes back with its images.
    o.undoBtn->click();
    EXPECT_EQ(project->imageCount(), 2);
    o.redoBtn->click();
    editor->waitForStores();
    ASSERT_EQ(project->imageCount(), 3);
    EXPECT_EQ(pixel(snapshot(3), 600, 300), kBlue);
}

TEST_F(EditorPageImagesTest, ANewPageRightAfterAStrokeLandsAfterItInTheHistoryAndOnDisk)
{
    growTo(2);
    drawPage(2);
    bind();
    editor->waitForStores();
    const ModelViewOutlets& o = editor->outlets();
    NoticeSpy notices(kProjectDataModelDidChangeNotification);
    stroke(Qt::green, {1000, 100, 100, 100});
    ASSERT_TRUE(waitUntil([&] { return !canvas()->isEdit(); }));
    o.frameNewBtn->click();

    ASSERT_EQ(project->imageCount(), 3);
    EXPECT_EQ(editor->cuPage(), 3);
    const QList<UndoEntry> entries = undo.undoArray();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].type, UndoTypeDraw);
    EXPECT_EQ(entries[1].type, UndoTypePageNew);
    EXPECT_EQ(pixel(read(layPath(2, 2)), 1050, 150), kGreen) << "the stroke is on its own page";
    EXPECT_FALSE(QFileInfo::exists(project->snapshotFullPathAtPage(3, false))) << "a new page has no images";
    editor->waitForStores();
    ASSERT_TRUE(waitUntil([&] { const auto saved = reread(); return saved && saved->imageCount() == 3; }));
}

TEST_F(EditorPageImagesTest, BindingAProjectDrawsWhatACrashLeftStale)
{
    growTo(2);
    drawPage(1);
    drawPage(2);
    // As a kill between the switch and its images leaves it on disk.
    project->setLayOpenAtPage(1, LayPositionMiddleGround, false);
    QFile::remove(project->snapshotFullPathAtPage(2, false));
    ASSERT_TRUE(project->saveData());
    ASSERT_TRUE(project->pageImagesStale(1));
    ASSERT_TRUE(project->pageImagesStale(2));
    bind();
    ASSERT_TRUE(waitUntil([&] { return !project->pageImagesStale(1) && !project->pageImagesStale(2); }));
    EXPECT_EQ(qAlpha(pixel(snapshot(1), 300, 480)), 0);
    EXPECT_EQ(pixel(icon(2), 100, 46), kBlue);
}

}  // namespace
