/*
 * Checks how the editor carries each tool's size and opacity to the canvas, the stored
 * preferences, the knob panel and the tools palette, and how the knobs' places on their tracks map
 * to values and back. Knob places are read in desk coordinates with y pointing up. At scale k each
 * track runs from 390 to 590, the size knob stands at x 1110 and the opacity knob at x 1066. The
 * last test drives the BrushKnobTrack arithmetic directly, at three scales.
 */
#include "EditorFixture.h"

#include "canvas/BrushType.h"
#include "editor/BrushKnobPanel.h"
#include "editor/BrushKnobTrack.h"
#include "editor/ViewAlpha.h"
#include "model/ExtenDataModel.h"
#include "panels/DrawToolsViewController.h"
#include "panels/ImageButton.h"
#include "panels/ImageView.h"

#include <QLabel>

namespace {

class EditorBrushTest : public EditorFixture {
protected:
    ExtenDataModel& preferences() { return *model.extenDataModel(); }
    BrushKnobPanel& knobs() { return *editor->brushKnobs(); }
    // A knob's y-up origin on the desk.
    QPointF knobOrigin(const QWidget* knob)
    {
        // Widget y points down, so x and y plus height give the knob's bottom-left corner, which
        // deskPoint turns into the y-up origin.
        return knobs().deskPoint(QPointF(knob->x(), knob->y() + knob->height()));
    }
    // The editor's desk is 1280 wide: the scale is 1.
    static constexpr double k = 1.0;
};

TEST_F(EditorBrushTest, EachToolKeepsItsOwnSizeAndOpacityAcrossToolChanges)
{
    bind();
    // Every tool gets its own size and opacity, so a value handed to the wrong tool would show up
    // as a mismatch.
    const struct {
        int type;
        float size;
        float opacity;
    } tools[] = {
        {BrushTypeEraser, 40, 0.3f}, {BrushTypePen, 12, 1.0f},   {BrushTypeBrush1, 64, 0.5f},
        {BrushTypeBrush2, 9, 0.2f},  {BrushTypeBrush3, 100, 0.7f}, {BrushTypeBrush4, 20, 0.4f},
        {BrushTypeBrush5, 33, 0.9f}, {BrushTypeFill, 128, 0.6f},
    };
    for (const auto& tool : tools) {
        editor->brushSelected(tool.type);
        editor->setSize(tool.size);
        editor->setOpacity(tool.opacity);
    }
    // Chosen again in another order, each tool brings back its own values everywhere they show.
    for (auto it = std::rbegin(tools); it != std::rend(tools); ++it) {
        SCOPED_TRACE(it->type);
        editor->brushSelected(it->type);
        EXPECT_EQ(canvas()->brushType(), it->type);
        // The canvas holds sizes as whole numbers, and every size in the table is already whole.
        EXPECT_EQ(canvas()->brushSize(), static_cast<qint64>(it->size));
        EXPECT_FLOAT_EQ(static_cast<float>(canvas()->brushAlpha()), it->opacity);
        EXPECT_EQ(preferences().curBrushType(), it->type);
        EXPECT_EQ(knobs().sizeLbl()->text(), QString::number(it->size));
        // The label shows one decimal place, so 0.3 must read "0.3".
        EXPECT_EQ(knobs().opacityLbl()->text(), QString::number(it->opacity, 'f', 1));
        const DrawToolsViewController* palette = editor->outlets().fullToolsVC;
        // The palette's index is expected to equal the BrushType value itself.
        EXPECT_EQ(palette->brushIndex(), static_cast<quint64>(it->type));
        EXPECT_FLOAT_EQ(palette->sizeValue(), it->size);
        EXPECT_FLOAT_EQ(palette->opacityValue(), it->opacity);
    }
    // Binding a project applies the stored tool.
    editor->brushSelected(BrushTypeBrush3);
    editor->setPrjModel(project);
    // Brush 3 was last given size 100 in the first loop, and binding the project must bring that
    // value back.
    EXPECT_EQ(canvas()->brushType(), BrushTypeBrush3);
    EXPECT_EQ(canvas()->brushSize(), 100);
}

TEST_F(EditorBrushTest, ChoosingAToolMarksItsButtonTheFillToolAndThePressureToggles)
{
    bind();
    const QList<ImageButton*> buttons = editor->outlets().toolButtons();
    // Button index is compared with the type, so toolButtons is expected to be ordered by
    // BrushType value, with the chosen tool's button at full alpha and every other one at half.
    for (int type = BrushTypeEraser; type <= BrushTypeFill; ++type) {
        SCOPED_TRACE(type);
        editor->brushSelected(type);
        for (int other = 0; other < buttons.size(); ++other)
            EXPECT_DOUBLE_EQ(ViewAlpha::alpha(buttons[other]), other == type ? 1.0 : 0.5) << other;
        const bool fill = type == BrushTypeFill;
        EXPECT_EQ(editor->outlets().fillToolBtn->isChecked(), fill);
        EXPECT_EQ(editor->outlets().fillToolBtn->isEnabled(), !fill) << "a second press on the fill tool does nothing";
        const bool fountainPen = type == BrushTypeBrush5;
        EXPECT_EQ(knobs().ecPressureBtn()->isEnabled(), !fountainPen);
        EXPECT_EQ(knobs().eoPressureBtn()->isEnabled(), !fountainPen);
        const bool small = type == BrushTypePen || type == BrushTypeBrush1 || type == BrushTypeBrush3;
        // The pen, brush 1 and brush 3 have a smallest size of 5; every other tool has 8. The
        // palette shows the same limit.
        EXPECT_FLOAT_EQ(editor->brushMinSize(), small ? 5.0f : 8.0f);
        EXPECT_FLOAT_EQ(editor->outlets().fullToolsVC->minSizeValue(), editor->brushMinSize());
    }
    // A type that is no tool changes nothing.
    editor->brushSelected(BrushTypeFill + 1);
    // Fill was chosen last in the loop, and the type past it leaves the canvas on fill.
    EXPECT_EQ(canvas()->brushType(), BrushTypeFill);
}

TEST_F(EditorBrushTest, SizesReachTheCanvasAsWholeNumbersAndTheKnobFollows)
{
    bind();
    editor->brushSelected(BrushTypeEraser);
    // 12.6 is cut down to 12 for the canvas and the preferences, but the label rounds it to "13".
    editor->setSize(12.6f);
    EXPECT_EQ(canvas()->brushSize(), 12);
    EXPECT_EQ(preferences().brushSize(BrushTypeEraser), 12);
    EXPECT_EQ(knobs().sizeLbl()->text(), QStringLiteral("13"));

    const ImageView* knob = knobs().sizeBar();
    // The knob travels the 200-point track less its own height. With a knob 14 high, travel is
    // 186, so size 68, halfway between 8 and 128, puts the knob's origin at 483.
    const double travel = 200 * k - knob->height();
    const struct {
        float size;
        double knobY;
    } places[] = {{8, 390}, {128, 390 + travel}, {68, 390 + travel / 2}};
    for (const auto& place : places) {
        editor->setSize(place.size);
        EXPECT_NEAR(knobOrigin(knob).x(), 1110 * k, 0.5) << place.size;
        EXPECT_NEAR(knobOrigin(knob).y(), place.knobY, 0.5) << place.size;
    }

    // The pen stored below its smallest size: the canvas takes it and the knob sits below the track; a
    // drag then yields at least the smallest size.
    preferences().setBrushSize(BrushTypePen, 3);
    editor->brushSelected(BrushTypePen);
    EXPECT_EQ(canvas()->brushSize(), 3);
    EXPECT_LT(knobOrigin(knob).y(), 390 * k);
    // A pointer below the track clamps to the pen's smallest size, 5. One far above it clamps to
    // the largest, 128, and the palette follows.
    editor->setSizeBarPosition(QPointF(0, 0));
    EXPECT_EQ(canvas()->brushSize(), 5);
    editor->setSizeBarPosition(QPointF(0, 10000));
    EXPECT_EQ(canvas()->brushSize(), 128);
    EXPECT_FLOAT_EQ(editor->outlets().fullToolsVC->sizeValue(), 128);
}

TEST_F(EditorBrushTest, TheOpacityKnobSpansItsTrackAndTheCanvasWaitsForTheRelease)
{
    bind();
    editor->brushSelected(BrushTypeBrush2);
    const ImageView* knob = knobs().opacityBar();
    const double half = knob->height() / 2.0;
    const struct {
        double pointerY;
        float opacity;
    } drags[] = {{10000, 1.0f}, {590 * k - half, 1.0f}, {-10000, 0.1f}, {390 * k + half, 0.1f}, {490 * k, 0.55f}};
    for (const auto& drag : drags) {
        editor->setOpacityBarPosition(QPointF(0, drag.pointerY));
        EXPECT_NEAR(canvas()->brushAlpha(), drag.opacity, 1e-5) << drag.pointerY;
        EXPECT_NEAR(preferences().brushOpacity(BrushTypeBrush2), drag.opacity, 1e-5) << drag.pointerY;
    }
    EXPECT_NEAR(knobOrigin(knob).x(), 1066 * k, 0.5);

    // A drag moves the knob and the label; the canvas gets the value at the release.
    editor->setOpacityBarMove(true);
    editor->setOpacityBarPosition(QPointF(0, 10000));
    EXPECT_NEAR(canvas()->brushAlpha(), 0.55, 1e-5);
    EXPECT_EQ(knobs().opacityLbl()->text(), QStringLiteral("1.0"));
    editor->setOpacityBarMove(false);
    editor->setOpacityBarPosition(QPointF(0, 10000));
    EXPECT_NEAR(canvas()->brushAlpha(), 1.0, 1e-5);
}

TEST(BrushKnobTrackTest, ATrackFitsItsKnobAtEveryScale)
{
    for (const double scale : {0.75, 1.0, 1.5}) {
        SCOPED_TRACE(scale);
        const double knobHeight = 14;
        // The knob's centre at either end of its travel stands for the ends of the range.
        EXPECT_DOUBLE_EQ(BrushKnobTrack::fractionAt(390 * scale + knobHeight / 2, scale, knobHeight), 0.0);
        EXPECT_DOUBLE_EQ(BrushKnobTrack::fractionAt(590 * scale - knobHeight / 2, scale, knobHeight), 1.0);
        // At 1 the size knob's top reaches the track's top; at 0 the opacity knob's origin sits on
        // the track's bottom.
        EXPECT_NEAR(BrushKnobTrack::sizeKnobOrigin(1, scale, knobHeight).y() + knobHeight, 590 * scale, 1e-9);
        EXPECT_NEAR(BrushKnobTrack::opacityKnobOrigin(0, scale, knobHeight).y(), 390 * scale, 1e-9);
    }
    // Value to fraction and back must give the value again: size 40 with a smallest size of 5, and
    // opacity 0.4.
    EXPECT_FLOAT_EQ(BrushKnobTrack::sizeAt(BrushKnobTrack::sizeFraction(40, 5), 5), 40);
    EXPECT_FLOAT_EQ(BrushKnobTrack::opacityAt(BrushKnobTrack::opacityFraction(0.4f)), 0.4f);
}

}  // namespace
