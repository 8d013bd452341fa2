/*
 * Drives a Quartz2DDrawView inside a 1000 x 800 desk widget with synthetic mouse, tablet and key
 * events. It checks what lands in the canvas layer, what the recording delegate receives, and the
 * state of the shared cursor and preferences. The fixture builds a view with a fixed y-up frame,
 * the recording delegate and a brush size of 32. Its destructor sends a key release and resets the
 * process-wide cursor, so a space hold or a cleared cursor left by one test does not carry into
 * the next. The tests cover frame mapping, stroke notices, asynchronous layer reads, space hold
 * and tap, zoom and pan, pressure, repaint regions, the clip-tool canvas, the fill tool, the brush
 * ring and a turned canvas.
 */
#include "canvas/BrushType.h"
#include "canvas/CanvasGeometry.h"
#include "canvas/LocalCanvasPreferences.h"
#include "canvas/OpenGLDrawViewDelegate.h"
#include "canvas/PTCursor.h"
#include "canvas/Quartz2DDrawView.h"
#include "canvas/Quartz2DDrawViewDelegate.h"
#include "canvas/SpacePanZoom.h"
#include "CanvasTestEvents.h"
#include "EventSpy.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "support/ScaledPictures.h"
#include "support/TestBrushMasks.h"
#include "support/WaitUntil.h"

#include <QLabel>
#include <QPromise>
#include <QThreadPool>
#include <QWindow>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

#include <future>
#include <optional>

namespace {

using namespace CanvasTestEvents;

// Returns every pan delta and zoom step unchanged and accepts every frame, so the view's own
// arithmetic reaches the recorded values. It keeps each move, zoom frame and finished change in
// arrival order, and counts the touch ends, for the tests to assert on.
class RecordingDelegate : public OpenGLDrawViewDelegate, public Quartz2DDrawViewDelegate {
public:
    QSizeF zoomViewShouldMove(QWidget*, QSizeF delta) override { return delta; }
    void zoomViewDidMove(QWidget*, QSizeF delta) override { moves.push_back(delta); }
    double zoomViewShouldZoom(QWidget*, double step) override { return step; }
    void zoomViewDidZoom(QWidget*, const QRectF& frame) override { zooms.push_back(frame); }
    bool drawViewShouldSetFrameTo(const QRectF&) override { return true; }
    void drawViewDidSetFrameTo(const QRectF&) override {}
    void drawViewDidSetFrameOrigin(QPointF) override {}
    void drawViewFinishChanging(const FinishedChange& change) override { changes.push_back(change); }
    void drawViewTouchesEnd(QWidget*) override { ++touchesEnded; }

    std::vector<QSizeF> moves;
    std::vector<QRectF> zooms;
    std::vector<FinishedChange> changes;
    int touchesEnded = 0;
};

class Quartz2DDrawViewTest : public testing::Test {
protected:
    // The members are built in declaration order, so the desk exists before the view is created as
    // its child. They are destroyed in reverse, so the desk deletes the view while the delegate
    // and preferences it points at are still alive.
    Quartz2DDrawViewTest()
        : preferences(std::make_shared<LocalCanvasPreferences>())
        , view(new Quartz2DDrawView(preferences, &desk, TestBrushMasks::hardLoader))
    {
        // The desk's height of 800 is what turns the y-up frame into Qt geometry: top = 800 - 100
        // - 480 = 220.
        desk.resize(1000, 800);
        // y-up frame in the desk: (100, 100) from the bottom-left, 640 x 480.
        view->setFrame(QRectF(100, 100, 640, 480));
        view->setDelegate(&delegate);
        // Size 32 is the base for the pressure expectations (16 at 0.5, 8 at 0.25) and for the
        // brush ring's 11 pixels.
        view->setBrushSize(32);
    }
    ~Quartz2DDrawViewTest() override
    {
        // Ends any space hold a test left on, because that hold would otherwise change how the
        // next test's pointer events are handled.
        key(view, QEvent::KeyRelease, Qt::NoModifier);
        // The cursor is a shared singleton, so a cleared or changed cursor would outlive the test.
        PTCursor::sharedCursor().resetClear();
        PTCursor::sharedCursor().resetCursor();
    }

    // Press and release at one point with the same modifiers, with no drag in between.
    void click(QPointF p, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        press(view, p, m);
        release(view, p, m);
    }

    std::shared_ptr<LocalCanvasPreferences> preferences;
    RecordingDelegate delegate;
    QWidget desk;
    Quartz2DDrawView* view;
};

TEST_F(Quartz2DDrawViewTest, FrameIsYUpInTheContainer)
{
    // Qt's y-down geometry puts the top at 800 - 100 - 480 = 220, while frame() answers in the
    // y-up terms it was given.
    EXPECT_EQ(view->geometry(), QRect(100, 800 - 100 - 480, 640, 480));
    EXPECT_EQ(view->frame(), QRectF(100, 100, 640, 480));
}

TEST_F(Quartz2DDrawViewTest, PointerPositionsMapToYUpCanvasPixels)
{
    // Qt (320, 120) in a 640 x 480 view is the view point (320, 360), canvas pixel (640, 720).
    click({320, 120});
    // A click with no drag yields exactly one dab and one edit notice.
    ASSERT_EQ(view->canvas().lastDabs().size(), 1u);
    EXPECT_EQ(view->canvas().lastDabs()[0].centre, QPointF(640, 720));
    EXPECT_EQ(qAlpha(view->canvas().layer().pixel(640, 240)), 127);
    ASSERT_EQ(delegate.changes.size(), 1u);
    EXPECT_TRUE(delegate.changes[0].isEdit);
}

TEST_F(Quartz2DDrawViewTest, EachDragAndReleaseGivesOneNoticePerStroke)
{
    // Five strokes of 50 drags each. The notice count stays at stroke - 1 until the release and
    // rises by exactly one with it.
    for (int stroke = 1; stroke <= 5; ++stroke) {
        press(view, {100, 100});
        for (int i = 1; i <= 50; ++i)
            drag(view, {100.0 + i * 7, 100.0 + (i % 9) * 3});
        EXPECT_EQ(delegate.changes.size(), static_cast<size_t>(stroke - 1));
        release(view, {460, 120});
        ASSERT_EQ(delegate.changes.size(), static_cast<size_t>(stroke));
        // The notice carries the same image the view now reports, and the shared mouse-down flag
        // and the drawing state are both cleared after each release.
        EXPECT_EQ(delegate.changes.back().image, view->currentImage());
        EXPECT_FALSE(Quartz2DDrawView::canvasMouseDown());
        EXPECT_FALSE(view->isDrawing());
    }
}

// Fills a whole drawing-sized premultiplied layer with one colour, so that pixel (10, 10) alone
// tells which layer is shown.
QImage filledLayer(QRgb colour)
{
    QImage image(CanvasGeometry::kDrawingSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// Two reads are pending and the later one finishes first. Blue must win, and green from the
// superseded read, finishing afterwards, must never replace it.
TEST_F(Quartz2DDrawViewTest, OnlyTheLastLayerAskedForShowsHoweverLateAnEarlierReadArrives)
{
    constexpr QRgb kRed = 0xffff0000, kBlue = 0xff0000ff, kGreen = 0xff00ff00, kYellow = 0xffffff00;
    const auto shown = [this] { return view->canvas().layer().pixel(10, 10); };
    view->setImage(filledLayer(kRed));

    QPromise<QImage> superseded;
    superseded.start();
    view->setImage(superseded.future());
    QPromise<QImage> last;
    last.start();
    view->setImage(last.future());
    EXPECT_EQ(shown(), kRed) << "the old layer shows while the new one is read";
    last.addResult(filledLayer(kBlue));
    last.finish();
    // The read's result reaches the view through the event loop, so this polls until loading ends
    // instead of checking at once.
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading(); }));
    EXPECT_EQ(shown(), kBlue);
    superseded.addResult(filledLayer(kGreen));
    superseded.finish();
    // Gives any late delivery of the superseded result its chance to run before the check.
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(), kBlue) << "a read given up on never shows";

    // A picture set outright also gives up the read under way.
    QPromise<QImage> dropped;
    dropped.start();
    view->setImage(dropped.future());
    // Setting an image directly must cancel the pending read; the green it delivers afterwards
    // must not show over yellow.
    view->setImage(filledLayer(kYellow));
    EXPECT_FALSE(view->isLoading());
    dropped.addResult(filledLayer(kGreen));
    dropped.finish();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(), kYellow);
}

TEST_F(Quartz2DDrawViewTest, AStrokeBegunWhileTheLayerIsReadGoesIntoThatLayer)
{
    constexpr QRgb kGreen = 0xff00ff00;
    view->setImage(filledLayer(0xffff0000));
    // The read cannot begin on its worker, which is held: the press has to take it itself.
    QThreadPool reads;
    // One thread, occupied by a task that blocks until the gate opens, keeps the read queued. The
    // click therefore meets a read that has not started.
    reads.setMaxThreadCount(1);
    std::promise<void> gate;
    reads.start([opened = gate.get_future().share()] { opened.wait(); });
    // Loading is still true here because the read cannot run until the gate is set.
    view->setImage(QtConcurrent::run(&reads, [] { return filledLayer(kGreen); }));
    ASSERT_TRUE(view->isLoading());

    click({320, 120});
    // The press settled the pending read before drawing, so the layer is green except where the
    // dab landed.
    EXPECT_FALSE(view->isLoading());
    const QImage layer = view->canvas().layer();
    EXPECT_EQ(layer.pixel(10, 10), kGreen);
    EXPECT_NE(layer.pixel(640, 240), kGreen) << "the dab is on the layer read";
    ASSERT_FALSE(delegate.changes.empty());
    EXPECT_TRUE(delegate.changes.back().isEdit);
    EXPECT_EQ(delegate.changes.back().image.pixel(10, 10), kGreen);
    // Opening the gate lets the blocked task and the queued read finish, and waitForDone joins
    // them before the pool is destroyed.
    gate.set_value();
    reads.waitForDone();
}

TEST_F(Quartz2DDrawViewTest, SpaceHoldOutlastsTheKeysRepeatsWithOrWithoutAModifier)
{
    EventSpy keys(view, QEvent::KeyPress);
    EventSpy releases(view, QEvent::KeyRelease);
    // One row per key event. It states whether the view consumed the event and whether the hold is
    // on once the step is over.
    const struct {
        const char* what;
        QEvent::Type type;
        Qt::KeyboardModifiers modifiers;
        bool autoRepeat;
        bool swallowed;
        bool settle;  // no press follows at once: the hold's end delay passes before the check
        bool holdAfter;
    } steps[] = {
        {"space alone starts the hold", QEvent::KeyPress, Qt::NoModifier, false, true, false, true},
        {"its release ends it", QEvent::KeyRelease, Qt::NoModifier, false, true, true, false},
        {"Shift+Space starts the hold", QEvent::KeyPress, Qt::ShiftModifier, false, true, false, true},
        {"a repeat's release", QEvent::KeyRelease, Qt::ShiftModifier, true, true, true, true},
        {"and its press keep it", QEvent::KeyPress, Qt::ShiftModifier, true, true, false, true},
        {"a repeat's release not marked as one", QEvent::KeyRelease, Qt::NoModifier, false, true, false, true},
        {"and its press keep it too", QEvent::KeyPress, Qt::NoModifier, false, true, true, true},
        {"the real release ends it, Shift or not", QEvent::KeyRelease, Qt::ShiftModifier, false, true, true, false},
        {"Ctrl+Space", QEvent::KeyPress, Qt::ControlModifier, false, true, false, true},
        {"release", QEvent::KeyRelease, Qt::NoModifier, false, true, true, false},
        {"Alt+Space", QEvent::KeyPress, Qt::AltModifier, false, true, false, true},
        {"release", QEvent::KeyRelease, Qt::AltModifier, false, true, true, false},
        {"Meta+Space", QEvent::KeyPress, Qt::MetaModifier, false, true, false, true},
        {"release", QEvent::KeyRelease, Qt::NoModifier, false, true, true, false},
    };
    // Each step is checked against the spy for its own event type, reset just before, so earlier
    // steps do not count.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        EventSpy& spy = step.type == QEvent::KeyPress ? keys : releases;
        spy.reset();
        const bool holdBefore = view->holdSpace();
        key(view, step.type, step.modifiers, step.autoRepeat);
        // Swallowed means the spy saw no event of that type after the key was sent.
        EXPECT_EQ(spy.count() == 0, step.swallowed);
        // A release never ends the hold at once; any end comes only after the hold-end delay.
        if (step.type == QEvent::KeyRelease) {
            EXPECT_EQ(view->holdSpace(), holdBefore);
        }
        // A settling step that expects the hold to stay waits past the end delay, to prove the
        // release did not end it later. One that expects the hold to end waits until it does.
        // Other steps check at once, because their matching press follows immediately.
        if (step.settle && step.holdAfter)
            ASSERT_TRUE(waitPastTimers(SpacePanZoom::kHoldEndDelayMs));
        else if (step.settle)
            waitUntil([this] { return !view->holdSpace(); });
        EXPECT_EQ(view->holdSpace(), step.holdAfter);
    }
}

// With a tap handler (the desk's play key), a space bar pressed and let go before the keyboard repeats it,
// alone and with no press of the pointer in between, is a tap; anything else is a hold that taps nothing.
TEST_F(Quartz2DDrawViewTest, ASpaceTapIsToldApartFromAHold)
{
    // Each case resets the count and waits for the hold to end, so taps from one case never count
    // in the next.
    int taps = 0;
    view->setSpaceTapHandler([&taps] { ++taps; });
    const struct {
        const char* what;
        Qt::KeyboardModifiers modifiers;
        int repeats;
        bool pointerPress;
        int taps;
    } cases[] = {
        {"a tap", Qt::NoModifier, 0, false, 1},
        {"held until the keyboard repeats", Qt::NoModifier, 2, false, 0},
        {"held for a drag", Qt::NoModifier, 0, true, 0},
        {"with Shift", Qt::ShiftModifier, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        taps = 0;
        key(view, QEvent::KeyPress, c.modifiers);
        for (int i = 0; i < c.repeats; ++i) {
            key(view, QEvent::KeyRelease, c.modifiers, true);
            key(view, QEvent::KeyPress, c.modifiers, true);
        }
        if (c.pointerPress) {
            press(view, QPointF(300, 200));
            release(view, QPointF(320, 210));
        }
        key(view, QEvent::KeyRelease, c.modifiers);
        ASSERT_TRUE(waitUntil([this] { return !view->holdSpace(); }));
        EXPECT_EQ(taps, c.taps);
    }
}

TEST_F(Quartz2DDrawViewTest, HoldClickZoomsAndDragPansWithoutDrawing)
{
    // Shift+Space starts a hold, during which clicks zoom and drags pan instead of drawing.
    key(view, QEvent::KeyPress, Qt::ShiftModifier);
    ASSERT_TRUE(view->holdSpace());
    const QRectF frame = view->frame();

    click({320, 120}, Qt::ControlModifier);
    click({160, 360}, Qt::AltModifier);
    ASSERT_EQ(delegate.zooms.size(), 2u);
    // Ctrl zooms in by 0.1 about the y-up point (320, 480 - 120 = 360). Alt zooms out by 0.1 about
    // (160, 480 - 360 = 120). Both are computed from the frame taken before either zoom.
    EXPECT_EQ(delegate.zooms[0], CanvasGeometry::clickZoomFrame(frame, {320, 360}, 0.1, 1.0f));
    EXPECT_EQ(delegate.zooms[1], CanvasGeometry::clickZoomFrame(frame, {160, 120}, -0.1, 1.0f));

    // Shift held while dragging does not pan, and a click after a drag does not zoom.
    press(view, {100, 100}, Qt::ShiftModifier);
    drag(view, {120, 110}, Qt::ShiftModifier);
    release(view, {120, 110}, Qt::AltModifier);
    EXPECT_TRUE(delegate.moves.empty());
    EXPECT_EQ(delegate.zooms.size(), 2u);

    // A plain drag pans by the pointer's motion, y-up.
    press(view, {100, 100});
    drag(view, {130, 90});
    ASSERT_EQ(delegate.moves.size(), 1u);
    // From (100, 100) to (130, 90) in Qt points: dx = 30, and the y-down change of -10 becomes +10
    // in y-up terms.
    EXPECT_EQ(delegate.moves[0], QSizeF(30, 10));
    release(view, {130, 90});
    // The release reports one more move.
    EXPECT_EQ(delegate.moves.size(), 2u);

    // The hold drew nothing: no edit notice, and the layer pixel a click would have marked is
    // still clear.
    EXPECT_TRUE(delegate.changes.empty());
    EXPECT_EQ(qAlpha(view->canvas().layer().pixel(640, 240)), 0);
}

TEST_F(Quartz2DDrawViewTest, DragAfterTheSpaceIsReleasedStartsAStroke)
{
    key(view, QEvent::KeyPress, Qt::ShiftModifier);
    press(view, {100, 100});
    // The button stays down while the space is let go. Once the hold has ended, the next drag
    // starts a stroke from that same press.
    key(view, QEvent::KeyRelease, Qt::ShiftModifier);
    ASSERT_TRUE(waitUntil([this] { return !view->holdSpace(); }));
    drag(view, {110, 100});
    EXPECT_TRUE(Quartz2DDrawView::canvasMouseDown());
    EXPECT_TRUE(view->isDrawing());
    drag(view, {130, 100});
    drag(view, {150, 100});
    release(view, {150, 100});
    EXPECT_EQ(delegate.changes.size(), 1u);
}

TEST_F(Quartz2DDrawViewTest, PressureComesFromEveryStylusEventAndAMousePressesFully)
{
    // With size pressure on, each dab's size is the brush size times the event's pressure: 32 x
    // 0.5 = 16, then 32 x 0.25 = 8.
    preferences->setSizeEnablePressure(true);
    tablet(view, QEvent::TabletPress, {100, 100}, 0.5);
    tablet(view, QEvent::TabletMove, {104, 100}, 0.5);
    tablet(view, QEvent::TabletMove, {108, 100}, 0.5);
    ASSERT_FALSE(view->canvas().lastDabs().empty());
    for (const Dab& dab : view->canvas().lastDabs())
        EXPECT_FLOAT_EQ(dab.size, 16);
    tablet(view, QEvent::TabletMove, {112, 100}, 0.25);
    for (const Dab& dab : view->canvas().lastDabs())
        EXPECT_FLOAT_EQ(dab.size, 8);
    tablet(view, QEvent::TabletRelease, {116, 100}, 0);
    EXPECT_EQ(delegate.changes.size(), 1u);

    // A slow mouse stroke draws at the smoother's full width.
    press(view, {100, 300});
    drag(view, {104, 300});
    drag(view, {108, 300});
    ASSERT_FALSE(view->canvas().lastDabs().empty());
    for (const Dab& dab : view->canvas().lastDabs())
        EXPECT_FLOAT_EQ(dab.size, 32);
    release(view, {108, 300});
}

TEST_F(Quartz2DDrawViewTest, AShortStrokeRepaintsOnlyItsDirtyRectangle)
{
    // The desk must be shown and exposed for real paint events. The first paint is awaited and the
    // spy reset, so only the stroke's repaints are measured.
    desk.show();
    ASSERT_TRUE(waitUntil([this] { return desk.windowHandle() && desk.windowHandle()->isExposed(); }));
    EventSpy paints(view, QEvent::Paint);
    waitUntil([&paints] { return paints.count() > 0; });
    paints.reset();

    press(view, {100, 100});
    drag(view, {110, 100});
    drag(view, {120, 100});
    drag(view, {140, 100});
    release(view, {140, 100});
    ASSERT_TRUE(waitUntil([&paints] { return paints.count() > 0; }));
    // Every repaint the stroke asked for has been made: the window's updates come on timers.
    ASSERT_TRUE(waitPastTimers(50));
    const QRect painted = paints.paintedRegion().boundingRect();
    // Canvas margin 96 is 48 view pixels at this scale, around the stroke from x 100 to 140 at y 100.
    EXPECT_TRUE(QRect(40, 40, 170, 120).contains(painted)) << painted.x() << "," << painted.y() << " "
                                                           << painted.width() << "x" << painted.height();
    // The painted area must at least cover the middle of the stroke.
    EXPECT_TRUE(painted.contains(QPoint(120, 100)));
}

TEST_F(Quartz2DDrawViewTest, ClipToolCanvasHoldsTheSharedFlagAndEndsTouchesLater)
{
    // Built with no parent; it shares the preferences, so its drawTool flag is visible to the
    // editor's view.
    Quartz2DDrawView clipCanvas(preferences, nullptr, TestBrushMasks::hardLoader);
    clipCanvas.resize(300, 300);
    clipCanvas.setDrawTool(true);
    clipCanvas.setDrawToolDelegate(&delegate);

    press(&clipCanvas, {50, 50});
    // A press on the clip canvas raises the shared flag.
    EXPECT_TRUE(preferences->drawTool());
    // The editor's canvas ignores the mouse meanwhile.
    click({300, 300});
    drag(view, {310, 300});
    EXPECT_TRUE(delegate.changes.empty());
    EXPECT_FALSE(preferences->drawTool()) << "the editor canvas's release clears the flag";

    preferences->setDrawTool(true);
    drag(&clipCanvas, {60, 50});
    release(&clipCanvas, {70, 50});
    EXPECT_FALSE(preferences->drawTool());
    // Touches end on a delay: none has been reported just after the release, and exactly one
    // arrives later.
    EXPECT_EQ(delegate.touchesEnded, 0);
    EXPECT_TRUE(waitUntil([this] { return delegate.touchesEnded == 1; }));

    // The clip tool's canvas does not take the space hold.
    key(view, QEvent::KeyPress, Qt::ShiftModifier);
    // The hold goes to the editor's view even though a clip-tool canvas exists.
    EXPECT_TRUE(view->holdSpace());
}

TEST_F(Quartz2DDrawViewTest, DisabledCanvasIgnoresInputButResetsTheCursorOnLeaving)
{
    view->setEnabled(false);
    // A disabled view draws nothing and never sets the shared mouse-down flag.
    click({100, 100});
    EXPECT_TRUE(delegate.changes.empty());
    EXPECT_FALSE(Quartz2DDrawView::canvasMouseDown());

    PTCursor::sharedCursor().clearCursor();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view, &leave);
    // Even a disabled view restores a visible cursor when the pointer leaves.
    EXPECT_FALSE(PTCursor::sharedCursor().isEmptyCursor());
}

TEST_F(Quartz2DDrawViewTest, FillToolActsOnReleaseWithoutStartingAStroke)
{
    int touches = 0;
    QObject context;
    NotificationCenter::defaultCenter().addObserver(kDesktopBaseViewDidTouchNotification,
                                                    &context, [&touches](const Notification&) { ++touches; });
    // Blue at full opacity, so a filled pixel reads exactly as qRgba(0, 0, 255, 255).
    view->setBrushType(BrushTypeFill);
    view->setBrushColor(QColor(0, 0, 255));
    press(view, {320, 240});
    QApplication::processEvents();
    // A fill press neither posts the desk touch notification nor sets the mouse-down flag. The
    // fill happens only on release.
    EXPECT_EQ(touches, 0);
    EXPECT_FALSE(Quartz2DDrawView::canvasMouseDown());
    release(view, {320, 240});
    ASSERT_EQ(delegate.changes.size(), 1u);
    EXPECT_EQ(view->canvas().layer().pixel(5, 5), qRgba(0, 0, 255, 255));

    view->setBrushType(BrushTypePen);
    press(view, {320, 240});
    QApplication::processEvents();
    // A pen press, by contrast, posts the touch notification once.
    EXPECT_EQ(touches, 1);
    release(view, {320, 240});
}

TEST_F(Quartz2DDrawViewTest, BrushRingFollowsThePointerAtTheToolsSize)
{
    // A move with no button shows the ring and hides the system cursor.
    mouse(view, QEvent::MouseMove, {200, 150}, Qt::NoButton);
    EXPECT_FALSE(view->markViewHidden());
    EXPECT_TRUE(PTCursor::sharedCursor().isEmptyCursor());
    // 32 x 640 / 1920 for the pen; 1.5 times that for the eraser.
    EXPECT_EQ(view->markView()->size(), QSize(11, 11));
    view->setBrushType(BrushTypeEraser);
    EXPECT_EQ(view->markView()->size(), QSize(16, 16));
    EXPECT_EQ(view->markView()->mapTo(view, view->markView()->rect().center()), QPoint(200, 150));
    // A zoom to twice the size doubles the ring at once.
    view->setFrame(QRectF(100, 100, 1280, 960));
    // Doubling the frame to 1280 wide doubles the eraser ring from 16 to 32.
    EXPECT_EQ(view->markView()->size(), QSize(32, 32));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view, &leave);
    // Leaving hides the ring and brings back a visible cursor.
    EXPECT_TRUE(view->markViewHidden());
    EXPECT_FALSE(PTCursor::sharedCursor().isEmptyCursor());
}

}  // namespace

// The view smaller than the layer keeps the layer scaled to its size while nothing draws on it (for repaints
// under a clip box); a stroke after that shows at once, and every whole repaint shows the layer as scaled.
TEST_F(Quartz2DDrawViewTest, AStrokeShowsOverTheScaledLayerKeptWhileTheCanvasRests)
{
    view->pasteImage(ScaledPictures::picture(CanvasGeometry::kDrawingSize, 0x2468));
    // The view's own painting, without the window's background.
    const auto shown = [this] {
        QImage target(view->size(), QImage::Format_ARGB32_Premultiplied);
        target.fill(Qt::transparent);
        view->render(&target, QPoint(), QRegion(), QWidget::DrawChildren);
        return target;
    };
    // Zero means every pixel matches the layer smoothly scaled to the view's size.
    const auto shownAsScaled = [&] {
        return ScaledPictures::largestDifference(
            shown(), ScaledPictures::smoothlyScaled(view->canvas().layer(), view->size(), 1.0));
    };
    // Repaints of the resting canvas, the later ones from its copy.
    for (int repaint = 0; repaint < 3; ++repaint)
        EXPECT_EQ(shownAsScaled(), 0) << repaint;
    view->setBrushColor(Qt::black);
    view->setBrushAlpha(1.0f);
    // An opaque black stroke from x 100 to 300 along y 300; pixel (200, 300) lies inside it.
    press(view, {100, 300});
    for (int x = 120; x <= 300; x += 20)
        drag(view, {static_cast<qreal>(x), 300});
    release(view, {300, 300});
    // Every repaint after the stroke must still match the scaled layer, including those made from
    // the kept copy.
    for (int repaint = 0; repaint < 3; ++repaint)
        EXPECT_EQ(shownAsScaled(), 0) << repaint;
    EXPECT_GT(qAlpha(shown().pixel(200, 300)), 200);
}

TEST_F(Quartz2DDrawViewTest, StrokeOnACanvasTurnedAQuarterLandsUnderThePointer)
{
    // The desk's content turned a quarter anticlockwise about the desk's centre (500, 400); the view
    // stands at (100, 220) in it.
    QPalette white = desk.palette();
    white.setColor(QPalette::Window, Qt::white);
    desk.setPalette(white);
    desk.setAutoFillBackground(true);
    desk.show();
    ASSERT_TRUE(waitUntil([this] { return desk.windowHandle() && desk.windowHandle()->isExposed(); }));
    view->setBrushColor(Qt::black);
    view->setBrushAlpha(1.0f);
    // A quarter turn about the desk's centre puts the view's Qt top-left at (100, 220) in the
    // desk.
    view->setTurn(90);
    press(view, {300, 200});
    for (int x = 310; x <= 420; x += 10)
        drag(view, {static_cast<qreal>(x), 200});
    release(view, {420, 200});

    // On screen the ink lies along the pointer's path (its ends are fainter)...
    const QImage shown = desk.grab().toImage();
    for (int x = 320; x <= 400; x += 20)
        EXPECT_LT(qGray(shown.pixel(100 + x, 420)), 128) << x;
    // ...and not where the unturned layer would have shown it.
    EXPECT_EQ(qGray(shown.pixel(480, 330)), 255);
    // In the layer the horizontal drag is a vertical line: the turn taken back.
    for (int row = 180; row <= 380; row += 40)
        EXPECT_GT(qAlpha(view->canvas().layer().pixel(760, row)), 128) << row;
    EXPECT_EQ(qAlpha(view->canvas().layer().pixel(720, 400)), 0);
}
