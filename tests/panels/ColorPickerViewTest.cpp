/*
 * Checks the eyedropper overlay against a stubbed screenshot: starting and ending a run, sampling
 * under clicks, its delegate's three callbacks and the shared cursor. The fixture's screen is 100
 * × 100 at the global origin, red on the left half and blue on the right. The capture stub counts
 * every call, so tests can tell whether `beginPicker` took a new picture. The overlay fills a
 * shown 100 × 100 window, and events are sent with global points mapped into the receiving widget.
 * The destructor ends any run and clears the stub, which captures `this`, before the fixture goes.
 */
#include "panels/ColorPickerView.h"

#include "canvas/ColorPicker.h"
#include "canvas/PTCursor.h"
#include "panels/ColorPickerViewDelegate.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

class Samples : public ColorPickerViewDelegate {
public:
    // Records each changing report, each final report and each end of a run, so tests can count
    // them per kind.
    void colorPickerViewColorChanging(ColorPickerView*, const QColor& color) override { changing.push_back(color); }
    void colorPickerViewColorDidChange(ColorPickerView*, const QColor& color) override { final.push_back(color); }
    void colorPickerViewDidFinished(ColorPickerView*) override { ++finished; }

    std::vector<QColor> changing;
    std::vector<QColor> final;
    int finished = 0;
};

// The screen is 100 x 100 at the origin: left half red, right half blue.
class ColorPickerViewTest : public testing::Test {
protected:
    ColorPickerViewTest()
    {
        screen.fill(Qt::red);
        // Columns 50 to 99 are painted blue, so x < 50 samples red and x ≥ 50 samples blue.
        for (int y = 0; y < 100; ++y)
            for (int x = 50; x < 100; ++x)
                screen.setPixel(x, y, qRgb(0, 0, 255));
        ColorPicker::setScreenShotSource([this] {
            ++captures;
            return ColorPicker::ScreenShot{screen, QRect(0, 0, 100, 100)};
        });
        window.resize(100, 100);
        overlay = new ColorPickerView(&window);
        overlay->resize(window.size());
        overlay->setDelegate(&samples);
        window.show();
    }
    ~ColorPickerViewTest() override
    {
        overlay->endPicker();
        ColorPicker::setScreenShotSource({});
    }

    // A press, drag or release of a button at a global point.
    void send(QWidget* receiver, QEvent::Type type, QPointF global, Qt::MouseButton button = Qt::LeftButton)
    {
        // Only a release carries no held buttons; the given button is held for a press or a move,
        // and a move names no button of its own.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, receiver->mapFromGlobal(global), global, type == QEvent::MouseMove ? Qt::NoButton : button,
                          held, Qt::NoModifier);
        QApplication::sendEvent(receiver, &event);
    }
    void click(QPointF global)
    {
        send(overlay, QEvent::MouseButtonPress, global);
        send(overlay, QEvent::MouseButtonRelease, global);
    }

    QImage screen{100, 100, QImage::Format_ARGB32_Premultiplied};
    int captures = 0;
    QWidget window;
    ColorPickerView* overlay = nullptr;
    Samples samples;
};

TEST_F(ColorPickerViewTest, EveryClickReportsAFinalColourUntilTheRightPress)
{
    overlay->beginPicker();
    ASSERT_TRUE(overlay->isRunning());
    EXPECT_TRUE(overlay->isVisible());
    // Either the picker installed its custom cursor or the shared cursor cannot be cleared here.
    EXPECT_TRUE(PTCursor::sharedCursor().isCustomCursor() || !PTCursor::sharedCursor().canClear());
    click(QPointF(10, 10));
    click(QPointF(80, 10));
    ASSERT_EQ(samples.final.size(), 2U);
    EXPECT_EQ(samples.final[0], QColor(Qt::red));
    EXPECT_EQ(samples.final[1], QColor(Qt::blue));
    // Each click gives two changing reports, one on the press and one on the release, while only
    // the release gives a final one.
    EXPECT_EQ(samples.changing.size(), 4U);
    EXPECT_EQ(overlay->color(), QColor(Qt::blue));

    // A right press inside the overlay ends the run, hides it, reports the finish once and leaves
    // the cursor clearable.
    send(overlay, QEvent::MouseButtonPress, QPointF(20, 20), Qt::RightButton);
    EXPECT_FALSE(overlay->isRunning());
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_EQ(samples.finished, 1);
    EXPECT_TRUE(PTCursor::sharedCursor().canClear());
}

TEST_F(ColorPickerViewTest, AReleaseAfterTheEndSamplesNothing)
{
    overlay->beginPicker();
    send(overlay, QEvent::MouseButtonPress, QPointF(10, 10));
    overlay->endPicker();
    send(overlay, QEvent::MouseButtonRelease, QPointF(80, 10));
    EXPECT_TRUE(samples.final.empty());
    // The press before `endPicker` still gave its one changing report; the release after the end
    // gives nothing.
    EXPECT_EQ(samples.changing.size(), 1U);
}

TEST_F(ColorPickerViewTest, APointOutsideTheCaptureGivesNoSample)
{
    overlay->beginPicker();
    // Points beyond the 100 × 100 capture, to the right or above it, give no report of any kind
    // and do not end the run.
    click(QPointF(140, 10));
    click(QPointF(10, -3));
    EXPECT_TRUE(samples.final.empty());
    EXPECT_TRUE(samples.changing.empty());
    EXPECT_TRUE(overlay->isRunning());
}

TEST_F(ColorPickerViewTest, ARightPressInAnotherWindowLeavesPickingOn)
{
    QWidget other;
    other.resize(50, 50);
    other.show();
    overlay->beginPicker();
    // A right press in a different top-level window leaves picking on.
    send(&other, QEvent::MouseButtonPress, other.mapToGlobal(QPointF(5, 5)), Qt::RightButton);
    EXPECT_TRUE(overlay->isRunning());
    // A right press in the overlay's window, on another of its widgets, ends it.
    auto* sibling = new QWidget(&window);
    sibling->show();
    send(sibling, QEvent::MouseButtonPress, sibling->mapToGlobal(QPointF(1, 1)), Qt::RightButton);
    EXPECT_FALSE(overlay->isRunning());
}

TEST_F(ColorPickerViewTest, BeginWhileRunningKeepsThePictureAndEndWhileIdleReportsNothing)
{
    // Ending a run that never began reports no finish.
    overlay->endPicker();
    EXPECT_EQ(samples.finished, 0);
    overlay->beginPicker();
    screen.fill(Qt::green);
    // A second begin while running keeps the first picture: the capture count stays 1 and clicks
    // still sample the red one, not the green fill.
    overlay->beginPicker();
    EXPECT_EQ(captures, 1);
    click(QPointF(10, 10));
    EXPECT_EQ(samples.final.back(), QColor(Qt::red));
    overlay->endPicker();
    overlay->beginPicker();
    EXPECT_EQ(captures, 2);
    // After a full end and a new begin the screen is captured again and no colour is held yet.
    EXPECT_FALSE(overlay->color());
}

}  // namespace
