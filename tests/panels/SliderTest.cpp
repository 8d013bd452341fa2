// The image sliders: the clamping of every setter, the knob's place along either axis (the vertical one
// grows upwards), and the drag reports, which a disabled slider still sends.

#include "PanelTestEvents.h"

#include "panels/HorizontalSlider.h"
#include "panels/SliderDelegate.h"
#include "panels/VerticalSliderView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using PanelTestEvents::mouse;

// One delegate callback as the tests compare it: which callback fired and the value it carried.
// The defaulted == compares both fields, so whole vectors of reports can be checked at once.
struct Report {
    std::string what;
    float value;
    bool operator==(const Report&) const = default;
};

// googletest finds this by argument-dependent lookup, so a failed comparison prints a Report as
// "change 12.5" instead of raw bytes.
void PrintTo(const Report& r, std::ostream* os)
{
    *os << r.what << " " << r.value;
}

// Records every slider callback in arrival order. changingAtReport runs parallel to reports, one
// entry per call, holding isChanging() as it stood while that callback ran.
class Recorder : public SliderDelegate {
public:
    void sliderDidBeginSlider(Slider* s, float v) override { record("begin", s, v); }
    void sliderValueDidChanged(Slider* s, float v) override { record("change", s, v); }
    void sliderDidFinishSlider(Slider* s, float v) override { record("finish", s, v); }

    std::vector<Report> reports;
    std::vector<bool> changingAtReport;

private:
    void record(const char* what, Slider* s, float v)
    {
        reports.push_back({what, v});
        // Read during the callback, this shows whether the slider clears its changing flag before
        // or after it sends the finish.
        changingAtReport.push_back(s->isChanging());
    }
};

TEST(SliderTest, EverySetterKeepsTheRangeOrderedAndTheValueInside)
{
    const struct {
        const char* name;
        void (*apply)(Slider&);
        float min, max, value;
    } cases[] = {
        {"minimum above the value and the maximum", [](Slider& s) { s.setMinValue(5); }, 5, 5, 5},
        {"maximum below the minimum", [](Slider& s) { s.setMaxValue(-2); }, 0, 0, 0},
        {"maximum below the value", [](Slider& s) { s.setMaxValue(0.2f); }, 0, 0.2f, 0.2f},
        {"value above the range", [](Slider& s) { s.setValue(7); }, 0, 1, 1},
        {"value below the range", [](Slider& s) { s.setValue(-7); }, 0, 1, 0},
        {"all three, minimum over maximum", [](Slider& s) { s.updateValue(3, 4, 2); }, 4, 4, 4},
        {"all three, in order", [](Slider& s) { s.updateValue(3, 1, 24); }, 1, 24, 3},
    };
    for (const auto& c : cases) {
        // All cases share one loop, so SCOPED_TRACE names the failing case.
        SCOPED_TRACE(c.name);
        HorizontalSlider slider;
        // The value starts at 0.3 inside the default 0..1, so each setter has to move it.
        // setMinValue(5) drags the maximum and the value up to 5. updateValue(3, 4, 2), read as
        // value, minimum, maximum, lifts the maximum to 4 and the value with it.
        slider.setValue(0.3f);
        c.apply(slider);
        EXPECT_FLOAT_EQ(slider.minValue(), c.min);
        EXPECT_FLOAT_EQ(slider.maxValue(), c.max);
        EXPECT_FLOAT_EQ(slider.value(), c.value);
    }
}

TEST(SliderTest, TheKnobTravelsAlongItsAxisAndTheVerticalOneGrowsUpwards)
{
    HorizontalSlider horizontal;
    horizontal.resize(120, 30);
    horizontal.updateValue(0, 10, 20);
    // The knob is 20 by 22 in a 120 by 30 view. Its travel is therefore 120 - 20 = 100 and it sits
    // (30 - 22) / 2 = 4 down. The value 15 is halfway through 10..20, giving x 50.
    EXPECT_EQ(horizontal.knobFrame(), QRectF(0, 4, 20, 22)) << "the minimum at the left, centred across";
    horizontal.setValue(15);
    EXPECT_EQ(horizontal.knobFrame().topLeft(), QPointF(50, 4));
    horizontal.setValue(99);
    EXPECT_EQ(horizontal.knobFrame().topLeft(), QPointF(100, 4)) << "never beyond the travel";
    // The track runs between the knob's centres at both ends, x 10 to 110. Its 3-point height is
    // centred: (30 - 3) / 2 = 13.5.
    EXPECT_EQ(horizontal.trackFrame(), QRectF(10, 13.5, 100, 3));
    // valueWithOffset maps back through the same travel: (60 - 10) / 100 * 10 + 10 = 15. x -40 is
    // -0.5 of the range, which gives 5.
    EXPECT_FLOAT_EQ(horizontal.valueWithOffset(QPointF(60, 0)), 15);
    EXPECT_FLOAT_EQ(horizontal.valueWithOffset(QPointF(-40, 0)), 5) << "not yet held inside the range";

    VerticalSliderView vertical;
    vertical.resize(40, 220);
    vertical.updateValue(0.75f, 0, 1);
    // Here the knob is 28 by 20, centred across at (40 - 28) / 2 = 6, with a travel of 220 - 20 =
    // 200 measured from the bottom. So 0.75 puts it at y 150, and y 110 reads (110 - 10) / 200 =
    // 0.5.
    EXPECT_EQ(vertical.knobFrame(), QRectF(6, 150, 28, 20)) << "y-up: three quarters of the way up";
    EXPECT_EQ(vertical.trackFrame(), QRectF(6, 10, 28, 200));
    EXPECT_FLOAT_EQ(vertical.valueWithOffset(QPointF(0, 110)), 0.5f);

    // No range keeps the knob at the start; a view no longer than the knob has no travel and reads 0.
    vertical.updateValue(3, 3, 3.00001f);
    EXPECT_EQ(vertical.knobFrame().topLeft(), QPointF(6, 0));
    vertical.resize(40, 20);
    EXPECT_FLOAT_EQ(vertical.valueWithOffset(QPointF(0, 15)), 0);
}

TEST(SliderTest, ADragReportsItsBeginEveryStepAndItsFinish)
{
    HorizontalSlider slider;
    slider.resize(120, 30);
    slider.updateValue(1, 1, 24);
    Recorder recorder;
    slider.setDelegate(&recorder);

    // x 10 is the knob's centre at the minimum, so this press leaves the value at 1. x 60 is
    // halfway, 1 + 0.5 * 23 = 12.5, and x 500 is held at 24.
    mouse(&slider, QEvent::MouseButtonPress, QPointF(10, 15), Qt::LeftButton);
    EXPECT_TRUE(slider.isChanging());
    mouse(&slider, QEvent::MouseMove, QPointF(60, 15), Qt::LeftButton);
    mouse(&slider, QEvent::MouseMove, QPointF(500, 15), Qt::LeftButton);
    mouse(&slider, QEvent::MouseButtonRelease, QPointF(500, 15), Qt::NoButton);
    EXPECT_FALSE(slider.isChanging());
    // Four events give five reports. The release sends a change of its own before the finish, even
    // though the value stays 24.
    const std::vector<Report> expected = {
        {"begin", 1}, {"change", 12.5f}, {"change", 24}, {"change", 24}, {"finish", 24}};
    EXPECT_EQ(recorder.reports, expected) << "a press that does not move the value sends no change";
    // The flag is already false when the finish arrives, so the release clears it before
    // notifying.
    EXPECT_EQ(recorder.changingAtReport, (std::vector<bool>{true, true, true, true, false}));

    // Moves and releases with no press before them are no drag.
    recorder.reports.clear();
    // A move with no press before it changes neither the reports nor the value.
    mouse(&slider, QEvent::MouseMove, QPointF(30, 15), Qt::LeftButton);
    mouse(&slider, QEvent::MouseButtonRelease, QPointF(30, 15), Qt::NoButton);
    EXPECT_TRUE(recorder.reports.empty());
    EXPECT_FLOAT_EQ(slider.value(), 24);

    // A press that moves the value reports the change at once.
    mouse(&slider, QEvent::MouseButtonPress, QPointF(60, 15), Qt::LeftButton);
    // The begin carries the value held before the press, 24. The press point then yields 12.5
    // straight away.
    EXPECT_EQ(recorder.reports, (std::vector<Report>{{"begin", 24}, {"change", 12.5f}}));
    mouse(&slider, QEvent::MouseButtonRelease, QPointF(60, 15), Qt::NoButton);
}

TEST(SliderTest, ADisabledSliderKeepsItsValueButStillReportsTheDrag)
{
    VerticalSliderView slider;
    slider.resize(40, 220);
    slider.updateValue(0.25f, 0, 1);
    // Disabled, the slider is drawn at half alpha. Yet the drag below still reports, with every
    // report carrying the unchanged 0.25.
    slider.setEnabled(false);
    EXPECT_DOUBLE_EQ(slider.alpha(), 0.5);
    Recorder recorder;
    slider.setDelegate(&recorder);

    mouse(&slider, QEvent::MouseButtonPress, QPointF(20, 10), Qt::LeftButton);
    EXPECT_TRUE(slider.isChanging());
    mouse(&slider, QEvent::MouseMove, QPointF(20, 200), Qt::LeftButton);
    mouse(&slider, QEvent::MouseButtonRelease, QPointF(20, 200), Qt::NoButton);
    const std::vector<Report> expected = {{"begin", 0.25f}, {"change", 0.25f}, {"change", 0.25f}, {"finish", 0.25f}};
    EXPECT_EQ(recorder.reports, expected);

    slider.setEnabled(true);
    EXPECT_DOUBLE_EQ(slider.alpha(), 1.0);
    recorder.reports.clear();
    // The top of the widget is the maximum: Qt's y grows down, the value up.
    mouse(&slider, QEvent::MouseButtonPress, QPointF(20, 5), Qt::LeftButton);
    mouse(&slider, QEvent::MouseButtonRelease, QPointF(20, 5), Qt::NoButton);
    EXPECT_FLOAT_EQ(slider.value(), 1.0f);
}

}  // namespace
