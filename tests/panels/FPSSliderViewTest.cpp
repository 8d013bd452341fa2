// The speed bar apart from the slider family: its value sets the current project's speed at once, in whole
// frames per second, whether it comes from code or from the pointer; a disabled bar ignores the pointer.

#include "OwnLibrary.h"
#include "PanelTestEvents.h"

#include "model/PTDataModel.h"
#include "model/ProjectDataModel.h"
#include "panels/FPSSliderView.h"
#include "panels/ImageView.h"
#include "platform/UserDefaults.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTouchEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using PanelTestEvents::mouse;

// Each test gets a temporary library folder, a defaults file and a model with one fresh project.
// The bar is declared last because it is built from `model`. It is 250 wide, so its slider covers
// 200 pixels.
class FPSSliderViewTest : public testing::Test {
protected:
    FPSSliderViewTest()
        : library(root.filePath(QStringLiteral("Library")))
        , defaults(root.filePath(QStringLiteral("Defaults.plist")))
        , model(defaults)
    {
        model.waitForLibraries();
        model.createProject(QStringLiteral("SpeedBar"), std::nullopt);
        bar.resize(250, 30);
    }

    // Stops a test before `speed()` would read a missing current project.
    void SetUp() override { ASSERT_NE(model.currentProjectDataModel(), nullptr); }

    // The current project's animation speed, which the bar sets directly.
    float speed() { return model.currentProjectDataModel()->animationSpeed(); }
    QString shown() const { return bar.fpsTF()->text(); }

    QTemporaryDir root;
    OwnLibrary library;
    UserDefaults defaults;
    PTDataModel model;
    FPSSliderView bar{model};
};

TEST_F(FPSSliderViewTest, AValueIsHeldInRangeShownInWholeFramesAndSetsTheSpeed)
{
    // 0, negative values and NaN are held at the minimum, and 2.0 at 1.0. The bar shows value·24
    // frames, truncated: 0.25 shows 6. The speed is frames/12: 6 frames give 0.5, 24 give 2.0, and
    // the minimum shows 1 frame, a speed of 1/12.
    const struct {
        float value;
        float held;
        const char* shows;
        float speed;
    } cases[] = {
        {0, FPSSliderView::kMinValue, "1", 1.0f / 12},
        {-3, FPSSliderView::kMinValue, "1", 1.0f / 12},
        {std::numeric_limits<float>::quiet_NaN(), FPSSliderView::kMinValue, "1", 1.0f / 12},
        {2.0f, 1.0f, "24", 2.0f},
        {0.5f, 0.5f, "12", 1.0f},
        // Truncated, not rounded: 12.48 frames show and play as 12.
        {0.52f, 0.52f, "12", 1.0f},
        {0.25f, 0.25f, "6", 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        bar.setValue(c.value);
        EXPECT_FLOAT_EQ(bar.value(), c.held);
        EXPECT_EQ(shown(), QString::fromLatin1(c.shows));
        EXPECT_FLOAT_EQ(speed(), c.speed);
    }
}

TEST_F(FPSSliderViewTest, TheBarsCentreTravelsOverTheFirstEightyPercent)
{
    bar.setValue(1.0f);
    // QRect's right edge is left + width − 1, so its centre falls short of the midpoint; +1
    // compares against the midpoint, 200, which is 80 % of 250.
    EXPECT_EQ(bar.sliderBar()->geometry().center().x() + 1, 200) << "at 80 % of the width";
    // bottom() is height − 1, so 29 means the bar touches the view's lower edge.
    EXPECT_EQ(bar.sliderBar()->geometry().bottom(), bar.height() - 1) << "standing on the view's bottom";
    bar.setValue(0.5f);
    EXPECT_EQ(bar.sliderBar()->geometry().center().x() + 1, 100);
}

TEST_F(FPSSliderViewTest, PressesAndDragsSetTheSpeedFromWhereThePointerIs)
{
    const struct {
        qreal x;
        const char* shows;
    } presses[] = {{0, "1"}, {-20, "1"}, {100, "12"}, {200, "24"}, {245, "24"}, {50, "6"}};
    for (const auto& p : presses) {
        SCOPED_TRACE(p.x);
        mouse(&bar, QEvent::MouseButtonPress, QPointF(p.x, 10), Qt::LeftButton);
        EXPECT_TRUE(bar.isChanging());
        EXPECT_EQ(shown(), QString::fromLatin1(p.shows));
        mouse(&bar, QEvent::MouseButtonRelease, QPointF(p.x, 10), Qt::NoButton);
        EXPECT_FALSE(bar.isChanging());
        // The speed is only checked after release, and it equals the shown frames over 12.
        EXPECT_FLOAT_EQ(speed(), shown().toFloat() / 12);
    }

    // A drag follows the pointer; a press on the bar's own picture is the bar's too.
    mouse(&bar, QEvent::MouseButtonPress, bar.sliderBar()->geometry().center(), Qt::LeftButton);
    // x 150 gives 24·150/200 = 18 frames, a speed of 1.5.
    mouse(&bar, QEvent::MouseMove, QPointF(150, 10), Qt::LeftButton);
    EXPECT_EQ(shown(), QStringLiteral("18"));
    EXPECT_TRUE(bar.isChanging());
    mouse(&bar, QEvent::MouseButtonRelease, QPointF(150, 10), Qt::NoButton);
    EXPECT_FLOAT_EQ(speed(), 1.5f);
}

TEST_F(FPSSliderViewTest, TouchesMoveTheBarAndAnEndedTouchStopsTheGesture)
{
    // One touch point at the given x, with y 10 and its global position, sent straight to the bar.
    auto touch = [this](QEvent::Type type, QEventPoint::State state, qreal x) {
        QEventPoint point(1, state, QPointF(x, 10), bar.mapToGlobal(QPointF(x, 10)));
        QTouchEvent event(type, nullptr, Qt::NoModifier, {point});
        QApplication::sendEvent(&bar, &event);
    };
    touch(QEvent::TouchBegin, QEventPoint::State::Pressed, 100);
    EXPECT_TRUE(bar.isChanging());
    touch(QEvent::TouchUpdate, QEventPoint::State::Updated, 50);
    EXPECT_EQ(shown(), QStringLiteral("6"));
    // The ending touch still moves the value to where it lifted (200, so 24 frames) before the
    // gesture stops.
    touch(QEvent::TouchEnd, QEventPoint::State::Released, 200);
    EXPECT_EQ(shown(), QStringLiteral("24"));
    EXPECT_FALSE(bar.isChanging());
}

TEST_F(FPSSliderViewTest, ADisabledBarIsFadedAndIgnoresThePointer)
{
    EXPECT_TRUE(bar.enabled()) << "enabled once made";
    EXPECT_DOUBLE_EQ(bar.alpha(), 1.0);
    bar.setValue(0.5f);
    bar.setEnabled(false);
    // Disabling fades the bar to alpha 0.7.
    EXPECT_DOUBLE_EQ(bar.alpha(), 0.7);
    mouse(&bar, QEvent::MouseButtonPress, QPointF(200, 10), Qt::LeftButton);
    EXPECT_FALSE(bar.isChanging()) << "as it was";
    // Forced on so the release below can show that a disabled bar leaves this flag alone too.
    bar.setIsChanging(true);
    mouse(&bar, QEvent::MouseButtonRelease, QPointF(200, 10), Qt::NoButton);
    EXPECT_TRUE(bar.isChanging()) << "as it was";
    EXPECT_EQ(shown(), QStringLiteral("12"));
    EXPECT_FLOAT_EQ(speed(), 1.0f);

    // Code still sets it.
    bar.setValue(0.25f);
    // Code can still set the speed while the bar is disabled: 0.25 gives 6 frames, a speed of 0.5.
    EXPECT_FLOAT_EQ(speed(), 0.5f);
    bar.setEnabled(true);
    EXPECT_DOUBLE_EQ(bar.alpha(), 1.0);
}

}  // namespace
