#include "EditorFixture.h"

#include "canvas/BrushType.h"
#include "canvas/Quartz2DDrawView.h"
#include "editor/ChangeStore.h"
#include "editor/PageImageLoader.h"
#include "editor/ViewAlpha.h"
#include "panels/DeleteAlertView.h"
#include "panels/ImageButton.h"
#include "panels/ImageView.h"
#include "panels/LayType.h"
#include "panels/LayerViewController.h"
#include "platform/LocalizedString.h"
#include "platform/NotificationNames.h"
#include "model/StoreQueue.h"
#include "support/QueueGate.h"

#include <QFile>
#include <QLabel>
#include <QMouseEvent>

namespace {

// Each key frame draws in its own colour: page 1 dark red, page 4 brighter, and so on.
QRgb colourOf(qint64 page)
{
    return qRgb(static_cast<int>(page) * 40, 20, 20);
}

QImage filled(QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

class EditorPagesTest : public EditorFixture {
protected:
    // The edited foreground of a page holds the colour of `shownAs` top left, the middle ground top right,
    // and its snapshot is filled with it.
    void paint(qint64 page, qint64 shownAs)
    {
        const QRgb colour = colourOf(shownAs);
        const QColor drawn(colour);
        ASSERT_TRUE(ChangeStore::writeAll({
            {layPath(page, LayPositionForeground), ImageData::dataOfPNGFile(patch(drawn, {0, 0, 100, 100}))},
            {layPath(page, LayPositionMiddleGround), ImageData::dataOfPNGFile(patch(drawn, {1100, 0, 100, 100}))},
            {project->snapshotFullPathAtPage(page, false), ImageData::dataOfPNGFile(filled(QSize(800, 600), colour))},
        }));
    }
    // Runs 1-3 (key frame 1 shown three times) and 4-5.
    void bindRuns()
    {
        growTo(2);
        paint(1, 1);
        paint(2, 4);
        repeatPage(2, 2);
        repeatPage(1, 3);
        ASSERT_EQ(project->imageCount(), 5);
        bind();
    }
    QRgb edited() const { return pixel(canvas()->image(), 50, 50); }
    ImageButton* button(ImageButton* ModelViewOutlets::*outlet) const { return editor->outlets().*outlet; }
    QString toast() const { return editor->view()->findChild<QLabel*>(QStringLiteral("alertTF"))->text(); }
    // Waits until the loader has handed over the views, which show a marker until then.
    void waitForImages(const QList<ImageView*>& views)
    {
        const QImage marker = filled(QSize(2, 2), 0xff123456);
        for (ImageView* view : views)
            view->setImage(marker);
        ASSERT_TRUE(waitUntil([&] {
            return std::all_of(views.begin(), views.end(), [&](ImageView* v) { return v->image() != marker; });
        }));
    }
    static QRgb shown(const ImageView* view) { return pixel(view->image(), 10, 10); }
};

// --- Page arithmetic ---

enum class Command { Press, Delete };

struct PageCase {
    const char* name;
    qint64 from;
    ImageButton* ModelViewOutlets::*button;
    Command command;
    qint64 page;       // shown after the command
    qint64 count;      // pages after the command
    qint64 drawnLike;  // the key frame whose drawing the canvas shows (0: an empty page)
    const char* toast;
    bool pageListChanged;
};

class EditorPageCommandTest : public EditorPagesTest, public testing::WithParamInterface<PageCase> {};

TEST_P(EditorPageCommandTest, LandsOnItsPageRecordsOneEntryAndUndoesIt)
{
    const PageCase& c = GetParam();
    bindRuns();
    editor->gotoPage(c.from);
    NoticeSpy notices(kProjectDataModelDidChangeNotification);
    const qsizetype entriesBefore = undo.undoArray().size();

    if (c.command == Command::Press) {
        button(c.button)->click();
    } else {
        button(&ModelViewOutlets::frameDeleteBtn)->click();
        auto* chooser = editor->view()->findChild<DeleteAlertView*>();
        ASSERT_TRUE(chooser);
        chooser->actionReceived(chooser->deleteBtn());
        ASSERT_TRUE(tapAlertButton(LocalizedString(QStringLiteral("Delete"))));
    }

    EXPECT_EQ(editor->cuPage(), c.page);
    EXPECT_EQ(editor->toPage(), c.count);
    EXPECT_EQ(project->imageCount(), c.count);
    EXPECT_EQ(editor->session().cuPage(), c.page);
    EXPECT_EQ(editor->outlets().pageMark->text(), QString::asprintf("%03lld/%03lld", c.page, c.count));
    EXPECT_EQ(edited(), c.drawnLike ? colourOf(c.drawnLike) : 0u);
    // "Delete Paper" is shown as written; a text without an entry in the table looks the same.
    EXPECT_EQ(toast(), LocalizedString(QString::fromLatin1(c.toast)));
    // A page step's entry is recorded behind the stores, which the page-list commands wait for.
    editor->waitForStores();
    ASSERT_EQ(undo.undoArray().size(), entriesBefore + 1);
    if (c.pageListChanged) {
        ASSERT_EQ(notices.notices.size(), 1);
        const QVariantMap notice = notices.notices[0];
        EXPECT_EQ(notice.value(QStringLiteral("Type")).toString(), QStringLiteral("ModelEdit"));
        EXPECT_EQ(notice.value(QStringLiteral("Page")), QVariant(static_cast<qint32>(c.page)));
        EXPECT_EQ(notice.value(QStringLiteral("ProjectName")).toString(), projectName);
        EXPECT_FALSE(notice.contains(QStringLiteral("Undo")));
    } else {
        EXPECT_TRUE(notices.notices.isEmpty());
    }

    // Undo gives back the five pages and shows a page of them with its own drawing.
    button(&ModelViewOutlets::undoBtn)->click();
    EXPECT_EQ(project->imageCount(), 5);
    EXPECT_EQ(editor->toPage(), 5);
    EXPECT_EQ(edited(), colourOf(editor->cuPage()));
}

INSTANTIATE_TEST_SUITE_P(
    RunsOneToThreeAndFourToFive, EditorPageCommandTest,
    testing::Values(
        PageCase{"NextFromOne", 1, &ModelViewOutlets::stepForward, Command::Press, 4, 5, 4, "NextFrameAlert", false},
        PageCase{"NextOnTheLastRun", 4, &ModelViewOutlets::stepForward, Command::Press, 4, 5, 4, "NextFrameAlert",
                 false},
        PageCase{"PreviousFromFour", 4, &ModelViewOutlets::stepBackward, Command::Press, 1, 5, 1, "PreViousFrameAlert",
                 false},
        PageCase{"PreviousOnOne", 1, &ModelViewOutlets::stepBackward, Command::Press, 1, 5, 1, "PreViousFrameAlert",
                 false},
        PageCase{"FirstFromFour", 4, &ModelViewOutlets::firstFrameBtn, Command::Press, 1, 5, 1, "FirstFrameAlert",
                 false},
        PageCase{"LastFromOne", 1, &ModelViewOutlets::lastFrameBtn, Command::Press, 4, 5, 4, "LastFrameAlert", false},
        PageCase{"NewOnOne", 1, &ModelViewOutlets::frameNewBtn, Command::Press, 4, 6, 0, "NewFrameAlert", true},
        PageCase{"DuplicateOnOne", 1, &ModelViewOutlets::frameCopyBtn, Command::Press, 4, 6, 1, "DuplicateAlert", true},
        PageCase{"DeleteOnOne", 1, nullptr, Command::Delete, 1, 2, 4, "Delete Paper", true},
        PageCase{"DeleteOnFour", 4, nullptr, Command::Delete, 1, 3, 1, "Delete Paper", true}),
    [](const testing::TestParamInfo<PageCase>& param) { return std::string(param.param.name); });

TEST_F(EditorPagesTest, AStrokeThenAPageStepAreUndoneOneAfterTheOther)
{
    bindRuns();
    editor->gotoPage(1);
    stroke(Qt::blue);
    editor->waitForStores();
    const qsizetype entriesBefore = undo.undoArray().size();
    editor->outlets().stepForward->click();
    ASSERT_EQ(editor->cuPage(), 4);
    // The step is recorded behind the stores. The stroke was stored when it ended; leaving the page must
    // not store it a second time.
    editor->waitForStores();
    EXPECT_EQ(undo.undoArray().size(), entriesBefore + 1);

    editor->outlets().undoBtn->click();
    EXPECT_EQ(editor->cuPage(), 1);
    EXPECT_EQ(pixel(canvas()->image(), 150, 150), QColor(Qt::blue).rgba()) << "the page step went first";
    editor->outlets().undoBtn->click();
    EXPECT_EQ(editor->cuPage(), 1);
    EXPECT_EQ(pixel(canvas()->image(), 150, 150), 0u) << "then the stroke";
}

TEST_F(EditorPagesTest, PagingAndPageChangesSnapToKeyFrames)
{
    bindRuns();
    const struct {
        qint64 from;
        bool forward;
        qint64 expected;
    } steps[] = {{1, true, 1}, {4, false, 1}, {4, true, 4}, {1, false, 1}};
    for (const auto& step : steps) {
        editor->gotoPage(step.from);
        EXPECT_TRUE(editor->paging(step.forward));
        EXPECT_EQ(editor->cuPage(), step.expected) << step.from << (step.forward ? " forwards" : " backwards");
    }
    editor->gotoPage(2);
    EXPECT_EQ(editor->outlets().pageMark->text(), QStringLiteral("001/005"));
    editor->gotoPage(99);
    EXPECT_EQ(editor->cuPage(), 4);

    // A page added behind the editor's back (as the frame manager adds them) counts at the next change.
    project->createImageAtPage(6);
    editor->outlets().lastFrameBtn->click();
    EXPECT_EQ(editor->cuPage(), 6);
    EXPECT_EQ(editor->toPage(), 6);
}

TEST_F(EditorPagesTest, DeletingTheOnlyPageLeavesOneFreshPage)
{
    paint(1, 1);
    bind();
    editor->outlets().frameDeleteBtn->click();
    auto* chooser = editor->view()->findChild<DeleteAlertView*>();
    ASSERT_TRUE(chooser);
    chooser->actionReceived(chooser->deleteBtn());
    ASSERT_TRUE(tapAlertButton(LocalizedString(QStringLiteral("Delete"))));
    EXPECT_EQ(project->imageCount(), 1);
    EXPECT_EQ(editor->cuPage(), 1);
    EXPECT_EQ(edited(), 0u) << "the new page is empty";
}

// --- What a page shows ---

TEST_F(EditorPagesTest, TheViewsEndOnTheLastPageAskedFor)
{
    bindRuns();
    const ModelViewOutlets& o = editor->outlets();
    // Quick changes: each starts reads that the next one supersedes.
    for (qint64 page : {4, 1, 4, 1, 4})
        editor->gotoPage(page);
    waitForImages({o.otherLay});
    ASSERT_TRUE(waitUntil([&] {
        return pixel(o.fullLayerVC->layerImage(LayTypeForeground), 50, 50) == colourOf(4)
               && pixel(o.fullLayerVC->layerImage(LayTypeMiddleGround), 1150, 50) == colourOf(4);
    }));
    // The same page once more: its reads are queued behind every earlier one, so once they have shown, no
    // read of an earlier turn is still on its way.
    editor->gotoPage(4);
    waitForImages({o.otherLay});
    ASSERT_TRUE(waitUntil([&] { return !canvas()->isLoading(); }));
    EXPECT_EQ(pixel(o.otherLay->image(), 1150, 50), colourOf(4));
    EXPECT_EQ(pixel(o.fullLayerVC->layerImage(LayTypeForeground), 50, 50), colourOf(4));
    EXPECT_EQ(edited(), colourOf(4));
}

TEST_F(EditorPagesTest, AHiddenEditedLayStillHoldsItsOwnPageAndTakesNoStroke)
{
    bindRuns();
    project->setPage(4, LayPositionForeground, false);
    editor->gotoPage(1);
    EXPECT_TRUE(canvas()->enabled());
    editor->gotoPage(4);
    EXPECT_EQ(edited(), colourOf(4)) << "not page 1's drawing left over";
    EXPECT_EQ(ViewAlpha::alpha(canvas()), 0.0);
    EXPECT_FALSE(canvas()->enabled());
    waitForImages({editor->outlets().otherLay});
    EXPECT_EQ(pixel(editor->outlets().otherLay->image(), 1150, 50), colourOf(4)) << "the other lay still shows";
}

// --- Onion skin ---

TEST_F(EditorPagesTest, OnionSkinModesShowTheirNeighboursAndNothingPastTheEnds)
{
    growTo(5);
    for (qint64 page = 1; page <= 5; ++page)
        paint(page, page);
    bind();
    const ModelViewOutlets& o = editor->outlets();
    const struct {
        qint64 mode;
        qint64 page;
        qint64 back, next;  // 0: empty
    } cases[] = {
        {DisplayStateA, 1, 0, 0}, {DisplayStateA, 2, 0, 1}, {DisplayStateA, 5, 3, 4},
        {DisplayStateB, 1, 0, 2}, {DisplayStateB, 3, 2, 4}, {DisplayStateB, 5, 4, 0},
        {DisplayStateC, 1, 2, 3}, {DisplayStateC, 4, 5, 0}, {DisplayStateC, 5, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " on page " << c.page);
        editor->gotoPage(c.page);
        if (editor->displayState() != c.mode)
            editor->buttonPressed((c.mode == DisplayStateA ? o.displayABtn : c.mode == DisplayStateB ? o.displayBBtn
                                                                                                     : o.displayCBtn));
        ASSERT_EQ(editor->displayState(), c.mode);
        EXPECT_TRUE(o.displayABtn->isChecked() == (c.mode == DisplayStateA));
        EXPECT_EQ(ViewAlpha::alpha(o.displayCBtn), c.mode == DisplayStateC ? 1.0 : 0.5);
        editor->gotoPage(c.page);
        waitForImages({o.backFrame, o.nextFrame});
        EXPECT_EQ(shown(o.backFrame), c.back ? colourOf(c.back) : 0u);
        EXPECT_EQ(shown(o.nextFrame), c.next ? colourOf(c.next) : 0u);
    }
    // Choosing the mode that is on switches the onion skin off and empties both views.
    o.displayCBtn->click();
    EXPECT_EQ(editor->displayState(), DisplayStateOff);
    EXPECT_FALSE(o.displayCBtn->isChecked());
    waitForImages({o.backFrame, o.nextFrame});
    EXPECT_TRUE(o.backFrame->image().isNull());
    EXPECT_TRUE(o.nextFrame->image().isNull());
}

// A stroke still under way (pressed and dragged, not yet released) when the page turns belongs to the page
// it was drawn on: it ends there as its release would, and is stored there, whole, before the turn.
TEST_F(EditorPagesTest, APageTurnStoresAStrokeUnderWayOnItsOwnPage)
{
    growTo(2);
    bind();
    editor->gotoPage(1);
    const auto send = [this](QEvent::Type type, QPointF at) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, canvas()->mapToGlobal(at), button, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas(), &event);
    };
    const QPointF from = QRectF(canvas()->rect()).center();
    send(QEvent::MouseButtonPress, from);
    for (int step = 1; step <= 10; ++step)
        send(QEvent::MouseMove, from + QPointF(step * 8, step * 3));
    ASSERT_TRUE(canvas()->isEdit());
    const QImage underWay = canvas()->image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const qint64 position = model.layPosition();

    editor->paging(true);
    editor->waitForStores();
    ASSERT_EQ(editor->cuPage(), 2);
    EXPECT_FALSE(canvas()->canvas().isDrawing());
    // What was drawn, and the last piece that its end draws.
    const QImage stored = read(layPath(1, position)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(stored.size(), underWay.size());
    int drawn = 0;
    int kept = 0;
    for (int y = 0; y < underWay.height(); ++y) {
        for (int x = 0; x < underWay.width(); ++x) {
            if (qAlpha(underWay.pixel(x, y)) == 0)
                continue;
            ++drawn;
            kept += qAlpha(stored.pixel(x, y)) != 0 ? 1 : 0;
        }
    }
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(kept, drawn);
    EXPECT_NE(read(layPath(2, position)).convertToFormat(QImage::Format_ARGB32_Premultiplied), stored);
}

// --- Turning without waiting ---

TEST_F(EditorPagesTest, AFastRunOfTurnsEndsOnTheLastPagesOwnLayers)
{
    growTo(5);
    for (qint64 page = 1; page <= 5; ++page)
        paint(page, page);
    bind();
    const ModelViewOutlets& o = editor->outlets();
    for (qint64 page : {2, 3, 4, 5, 1, 3})
        editor->saveAndGotoPage(page);
    ASSERT_EQ(editor->cuPage(), 3);
    const QImage marker = filled(QSize(2, 2), 0xff123456);
    o.otherLay->setImage(marker);
    ASSERT_TRUE(waitUntil([&] { return !canvas()->isLoading() && o.otherLay->image() != marker; }));
    EXPECT_EQ(pixel(canvas()->canvas().layer(), 50, 50), colourOf(3));
    EXPECT_EQ(pixel(o.otherLay->image(), 1150, 50), colourOf(3));
    EXPECT_EQ(o.pageMark->text(), QStringLiteral("003/005"));
}

TEST_F(EditorPagesTest, AStrokeRightAfterATurnLandsOnThatPageOnly)
{
    growTo(2);
    paint(1, 1);
    paint(2, 2);
    bind();
    editor->brushSelected(BrushTypePen);
    editor->gotoPage(1);
    const QImage firstBefore = read(layPath(1, LayPositionForeground));
    const QImage secondBefore = read(layPath(2, LayPositionForeground));

    editor->outlets().stepForward->click();
    const QPointF from = QRectF(canvas()->rect()).center();
    sendMouse(canvas(), QEvent::MouseButtonPress, from);
    for (int step = 1; step <= 10; ++step)
        sendMouse(canvas(), QEvent::MouseMove, from + QPointF(step * 8, step * 3));
    sendMouse(canvas(), QEvent::MouseButtonRelease, from + QPointF(80, 30));
    editor->waitForStores();

    const QImage second = read(layPath(2, LayPositionForeground));
    EXPECT_EQ(pixel(second, 50, 50), colourOf(2)) << "drawn into page 2's own picture";
    EXPECT_NE(second, secondBefore);
    EXPECT_EQ(read(layPath(1, LayPositionForeground)), firstBefore);
    ASSERT_FALSE(undo.undoArray().isEmpty());
    EXPECT_EQ(undo.undoArray().last().target.page, 2);
}

// The store queue is held shut: a turn that waited for the stroke's store would never end.
TEST_F(EditorPagesTest, PagesTurnRightAfterAStrokeWithoutWaitingForItsStore)
{
    growTo(3);
    for (qint64 page = 1; page <= 3; ++page)
        paint(page, page);
    bind();
    editor->gotoPage(1);
    editor->showDisplayState(DisplayStateB);
    const ModelViewOutlets& o = editor->outlets();
    constexpr QRgb kBlue = 0xff0000ff;
    QueueGate stores(StoreQueue::shared());
    stroke(Qt::blue, {300, 300, 100, 100});

    o.stepForward->click();
    ASSERT_EQ(editor->cuPage(), 2);
    o.stepBackward->click();
    ASSERT_EQ(editor->cuPage(), 1);
    EXPECT_FALSE(canvas()->isLoading()) << "the stroke's image stands for its file";
    const QImage shownLayer = canvas()->canvas().layer();
    EXPECT_EQ(pixel(shownLayer, 350, 350), kBlue);
    EXPECT_EQ(pixel(shownLayer, 50, 50), colourOf(1));
    EXPECT_EQ(pixel(o.fullLayerVC->layerImage(LayTypeForeground), 350, 350), kBlue);
    EXPECT_EQ(pixel(read(layPath(1, LayPositionForeground)), 350, 350), 0u) << "not written yet";

    // The onion skin of page 2 shows page 1's snapshot as the store writes it, not the one before.
    o.stepForward->click();
    const QImage marker = filled(QSize(2, 2), 0xff123456);
    o.backFrame->setImage(marker);
    stores.drain();
    ASSERT_TRUE(waitUntil([&] { return o.backFrame->image() != marker; }));
    EXPECT_EQ(shown(o.backFrame), colourOf(1));
    EXPECT_EQ(pixel(o.backFrame->image(), 220, 220), kBlue);

    // Each step is recorded after the stroke it followed.
    QList<int> types;
    for (const UndoEntry& entry : undo.undoArray())
        types.append(entry.type);
    EXPECT_EQ(types, (QList<int>{UndoTypeDraw, UndoTypePageChange, UndoTypePageChange, UndoTypePageChange}));
    EXPECT_TRUE(o.undoBtn->isEnabled());
}

// --- The loader ---

// A load of a slot the tests leave alone. The worker reads the loads one after the other and hands each over
// in turn, so once this one's (empty) picture has arrived, everything loaded before it has been handed over
// or dropped.
constexpr PageImageLoader::Slot kMarkerSlot = PageImageLoader::BackgroundRow;
void loadMarker(PageImageLoader& loader)
{
    PageImageLoader::Request marker;
    marker[kMarkerSlot] = QString();
    loader.load(marker);
}

TEST(PageImageLoaderTest, ANewerLoadOfASlotSupersedesTheOlderOne)
{
    QTemporaryDir dir;
    const auto write = [&dir](const char* name, QRgb colour) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        filled(QSize(4, 4), colour).save(path, "PNG");
        return path;
    };
    const QString red = write("red.png", 0xffff0000);
    const QString blue = write("blue.png", 0xff0000ff);

    QList<std::pair<PageImageLoader::Slot, QRgb>> delivered;
    PageImageLoader loader([&](PageImageLoader::Slot slot, const QImage& image) {
        delivered.append({slot, image.isNull() ? 0u : image.pixel(0, 0)});
    });
    PageImageLoader::Request first;
    first[PageImageLoader::OtherLay] = red;
    first[PageImageLoader::BackFrame] = red;
    PageImageLoader::Request second;
    second[PageImageLoader::OtherLay] = blue;
    second[PageImageLoader::NextFrame] = dir.filePath(QStringLiteral("missing.png"));
    loader.load(first);
    loader.load(second);
    loadMarker(loader);
    ASSERT_TRUE(waitUntil([&] { return !delivered.isEmpty() && delivered.constLast().first == kMarkerSlot; }));
    delivered.removeLast();

    const QList<std::pair<PageImageLoader::Slot, QRgb>> expected = {
        {PageImageLoader::BackFrame, 0xffff0000},  // only the first load asked for it
        {PageImageLoader::OtherLay, 0xff0000ff},
        {PageImageLoader::NextFrame, 0u},  // unreadable: the view is emptied
    };
    EXPECT_EQ(delivered, expected);
}

TEST(PageImageLoaderTest, PageSnapshotsAreNamedAndReadOnlyOnceTheStoresBeforeThemAreOver)
{
    QTemporaryDir dir;
    const QString snapshot = dir.filePath(QStringLiteral("snapshot.png"));
    const QString redrawn = dir.filePath(QStringLiteral("redrawn.png"));
    const QString lay = dir.filePath(QStringLiteral("lay.png"));
    filled(QSize(4, 4), 0xffff0000).save(snapshot, "PNG");
    filled(QSize(4, 4), 0xffff0000).save(lay, "PNG");
    QList<std::pair<PageImageLoader::Slot, QRgb>> delivered;
    PageImageLoader loader([&](PageImageLoader::Slot slot, const QImage& image) {
        delivered.append({slot, image.isNull() ? 0u : image.pixel(0, 0)});
    });
    PageImageLoader::Request request;
    request[PageImageLoader::OtherLay] = lay;
    request[PageImageLoader::BackFrame] = snapshot;
    request[PageImageLoader::NextFrame] = QString();
    int waits = 0;
    // The store this stands for redraws the snapshot under a new name and lets the old file go.
    loader.load(request, [&](PageImageLoader::Request& named) {
        ++waits;
        filled(QSize(4, 4), 0xff0000ff).save(redrawn, "PNG");
        QFile::remove(snapshot);
        named[PageImageLoader::BackFrame] = redrawn;
    });
    ASSERT_TRUE(waitUntil([&] { return delivered.size() == 3; }));
    const QList<std::pair<PageImageLoader::Slot, QRgb>> expected = {
        {PageImageLoader::OtherLay, 0xffff0000},
        {PageImageLoader::BackFrame, 0xff0000ff},
        {PageImageLoader::NextFrame, 0u},
    };
    EXPECT_EQ(delivered, expected);
    EXPECT_EQ(waits, 1);
}

TEST(PageImageLoaderTest, ASupersededSlotGetsNothingFromAReadBegunBefore)
{
    QTemporaryDir dir;
    const QString red = dir.filePath(QStringLiteral("red.png"));
    filled(QSize(4, 4), 0xffff0000).save(red, "PNG");
    QList<PageImageLoader::Slot> delivered;
    PageImageLoader loader([&](PageImageLoader::Slot slot, const QImage&) { delivered.append(slot); });
    PageImageLoader::Request rows;
    rows[PageImageLoader::ForegroundRow] = red;
    rows[PageImageLoader::MiddleGroundRow] = red;
    loader.load(rows);
    // A store has just put its picture into the foreground row, while the read is still under way.
    loader.supersede(PageImageLoader::ForegroundRow);
    loadMarker(loader);
    ASSERT_TRUE(waitUntil([&] { return !delivered.isEmpty() && delivered.constLast() == kMarkerSlot; }));
    delivered.removeLast();
    EXPECT_EQ(delivered, QList<PageImageLoader::Slot>{PageImageLoader::MiddleGroundRow});
}

}  // namespace
