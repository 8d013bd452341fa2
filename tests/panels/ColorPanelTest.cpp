/*
 * Checks the colour panel at three levels: the geometry helpers, the view driven by code and by
 * synthetic mouse events, and a table of stored colours read back through the panel's own wheel.
 * The geometry checks cover the wheel's pick radius, the brightness strip and the knob. The view
 * checks cover picking, layout switching, the eyedropper, opening, fading and the hide timer.
 * Points are given y-up, as the panel's specs use them; `send` turns them into Qt's y-down widget
 * coordinates before posting. The `Recorder` delegate keeps every changing and changed report in
 * order, so a test reads the newest one or counts them. The fixture's destructor clears the
 * screenshot source that the eyedropper test installs, so the stub does not leak into later tests.
 */
#include "panels/PTColorPanelView.h"

#include "canvas/ColorPicker.h"
#include "model/ColorInfo.h"
#include "model/ColorWheel.h"
#include "panels/ColorPanelGeometry.h"
#include "panels/ColorPickerView.h"
#include "panels/PTColorPanelViewDelegate.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/PropertyList.h"
#include "platform/Resources.h"
#include "platform/SpecGeometry.h"

#include <QApplication>
#include <QMouseEvent>
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <numbers>

#include <array>
#include <cmath>

namespace {

// One delegate callback: `final` is true for `colorPanelViewValueChanged` and false for
// `colorPanelViewValueChanging`.
struct Report {
    bool final;
    QColor color;
};

class Recorder : public PTColorPanelViewDelegate {
public:
    void colorPanelViewValueChanging(PTColorPanelView*, const QColor& color) override { reports.push_back({false, color}); }
    void colorPanelViewValueChanged(PTColorPanelView*, const QColor& color) override { reports.push_back({true, color}); }
    // Kept in arrival order; tests read `back()` for the latest report and `clear()` it to ignore
    // reports from setup.
    std::vector<Report> reports;
};

// A wheel picture with one known pixel per test point, everything else grey.
QImage wheelWithPixel(QPoint pixel, QRgb value)
{
    // The picture is 300 x 300, the size of the wheel frame, and is grey everywhere else so only
    // the one set pixel can yield the test colour.
    QImage image(300, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(qRgb(128, 128, 128));
    image.setPixel(pixel, value);
    return image;
}

// A press, drag or release at a y-up point of the panel.
void send(PTColorPanelView& panel, QEvent::Type type, QPointF yUp)
{
    // Flips the y-up point into the widget's y-down coordinates using the panel's current height.
    const QPointF local = SpecGeometry::toQt(yUp, panel.height());
    // A release carries no held buttons, while a press or a move holds the left button, so every
    // move sent here looks like a drag.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, panel.mapToGlobal(local), button, held, Qt::NoModifier);
    QApplication::sendEvent(&panel, &event);
}

// The wheel is centred at (150, 150) with a pick radius of 149: (1, 150) lies exactly 149 away and
// is taken, (150, 0.99) lies 149.01 away and is refused, and the diagonal case sits 0.01 beyond
// the circle.
TEST(ColorPanelGeometryTest, PicksWithinRadius149OfTheWheelCentre)
{
    struct Case {
        QPointF point;
        bool accepted;
    };
    for (const Case& c : {Case{{150, 150}, true}, Case{{1, 150}, true}, Case{{299, 150}, true},
                          Case{{150, 1}, true}, Case{{150, 0.99}, false}, Case{{299.01, 150}, false},
                          Case{{150 + 149 / std::sqrt(2.0) + 0.01, 150 + 149 / std::sqrt(2.0)}, false},
                          Case{{0, 0}, false}})
        EXPECT_EQ(ColorPanelGeometry::wheelPointAccepted(c.point), c.accepted) << c.point.x() << "," << c.point.y();
}

TEST(ColorPanelGeometryTest, BrightnessFollowsTheStripAndTheKnobTheLimitedValue)
{
    struct Strip {
        double y;
        float value;
    };
    // The cases fit value = (y − 4) / 304 clamped to [0, 1]: y 156 gives 152 / 304 = 0.5, y 305
    // gives 301 / 304, and y 308 or above gives 1.
    for (const Strip& s : {Strip{-20, 0}, Strip{4, 0}, Strip{156, 0.5F}, Strip{305, 301.0F / 304}, Strip{308, 1},
                           Strip{900, 1}})
        EXPECT_FLOAT_EQ(ColorPanelGeometry::brightnessValueWithPoint(QPointF(9, s.y)), s.value) << s.y;
    struct Knob {
        float value;
        double y;
    };
    // The knob's y is 14.5 + 304 × value: 0 gives 14.5, 0.5 gives 166.5 and 1 gives 318.5.
    for (const Knob& k : {Knob{0, 14.5}, Knob{0.5F, 166.5}, Knob{1, 318.5}})
        EXPECT_DOUBLE_EQ(ColorPanelGeometry::knobY(k.value), k.y) << k.value;
    // Values outside [0, 1] are clamped to the nearest end.
    EXPECT_FLOAT_EQ(ColorPanelGeometry::limitedBrightness(1.7F), 1);
    EXPECT_FLOAT_EQ(ColorPanelGeometry::limitedBrightness(-0.3F), 0);
}

class ColorPanelTest : public testing::Test {
protected:
    ColorPanelTest()
    {
        host.resize(500, 500);
        panel.setDelegate(&recorder);
    }
    // Clears the screenshot stub, whose lambda refers to this fixture's host, so no later capture
    // calls into a destroyed test.
    ~ColorPanelTest() override { ColorPicker::setScreenShotSource({}); }

    // Made first, so the panel leaves it before it goes.
    QWidget host;
    PTColorPanelView panel;
    Recorder recorder;
};

TEST_F(ColorPanelTest, ReportsTheWheelPixelUnderTheRingTimesTheBrightness)
{
    // The point (40, 100) of the wheel is column 40, row 300 - 100 of its picture.
    panel.setWheelImage(wheelWithPixel(QPoint(40, 200), qRgb(200, 100, 50)));
    // `setColorSelectPosition` returns whether the point lay inside the pick radius; the colour
    // checks below only mean something if it did.
    ASSERT_TRUE(panel.setColorSelectPosition(QPointF(40, 100)));
    EXPECT_EQ(panel.selectedColor(), QColor(200, 100, 50));
    EXPECT_EQ(recorder.reports.back().color, QColor(200, 100, 50));
    // Brightness scales every channel: 0.5 turns (200, 100, 50) into (100, 50, 25), compared
    // through `rgb()` because the scaled colour is built from floats.
    panel.setBrightnessValue(0.5F);
    EXPECT_EQ(recorder.reports.back().color.rgb(), QColor::fromRgbF(100 / 255.0F, 50 / 255.0F, 25 / 255.0F).rgb());
    // At brightness 0 the black mask is fully opaque, and a change made from code is reported as
    // still changing, not final.
    panel.setBrightnessValue(0);
    EXPECT_EQ(recorder.reports.back().color, QColor(Qt::black));
    EXPECT_DOUBLE_EQ(panel.blackMaskAlpha(), 1.0);
    EXPECT_FALSE(recorder.reports.back().final);
}

TEST_F(ColorPanelTest, PlacesTheKnobFromTheLimitedBrightness)
{
    // 1.5 is clamped to 1, so it puts the knob at the same y, 318.5, as 1.0 does.
    for (float value : {1.5F, 1.0F}) {
        panel.setBrightnessValue(value);
        EXPECT_DOUBLE_EQ(panel.knobFrame().y(), 318.5) << value;
    }
    // The stored value is clamped as well as the knob: −2 reads back as 0 with the knob at 14.5.
    panel.setBrightnessValue(-2);
    EXPECT_DOUBLE_EQ(panel.knobFrame().y(), 14.5);
    EXPECT_FLOAT_EQ(panel.brightnessValue(), 0);
}

TEST_F(ColorPanelTest, APressOnTheWheelCornerPicksNothingUntilADragEntersTheCircle)
{
    const QRectF wheel = panel.wheelFrame();
    const QRectF ring = panel.ringFrame();
    // Wheel point (2, 2) lies about 209 from the centre, outside the circle, so the press moves
    // nothing and reports nothing.
    send(panel, QEvent::MouseButtonPress, wheel.topLeft() + QPointF(2, 2));
    EXPECT_EQ(panel.ringFrame(), ring);
    EXPECT_TRUE(recorder.reports.empty());
    // Point (60, 100) lies about 103 from the centre, so the drag takes it; the stored position is
    // in wheel-local y-up coordinates.
    send(panel, QEvent::MouseMove, wheel.topLeft() + QPointF(60, 100));
    EXPECT_EQ(panel.colorSelectPosition(), QPointF(60, 100));
    EXPECT_EQ(recorder.reports.size(), 1U);
    // Out of the circle again: the ring stays at the last point taken.
    send(panel, QEvent::MouseButtonRelease, wheel.topLeft() + QPointF(299, 299));
    EXPECT_EQ(panel.colorSelectPosition(), QPointF(60, 100));
    // The release starts the hide timer even though it fell outside the circle.
    EXPECT_TRUE(panel.hideTimerActive());
}

TEST_F(ColorPanelTest, TheStripSetsTheBrightnessAndADragAboveItReachesOne)
{
    const QRectF strip = panel.stripFrame();
    // Strip y 305.5 maps to 301.5 / 304, just under the 302 / 304 bound; a press alone does not
    // start the hide timer.
    send(panel, QEvent::MouseButtonPress, strip.topLeft() + QPointF(9, 305.5));
    EXPECT_LT(panel.brightnessValue(), 302.0F / 304);
    EXPECT_FALSE(panel.hideTimerActive());
    // The drag leaves the strip upwards and is clamped to 1 rather than ignored.
    send(panel, QEvent::MouseMove, strip.topLeft() + QPointF(9, 400));
    EXPECT_FLOAT_EQ(panel.brightnessValue(), 1);
    // Strip y 2 is below the 4 where the strip starts, so the release gives 0 and starts the hide
    // timer.
    send(panel, QEvent::MouseButtonRelease, strip.topLeft() + QPointF(9, 2));
    EXPECT_FLOAT_EQ(panel.brightnessValue(), 0);
    EXPECT_TRUE(panel.hideTimerActive());
}

TEST_F(ColorPanelTest, TheBackgroundLayoutMovesThePartsAndTheRingComesBackToTheMiddle)
{
    // Layout type 1 moves the wheel to (27, 27), the strip to (338, 24) at 19 × 306, and the knob
    // to x 327.
    panel.updateViewToType(1);
    EXPECT_EQ(panel.wheelFrame(), QRectF(27, 27, 300, 300));
    EXPECT_EQ(panel.stripFrame(), QRectF(338, 24, 19, 306));
    EXPECT_DOUBLE_EQ(panel.knobFrame().x(), 327);
    ASSERT_TRUE(panel.setColorSelectPosition(QPointF(70, 80)));
    // Back in layout 0 the wheel starts at (34, 27), and the 30-wide ring is redrawn at its
    // middle, 150 − 15 = 135 in from each edge. The stored point (70, 80) is kept, and the knob
    // returns to 318.5.
    panel.updateViewToType(0);
    EXPECT_EQ(panel.ringFrame(), QRectF(34 + 135, 27 + 135, 30, 30));
    EXPECT_EQ(panel.colorSelectPosition(), QPointF(70, 80));
    EXPECT_DOUBLE_EQ(panel.knobFrame().y(), 318.5);
}

TEST_F(ColorPanelTest, ClosingWhileTheEyedropperRunsReportsTheLastSampleNotTheWheel)
{
    auto* overlay = new ColorPickerView(&host);
    overlay->resize(host.size());
    host.show();
    QImage screen(100, 100, QImage::Format_ARGB32_Premultiplied);
    screen.fill(qRgb(10, 220, 30));
    // Every capture returns the uniform 100 x 100 screen placed over the host's geometry.
    ColorPicker::setScreenShotSource([&] { return ColorPicker::ScreenShot{screen, host.geometry()}; });
    panel.setColorPickerView(overlay);
    panel.showInView(&host, QPoint(0, 0));
    // Showing the picker leaves the panel closed, while `picker()` starts the overlay.
    panel.showPicker();
    EXPECT_FALSE(panel.isOpen());
    panel.picker();
    ASSERT_TRUE(overlay->isRunning());

    // Nothing sampled yet: closing reports nothing.
    recorder.reports.clear();
    // Posting the desktop-touch notification before anything has been sampled produces no report.
    NotificationCenter::defaultCenter().postNotification(kDesktopBaseViewDidTouchNotification);
    EXPECT_TRUE(recorder.reports.empty());

    overlay->setColor(QColor(10, 220, 30));
    recorder.reports.clear();
    // Removing the panel while the eyedropper runs reports the sampled colour once as final, while
    // the panel's own colour stays the wheel's.
    panel.removeFromSuperview();
    ASSERT_EQ(recorder.reports.size(), 1U);
    EXPECT_TRUE(recorder.reports[0].final);
    EXPECT_EQ(recorder.reports[0].color, QColor(10, 220, 30));
    EXPECT_NE(panel.color(), QColor(10, 220, 30));

    overlay->endPicker();
    // The removal has already cleared the panel's delegate, so ending the picker afterwards
    // reports to no one.
    EXPECT_EQ(panel.delegate(), nullptr);
}

TEST_F(ColorPanelTest, OpeningAgainDuringTheFadeKeepsThePanel)
{
    panel.showInView(&host, QPoint(10, 10));
    panel.remove();
    ASSERT_TRUE(panel.isFading());
    // Showing the panel again during the fade cancels the fade: the fade's graphics effect is
    // removed and the delegate is kept.
    panel.showInView(&host, QPoint(10, 10));
    EXPECT_FALSE(panel.isFading());
    EXPECT_EQ(panel.graphicsEffect(), nullptr);
    EXPECT_TRUE(panel.isOpen());
    EXPECT_EQ(panel.delegate(), &recorder);
}

TEST_F(ColorPanelTest, TheFadeEndsClosedWithoutADelegate)
{
    panel.showInView(&host, QPoint(10, 10));
    panel.remove();
    // Once the fade finishes, the panel is closed, has no delegate and is taken out of its parent.
    ASSERT_TRUE(waitUntil([&] { return !panel.isOpen(); }));
    EXPECT_EQ(panel.delegate(), nullptr);
    EXPECT_EQ(panel.parentWidget(), nullptr);
}

TEST_F(ColorPanelTest, ThePointerMovingOverThePanelKeepsItOpen)
{
    panel.showInView(&host, QPoint(10, 10));
    // Stops the hide timer right after starting it, so the following move is what decides whether
    // it runs again.
    panel.restartTimer();
    panel.removeTimer();
    // Moves sent here hold the left button, so the panel treats them as part of a press and does
    // not start the timer.
    send(panel, QEvent::MouseMove, QPointF(100, 100));
    EXPECT_FALSE(panel.hideTimerActive()) << "a pressed panel waits for the release";
    // With the timer running, a move leaves it running.
    panel.restartTimer();
    send(panel, QEvent::MouseMove, QPointF(100, 100));
    EXPECT_TRUE(panel.hideTimerActive());
}

TEST_F(ColorPanelTest, TheTimerOnAClosedPanelClearsTheDelegate)
{
    // Removing a panel that was never shown closes it at once and still drops its delegate.
    panel.remove();
    EXPECT_FALSE(panel.isOpen());
    EXPECT_EQ(panel.delegate(), nullptr);
}

// The table of every built-in swatch colour, every colour of the application's palettes, read from the
// files as they ship, and greys as the panel keeps one picked at the wheel's centre (or within the neutral
// radius of it, where a point read back from the preferences may lie), against the
// panel's own picture of the wheel: at its saved point (within the pick radius) and saved brightness the panel
// gives the colour back within the wheel's tolerance, and with the brightness moved (the knob dragged) it gives
// the same colour darker or lighter, so the hue stays; a grey stays grey, its channels equal, at every
// brightness.
TEST(ColorWheelTableTest, EveryBuiltInAndShippedColourLiesAtItsSavedPoint)
{
    struct Row {
        QString name;
        ColorInfo info;
    };
    // Rows are built in this order: 10 default swatches, 9 greys at the wheel's centre, 8 greys at
    // the neutral radius, then every shipped palette.
    QList<Row> rows;
    for (int tag = 0; tag < 10; ++tag)
        rows.append({QStringLiteral("swatch %1").arg(tag), ColorInfo::defaultForTag(tag)});
    for (const int level : {0x00, 0x0E, 0x33, 0x54, 0x66, 0x80, 0xB3, 0xEB, 0xFF}) {
        ColorInfo grey;
        grey.setColor(QColor(level, level, level));
        // The saved brightness of each centre grey is its level over 255, so the wheel pixel
        // itself must be white-like.
        grey.panelSlideValue = level / 255.0;
        grey.panelColorPosition = ColorWheel::kCentre;
        rows.append({QStringLiteral("grey %1").arg(level), grey});
    }
    // A grey kept a little off the centre, as far as the wheel takes one for a grey, in each direction.
    for (int step = 0; step < 8; ++step) {
        // Steps of π / 4 give eight directions evenly around the centre.
        const double angle = step * std::numbers::pi / 4;
        ColorInfo grey;
        grey.setColor(QColor(0xEB, 0xEB, 0xEB));
        grey.panelSlideValue = 0xEB / 255.0;
        grey.panelColorPosition =
            ColorWheel::kCentre + QPointF(std::cos(angle), std::sin(angle)) * ColorWheel::kNeutralRadius;
        rows.append({QStringLiteral("grey off the centre, direction %1").arg(step), grey});
    }
    const QVariantList palettes =
        PropertyList::read(Resources::path(QStringLiteral("SystemColorTickets.plist"))).value_or(QVariant()).toList();
    ASSERT_FALSE(palettes.isEmpty());
    for (qsizetype p = 0; p < palettes.size(); ++p) {
        const QVariantList colors = palettes.at(p).toList();
        // Each shipped palette must hold exactly 10 colours, one per swatch tag.
        ASSERT_EQ(colors.size(), 10);
        for (qsizetype tag = 0; tag < colors.size(); ++tag)
            rows.append({QStringLiteral("palette %1, colour %2").arg(p).arg(tag), ColorInfo::fromPlist(colors.at(tag), {})});
    }
    // A fresh panel with no delegate, independent of any fixture, reads back each row.
    PTColorPanelView panel;
    // Channels as floats in [0, 1], so each can be compared within `ColorWheel::kTolerance`.
    const auto channels = [](const QColor& c) { return std::array<double, 3>{c.redF(), c.greenF(), c.blueF()}; };
    for (const Row& row : rows) {
        const QColor wanted = row.info.color();
        SCOPED_TRACE(testing::Message() << row.name.toStdString() << ": " << wanted.name().toStdString() << " at ("
                                        << row.info.panelColorPosition.x() << ", " << row.info.panelColorPosition.y()
                                        << "), brightness " << row.info.panelSlideValue);
        // A saved point outside the pick radius would leave the previous row's point in place, so
        // the row stops here instead.
        ASSERT_TRUE(panel.setColorSelectPosition(row.info.panelColorPosition)) << "beyond the pick radius";
        panel.setBrightnessValue(static_cast<float>(row.info.panelSlideValue));
        const auto got = channels(panel.color());
        const auto want = channels(wanted);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(got[i], want[i], ColorWheel::kTolerance) << "channel " << i << " reads " << panel.color().name().toStdString();
        if (wanted.red() == wanted.green() && wanted.green() == wanted.blue()) {
            for (const float brightness : {0.0F, 0.05F, 0.33F, 0.4F, 0.92F, 0.996F, 1.0F}) {
                panel.setBrightnessValue(brightness);
                // Greys are compared at 16 bits per channel, finer than the 8-bit name shown on
                // failure.
                const QRgba64 moved = panel.color().rgba64();
                EXPECT_TRUE(moved.red() == moved.green() && moved.green() == moved.blue())
                    << "at brightness " << brightness << " it reads " << panel.color().name().toStdString();
            }
        }
        // The knob moved: the same colour, darker or lighter, in the same hue and saturation.
        if (row.info.panelSlideValue >= 0.2) {
            for (const float brightness : {0.35F, 1.0F}) {
                panel.setBrightnessValue(brightness);
                // Each channel should scale by new over saved brightness, capped at 1. For
                // example, with a saved brightness of 0.5 and a new one of 1, the scale is 2: 0.3
                // becomes 0.6 and 0.7 becomes 1.
                const double scale = brightness / row.info.panelSlideValue;
                const auto moved = channels(panel.color());
                for (std::size_t i = 0; i < 3; ++i)
                    EXPECT_NEAR(moved[i], std::min(1.0, want[i] * scale), ColorWheel::kTolerance)
                        << "channel " << i << " at brightness " << brightness;
            }
        }
    }
}

TEST(ColorPanelBlendTest, MultipliesEachChannelByTheColour)
{
    QImage strip(2, 1, QImage::Format_ARGB32_Premultiplied);
    strip.setPixel(0, 0, qRgba(255, 255, 255, 255));
    strip.setPixel(1, 0, qRgba(100, 100, 100, 128));
    // A fully opaque white pixel times (255, 128, 0) gives exactly (255, 128, 0); the
    // half-transparent pixel keeps its alpha of 128.
    const QImage blended = PTColorPanelView::blendImageWithImage(strip, QColor(255, 128, 0));
    EXPECT_EQ(blended.pixel(0, 0), qRgba(255, 128, 0, 255));
    EXPECT_EQ(qAlpha(blended.pixel(1, 0)), 128);
}

}  // namespace
