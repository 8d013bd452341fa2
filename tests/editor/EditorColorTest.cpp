#include "EditorFixture.h"

#include "model/ExtenDataModel.h"
#include "panels/DrawToolsViewController.h"
#include "panels/ColorTicketsSelectViewController.h"
#include "panels/ColorPickerView.h"
#include "panels/PTColorPanelView.h"
#include "panels/PTColorSelectView.h"
#include "panels/PTColorSelectedViewController.h"
#include "platform/SpecGeometry.h"

#include <cmath>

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

// The full-screen board's swatch bar is the tool palette's: the palette reports what it picks, and the brush
// takes it.
TEST_F(EditorColorTest, TheFullScreenSwatchBarIsThePalettesAndItsPicksReachTheBrush)
{
    bind();
    editor->view()->resize(1440, 900);
    editor->changeToFullScreen(true, false);
    DrawToolsViewController* palette = editor->outlets().fullToolsVC;
    PTColorSelectedViewController* bar = editor->fColorSelectVC();
    ASSERT_EQ(bar, palette->colorSelectVC());
    EXPECT_EQ(bar->parent(), palette) << "held by the palette";
    EXPECT_EQ(bar->delegate(), palette) << "the palette hears its picks";
    EXPECT_TRUE(bar->isFullScreen());
    ASSERT_TRUE(bar->view()->isVisibleTo(editor->view()));
    bar->colorSelectView(7)->mouseDownAt(1.0);
    EXPECT_EQ(canvas()->brushColor(), preferences().colorWithColorTag(7));
    EXPECT_EQ(palette->selectColor(), preferences().colorWithColorTag(7));
    editor->changeToFullScreen(false, false);
}

// Each built-in colour, opened from its swatch with a quick second click, keeps its hue while the brightness
// knob moves: the panel's wheel shows the colour at the swatch's saved point.
TEST_F(EditorColorTest, ABuiltInColourKeepsItsHueWhileItsBrightnessMoves)
{
    bind();
    editor->view()->show();
    PTColorSelectedViewController* bar = editor->colorSelectVC();
    double seconds = 10;
    for (int tag = 0; tag < 7; ++tag) {
        SCOPED_TRACE(tag);
        const QColor saved = preferences().colorWithColorTag(tag);
        const double slide = preferences().panelSlideValueWithColorTag(tag);
        PTColorSelectView* swatch = bar->colorSelectView(tag);
        swatch->mouseDownAt(seconds);
        swatch->mouseDownAt(seconds + 0.1);
        seconds += 10;
        PTColorPanelView* panel = PTColorPanelView::existingColorPanel();
        ASSERT_TRUE(panel && panel->isOpen());
        // A press and a drag down the brightness strip, as the knob is dragged.
        const QRectF strip = panel->stripFrame();
        for (const double height : {200.0, 60.0}) {
            const QPointF at(strip.x() + strip.width() / 2, panel->height() - (strip.y() + height));
            sendMouse(panel, QEvent::MouseButtonPress, at);
            sendMouse(panel, QEvent::MouseButtonRelease, at);
            const QColor shown = swatch->color();
            EXPECT_NEAR(shown.valueF(), (height - 4) / 304 * saved.valueF() / slide, 0.02);
            const double apart = std::abs(shown.hsvHueF() - saved.hsvHueF());
            EXPECT_LE(std::min(apart, 1 - apart), 4.0 / 360) << "the hue went from " << saved.name().toStdString()
                                                             << " to " << shown.name().toStdString();
            EXPECT_NEAR(shown.hsvSaturationF(), saved.hsvSaturationF(), 0.04);
            EXPECT_EQ(canvas()->brushColor(), shown);
        }
        panel->removeFromSuperview();
    }
}

// The palette list opens level with the bar that asked for it, over the paper's edge on that bar's side: on
// the desk the bar stands right of the paper, on the full-screen panel left of it.
TEST_F(EditorColorTest, ThePaletteListOpensBesideTheBarThatAskedForIt)
{
    bind();
    editor->view()->resize(1440, 900);
    const auto yUp = [&](const QWidget* widget) {
        return SpecGeometry::fromQt(QRectF(widget->mapTo(editor->view(), QPoint(0, 0)), QSizeF(widget->size())),
                                    editor->view()->height());
    };
    ColorTicketsSelectViewController& list = ColorTicketsSelectViewController::sharedColorTicketsViewController();
    const struct {
        bool fullScreen;
        bool barLeftOfPaper;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fullScreen ? "full screen" : "desk");
        editor->changeToFullScreen(c.fullScreen, false);
        PTColorSelectedViewController* bar = c.fullScreen ? editor->fColorSelectVC() : editor->colorSelectVC();
        const QRectF paper = yUp(editor->outlets().drawContentView);
        const QRectF barFrame = yUp(bar->view());
        ASSERT_EQ(barFrame.center().x() < paper.center().x(), c.barLeftOfPaper);
        bar->swatchesStateChange();
        ASSERT_TRUE(list.isShown());
        ASSERT_EQ(list.view()->parentWidget(), editor->view());
        const QRectF shown = yUp(list.view());
        EXPECT_EQ(shown.y(), barFrame.y()) << "level with the bar";
        if (c.barLeftOfPaper)
            EXPECT_EQ(shown.left(), paper.left() - 20);
        else
            EXPECT_EQ(shown.right(), paper.right() + 20);
        bar->swatchesStateChange();
    }
    editor->changeToFullScreen(false, false);
}

}  // namespace
