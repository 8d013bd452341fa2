#include "EditorFixture.h"

#include "model/ExtenDataModel.h"
#include "panels/ColorPickerView.h"
#include "panels/PTColorPanelView.h"
#include "panels/PTColorSelectView.h"
#include "panels/PTColorSelectedViewController.h"

namespace {

class EditorColorTest : public EditorFixture {
protected:
    ~EditorColorTest() override { PTColorPanelView::sharedColorPanel().removeFromSuperview(); }
    ExtenDataModel& preferences() { return *model.extenDataModel(); }
};

TEST_F(EditorColorTest, TheBrushStartsWithTheSavedColourAndTakesEverySwatchPicked)
{
    preferences().setColorTagColor(3, QColor(20, 40, 60));
    preferences().setCurColorTag(3);
    bind();
    EXPECT_EQ(canvas()->brushColor().rgb(), QColor(20, 40, 60).rgb());

    PTColorSelectedViewController* bar = editor->colorSelectVC();
    // The bar stands on the desk beside the tools, right of the paper.
    EXPECT_EQ(bar->view()->parentWidget(), editor->view());
    EXPECT_TRUE(bar->view()->isVisibleTo(editor->view()));
    EXPECT_GT(bar->view()->x(), 900);
    bar->colorSelectView(5)->mouseDownAt(1.0);
    EXPECT_EQ(canvas()->brushColor(), preferences().colorWithColorTag(5));

    // A quick second press opens the wheel on the desk; what it offers reaches the brush.
    bar->colorSelectView(5)->mouseDownAt(1.1);
    PTColorPanelView* panel = PTColorPanelView::existingColorPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->parentWidget(), editor->view());
    EXPECT_EQ(panel->colorPickerView(), editor->colorPickerView());
    ASSERT_TRUE(panel->setColorSelectPosition(QPointF(60, 150)));
    panel->setBrightnessValue(0.5F);
    EXPECT_EQ(canvas()->brushColor(), panel->color());
    EXPECT_EQ(preferences().colorWithColorTag(5).rgb(), panel->color().rgb());
    EXPECT_FLOAT_EQ(preferences().panelSlideValueWithColorTag(5), 0.5F);
}

}  // namespace
