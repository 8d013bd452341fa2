/*
 * Tests the page tile PTPaperView on its own: how its look follows its page, when its picture is
 * read and delivered, and how clicks and drags reach its delegate. Each view built by tile()
 * shares the fixture's PaperImageLoader and RecordingDelegate, so a test reads the delegate's
 * lists afterwards to see what the tile asked. HeldReader blocks the read of one file on the
 * loader's thread, which lets a test pick the order in which two reads finish.
 */
#include "FrameManagerFixture.h"

#include "managers/PTPaperView.h"
#include "managers/PTPaperViewDelegate.h"
#include "managers/PaperImageLoader.h"
#include "model/ImageData.h"
#include "panels/ImageButton.h"
#include "platform/NotificationNames.h"
#include "support/WaitUntil.h"

#include <QSemaphore>
#include <QTimer>

#include <atomic>
#include <memory>

namespace {

// Answers every question as told and remembers what it was asked.
class RecordingDelegate : public PTPaperViewDelegate {
public:
    // Each selection question is recorded with its click type, and the answer comes from
    // allowSelection.
    bool paperViewShouldSelected(PTPaperView*, int type) override
    {
        types.append(type);
        return allowSelection;
    }
    void paperViewNeedShowRepeatCountView(PTPaperView*, qint64 originCount) override
    {
        repeatCounts.append(originCount);
    }
    bool paperViewShouldMove(PTPaperView*) override
    {
        // Moves are always allowed; the count shows whether a press turned into a drag at all.
        ++moveQuestions;
        return true;
    }
    void paperViewMove(PTPaperView*) override { ++steps; }
    void paperViewFinishMove(PTPaperView*) override { ++finishes; }

    // Set to false to refuse clicks; recorded types still grow, but the tile's selection must not
    // change.
    bool allowSelection = true;
    QList<int> types;
    QList<qint64> repeatCounts;
    int moveQuestions = 0;
    int steps = 0;
    int finishes = 0;
};

class PTPaperViewTest : public FrameManagerFixture {
protected:
    // The returned view has no parent widget. It is a local of the test body, so it is destroyed
    // before the fixture's loader and delegate that it points to.
    std::unique_ptr<PTPaperView> tile(qint64 page, bool temporary = false)
    {
        auto view = std::make_unique<PTPaperView>(model(), &loader, page, temporary);
        view->setDelegate(&delegate);
        return view;
    }
    // Loads now rather than after the delay, and waits for the pictures.
    static void loadNow(PTPaperView& view)
    {
        view.loadData();
        ASSERT_TRUE(waitUntil([&view] { return !view.paperImage().isNull(); }));
    }
    static QRgb shown(const PTPaperView& view) { return view.paperImage().pixel(5, 5); }

    static void clickWith(PTPaperView& view, Qt::KeyboardModifiers modifiers)
    {
        // The press holds the left button and the release holds none, which is how a real release
        // reports that no button is still down.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, QPointF(50, 50), QPointF(50, 50), QPointF(50, 50), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, modifiers);
            QApplication::sendEvent(&view, &event);
        }
    }

    PaperImageLoader loader;
    RecordingDelegate delegate;
};

TEST_F(PTPaperViewTest, StateTable)
{
    const struct {
        qint64 page;
        bool temporary;
        qreal alpha;
        bool singleButton;
        bool repeatedButton;
    } rows[] = {
        {1, false, 1.0, true, false},   // a key frame without copies
        {3, false, 1.0, false, true},   // a key frame with two copies
        {4, false, 0.5, false, false},  // a copy
        {1, true, 1.0, false, false},   // a set-aside page
    };
    // Page 1 is set aside and a new page 1 is made, so a strip page 1 and a set-aside page 1 both
    // exist for the rows below.
    ASSERT_TRUE(project->moveImagesToTemporaryWithPages({1}));
    ASSERT_TRUE(project->createImageAtPage(1));
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "page " << row.page << (row.temporary ? " set aside" : ""));
        const auto view = tile(row.page, row.temporary);
        // The view is shown first because isVisible() on a button is false while its tile is
        // hidden.
        view->show();
        view->update();
        EXPECT_EQ(view->alpha(), row.alpha);
        // A button that was never made counts the same as a hidden one.
        EXPECT_EQ(view->repeatCountBtnNew() && view->repeatCountBtnNew()->isVisible(), row.singleButton);
        EXPECT_EQ(view->repeatCountBtnAdd() && view->repeatCountBtnAdd()->isVisible(), row.repeatedButton);
    }

    // The mat: opened over selected over plain, and the stack while several pages are carried.
    const auto view = tile(3);
    // The mat name before any setSelected or setOpened call differs from every name in the table
    // below.
    EXPECT_EQ(view->bgImageName(), QStringLiteral("frame_thumbnail01.png"));
    EXPECT_EQ(view->pageText(), QStringLiteral("003"));
    const struct {
        bool selected;
        bool opened;
        const char* mat;
    } mats[] = {{false, false, "Thumbnail01.png"}, {true, false, "Thumbnail02.png"},
                {true, true, "Thumbnail03.png"}, {false, true, "Thumbnail03.png"}};
    for (const auto& row : mats) {
        view->setSelected(row.selected);
        view->setOpened(row.opened);
        EXPECT_EQ(view->bgImageName(), QString::fromLatin1(row.mat)) << row.selected << row.opened;
    }
    view->showMoreBg();
    EXPECT_EQ(view->bgImageName(), QStringLiteral("Thumbnails.png"));
}

TEST_F(PTPaperViewTest, RepeatButtonsAskForTheGroupsCount)
{
    // Page 1 has no copies and uses the new button; page 3 heads a group and uses the add button.
    // Each button reports its group's count, 1 and 3.
    for (const qint64 page : {1, 3}) {
        const auto view = tile(page);
        view->update();
        ImageButton* button = page == 1 ? view->repeatCountBtnNew() : view->repeatCountBtnAdd();
        ASSERT_TRUE(button);
        button->click();
    }
    EXPECT_EQ(delegate.repeatCounts, (QList<qint64>{1, 3}));
}

TEST_F(PTPaperViewTest, PicturesArriveAfterTheDelayAndFollowTheNumber)
{
    project->setBackgroundOpen(true);
    const auto view = tile(2);
    // Building the tile only schedules the read; the picture comes after
    // PTPaperView::kLoadDelayMs.
    EXPECT_TRUE(view->isLoadPending());
    ASSERT_TRUE(waitUntil([&] { return !view->paperImage().isNull(); }));
    EXPECT_EQ(shown(*view), iconColor(2, false).rgb());
    EXPECT_EQ(view->paperImage().size(), kPageIconSize);

    // Renumbering reads the new page's picture, so the sampled colour changes from page 2's to
    // page 6's.
    view->setPage(6);
    ASSERT_TRUE(waitUntil([&] { return shown(*view) == iconColor(6, false).rgb(); }));
}

TEST_F(PTPaperViewTest, ATileRemovedBeforeTheDelayNeverReadsItsPictures)
{
    // Atomic because the reader runs on the loader's thread, not the test's.
    std::atomic<int> reads = 0;
    auto counting = std::make_unique<PaperImageLoader>([&reads](const QString& path) {
        ++reads;
        return ImageData::imageWithContentsOfFile(path);
    });
    auto view = std::make_unique<PTPaperView>(model(), counting.get(), 2, false);
    // Removing the tile cancels the scheduled read before the delay ends.
    view->removeFromSuperview();
    EXPECT_FALSE(view->isLoadPending());
    // Longer than the delay: the cancelled read would have begun by now.
    QTimer pause;
    pause.setSingleShot(true);
    pause.start(3 * PTPaperView::kLoadDelayMs);
    ASSERT_TRUE(waitUntil([&] { return !pause.isActive(); }));
    // Any read already queued finishes before the count is checked, so a zero means no read ever
    // started.
    counting->waitForDone();
    EXPECT_EQ(reads.load(), 0);
    EXPECT_TRUE(view->paperImage().isNull());
}

// A reader that holds back the reads of one file until it is let go, so that a newer read overtakes it.
class HeldReader {
public:
    explicit HeldReader(QString held) : m_held(std::move(held)) {}
    QImage operator()(const QString& path)
    {
        if (path == m_held) {
            // Tells the test that the held read has begun; it then blocks on the gate until
            // letGo(). Both semaphores start empty, so every held read needs its own letGo().
            m_started.release();
            m_gate.acquire();
        }
        return ImageData::imageWithContentsOfFile(path);
    }
    void waitUntilHeld() { m_started.acquire(); }
    void letGo() { m_gate.release(); }

private:
    QString m_held;
    QSemaphore m_started;
    QSemaphore m_gate;
};

TEST_F(PTPaperViewTest, AnOldPictureNeverReplacesANewerOne)
{
    // Shared so that the lambda copied into the loader keeps the reader alive as long as the
    // loader needs it.
    auto held = std::make_shared<HeldReader>(project->iconFullPathAtPage(1, false));
    PaperImageLoader slow([held](const QString& path) { return (*held)(path); });
    auto view = std::make_unique<PTPaperView>(model(), &slow, 1, false);
    view->loadData();
    held->waitUntilHeld();
    // Renumbered while page 1's picture is still being read: page 2's arrives first.
    view->setPage(2);
    view->loadData();
    ASSERT_TRUE(waitUntil([&] { return shown(*view) == iconColor(2, false).rgb(); }));
    held->letGo();
    slow.waitForDone();
    // Delivers page 1's late result, which the tile must drop because it now shows page 2.
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(*view), iconColor(2, false).rgb());
}

TEST_F(PTPaperViewTest, ADeletedTileGetsNothing)
{
    auto held = std::make_shared<HeldReader>(project->iconFullPathAtPage(1, false));
    PaperImageLoader slow([held](const QString& path) { return (*held)(path); });
    auto view = std::make_unique<PTPaperView>(model(), &slow, 1, false);
    view->loadData();
    held->waitUntilHeld();
    // The tile is destroyed while its read is still blocked on the gate.
    view.reset();
    held->letGo();
    slow.waitForDone();
    // The delivery finds the tile gone (under the address sanitizer a stale one would be reported here).
    QCoreApplication::processEvents();
    SUCCEED();
}

TEST_F(PTPaperViewTest, ClickTypes)
{
    NoticeSpy opened(kPicManagerDidUpdateNotification);
    const auto copy = tile(4);
    clickWith(*copy, Qt::ControlModifier | Qt::ShiftModifier);
    clickWith(*copy, Qt::ShiftModifier);
    // Control plus shift is reported as type 2 and shift alone as type 1; a plain click is type 0,
    // as AShakeWhileClickingIsAClick shows.
    EXPECT_EQ(delegate.types, (QList<int>{2, 1}));
    EXPECT_FALSE(copy->selected());  // toggled twice
    EXPECT_TRUE(opened.notices.isEmpty());

    // A plain click on a copy opens it and shows its key frame in the editor.
    clickWith(*copy, Qt::NoModifier);
    EXPECT_TRUE(copy->opened());
    ASSERT_EQ(opened.notices.size(), 1);
    // Page 4 is a copy in the group headed by page 3, so the editor is sent page 3 with update
    // type 3.
    EXPECT_EQ(opened.notices[0].value(QStringLiteral("PicManagerUpdateTypeKey")).toInt(), 3);
    EXPECT_EQ(opened.notices[0].value(QStringLiteral("page")).toInt(), 3);

    // A plain click on a set-aside tile toggles its selection and tells nobody.
    ASSERT_TRUE(project->moveImagesToTemporaryWithPages({1}));
    const auto aside = tile(1, true);
    clickWith(*aside, Qt::NoModifier);
    EXPECT_TRUE(aside->selected());
    EXPECT_FALSE(aside->opened());
    EXPECT_EQ(opened.notices.size(), 1);

    // A refused click changes nothing.
    delegate.allowSelection = false;
    clickWith(*aside, Qt::NoModifier);
    EXPECT_TRUE(aside->selected());
}

TEST_F(PTPaperViewTest, ADragStopsAtTheWindowsEdge)
{
    QWidget window;
    window.resize(400, 300);
    // Parented to the window, which deletes it; the window is 400 x 300 and the tile 159 x 123.
    auto* view = new PTPaperView(model(), &loader, 1, false, &window);
    view->setDelegate(&delegate);
    view->move(100, 100);
    mouse(view, QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton);
    mouse(view, QEvent::MouseMove, QPointF(2000, -500), Qt::LeftButton);
    // Each step is clamped so the tile stays inside the window: x from 0 to 400 - 159 = 241, y
    // from 0 to 300 - 123 = 177.
    EXPECT_EQ(view->pos(), QPoint(400 - 159, 0));
    mouse(view, QEvent::MouseButtonRelease, QPointF(-3000, 10), Qt::NoButton);
    EXPECT_EQ(view->pos(), QPoint(0, 300 - 123));
    // One drag asks once, then steps once for the move and once for the release, and finishes
    // once. It is never counted as a click.
    EXPECT_EQ(delegate.moveQuestions, 1);
    EXPECT_EQ(delegate.steps, 2);
    EXPECT_EQ(delegate.finishes, 1);
    EXPECT_TRUE(delegate.types.isEmpty());

    // A set-aside tile grows to full size while it is carried and shrinks back in the row.
    auto* aside = new PTPaperView(model(), &loader, 1, true, &window);
    aside->setDelegate(&delegate);
    aside->changeSizeWithCenter(QPointF(200, 200), PTPaperView::kTempSize);
    mouse(aside, QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton);
    // A 20-point move starts the drag, and the set-aside tile grows from kTempSize to kPaperSize.
    mouse(aside, QEvent::MouseMove, QPointF(25, 5), Qt::LeftButton);
    EXPECT_EQ(aside->size(), PTPaperView::kPaperSize);
    mouse(aside, QEvent::MouseButtonRelease, QPointF(25, 5), Qt::NoButton);
    EXPECT_EQ(aside->size(), PTPaperView::kTempSize);
}

TEST_F(PTPaperViewTest, AShakeWhileClickingIsAClick)
{
    const auto view = tile(2);
    mouse(view.get(), QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton);
    // A one-point shake does not start a drag: no move question is asked, and the release is a
    // plain click.
    mouse(view.get(), QEvent::MouseMove, QPointF(11, 11), Qt::LeftButton);
    mouse(view.get(), QEvent::MouseButtonRelease, QPointF(11, 11), Qt::NoButton);
    EXPECT_EQ(delegate.moveQuestions, 0);
    EXPECT_EQ(delegate.types, QList<int>{0});
}

}  // namespace
