/*
 * Tests that CanvasToolStrip's buttons, sliders and check boxes reach a Quartz2DDrawView and the
 * shared LocalCanvasPreferences. The fixture parents the view and the strip to one window, which
 * gives the view a 640 x 480 frame. control() finds a strip child by accessible name or by its
 * text property. Each test then clicks or sets a control and reads the result back from the view
 * or the preferences.
 */
#include "canvas/BrushType.h"
#include "canvas/CanvasToolStrip.h"
#include "canvas/LocalCanvasPreferences.h"
#include "canvas/Quartz2DDrawView.h"
#include "CanvasTestEvents.h"
#include "model/MyTools.h"
#include "support/TestBrushMasks.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QSlider>

#include <gtest/gtest.h>

namespace {

class CanvasToolStripTest : public testing::Test {
protected:
    // Members are built in declaration order, not initializer order: preferences, then window,
    // then view, so the window exists before the view and strip take its address as parent.
    CanvasToolStripTest()
        : preferences(std::make_shared<LocalCanvasPreferences>())
        , view(new Quartz2DDrawView(preferences, &window, TestBrushMasks::hardLoader))
        , strip(new CanvasToolStrip(view, preferences, &window))
    {
        view->setFrame(QRectF(0, 0, 640, 480));
    }

    template <typename Control>
    Control* control(const QString& name) const
    {
        for (Control* candidate : strip->findChildren<Control*>()) {
            if (candidate->accessibleName() == name || candidate->property("text").toString() == name)
                return candidate;
        }
        // A missing control is a non-fatal failure that returns nullptr. The tool test asserts
        // non-null before clicking.
        ADD_FAILURE() << "no control " << name.toStdString();
        return nullptr;
    }

    std::shared_ptr<LocalCanvasPreferences> preferences;
    QWidget window;
    Quartz2DDrawView* view;
    CanvasToolStrip* strip;
};

TEST_F(CanvasToolStripTest, EachToolButtonSelectsItsToolAndOnlyIt)
{
    const struct {
        const char* title;
        int brushType;
    } tools[] = {{"Eraser", BrushTypeEraser},     {"Soft brush", BrushTypeBrush1},   {"Airbrush", BrushTypeBrush2},
                 {"Chalk", BrushTypeBrush3},      {"Flat brush", BrushTypeBrush4},   {"Fountain pen", BrushTypeBrush5},
                 {"Fill", BrushTypeFill},         {"Pen", BrushTypePen}};
    // Pen is the tool checked at start.
    EXPECT_TRUE(control<QAbstractButton>(QStringLiteral("Pen"))->isChecked());
    for (const auto& tool : tools) {
        SCOPED_TRACE(tool.title);
        QAbstractButton* button = control<QAbstractButton>(QString::fromLatin1(tool.title));
        ASSERT_NE(button, nullptr);
        button->click();
        EXPECT_EQ(view->brushType(), tool.brushType);
        int checked = 0;
        for (const QAbstractButton* any : strip->findChildren<QAbstractButton*>())
            checked += any->isCheckable() && any->isChecked() && !qobject_cast<const QCheckBox*>(any);
        EXPECT_EQ(checked, 1);
        EXPECT_TRUE(button->isChecked());
    }
}

TEST_F(CanvasToolStripTest, SlidersAndSwitchesReachTheCanvasAndItsPreferences)
{
    // The start size is kStartSize and the opacity is full.
    EXPECT_EQ(view->brushSize(), CanvasToolStrip::kStartSize);
    EXPECT_DOUBLE_EQ(view->brushAlpha(), 1.0);

    control<QSlider>(QStringLiteral("Size"))->setValue(64);
    EXPECT_EQ(view->brushSize(), 64);
    // A value above the slider's range ends at kMaximumSize.
    control<QSlider>(QStringLiteral("Size"))->setValue(1000);
    EXPECT_EQ(view->brushSize(), CanvasToolStrip::kMaximumSize);
    control<QSlider>(QStringLiteral("Opacity"))->setValue(0);
    // The opacity slider at 0 gives an alpha of 0.1, not 0.
    EXPECT_FLOAT_EQ(static_cast<float>(view->brushAlpha()), 0.1f);

    // Both pressure switches start on: one click turns one off and leaves the other on.
    control<QCheckBox>(QStringLiteral("Size pen pressure"))->click();
    EXPECT_FALSE(preferences->sizeEnablePressure());
    EXPECT_TRUE(preferences->opacityEnablePressure());
    control<QCheckBox>(QStringLiteral("Opacity pen pressure"))->click();
    EXPECT_FALSE(preferences->opacityEnablePressure());
}

TEST_F(CanvasToolStripTest, ClearEmptiesTheLayer)
{
    // A click with the starting Pen draws, so the layer differs from a freshly created 1280 x 960
    // context.
    CanvasTestEvents::press(view, {100, 100});
    CanvasTestEvents::release(view, {100, 100});
    const QImage empty = MyTools::createContext(QSizeF(1280, 960));
    ASSERT_NE(view->canvas().layer(), empty);
    control<QAbstractButton>(QStringLiteral("Clear"))->click();
    EXPECT_EQ(view->canvas().layer(), empty);
}

// A control holding the focus would take the space bar, which plays and, with a modifier, pans the canvas:
// a space after a click on Clear would clear again.
TEST_F(CanvasToolStripTest, NoControlTakesTheKeyboardFocus)
{
    for (const QWidget* widget : strip->findChildren<QWidget*>())
        EXPECT_EQ(widget->focusPolicy(), Qt::NoFocus) << widget->metaObject()->className();
}

}  // namespace
