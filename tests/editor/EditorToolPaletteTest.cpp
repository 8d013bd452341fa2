// The tool palette in the desk's tool column, with the editor's answers: brushes, sizes and opacities reach
// the canvas, the pressure toggles set the drawing's pressure flags, the clip-tool button opens and closes
// the clip tool but not while playing.

#include "EditorFixture.h"

#include "canvas/BrushType.h"
#include "editor/DrawToolHost.h"
#include "editor/EditorState.h"
#include "panels/BrushSelectView.h"
#include "panels/DrawToolsViewController.h"
#include "panels/ImageButton.h"
#include "panels/PropertySliderView.h"

#include <QMouseEvent>

#include <functional>

namespace {

// Each test binds the editor before touching the palette, since palette() dereferences the
// editor's full tools outlet without a check.
class EditorToolPaletteTest : public EditorFixture {
protected:
    DrawToolsViewController& palette() { return *editor->outlets().fullToolsVC; }

    // The desk in sight, so the tool column is laid out.
    void bindShown()
    {
        bind();
        editor->view()->show();
        // Showing the view and laying out the desk in an 800 by 600 rectangle gives the brush
        // tiles real geometry, which clickTile needs to find a tile's centre.
        editor->layOutDesk(QRect(100, 100, 800, 600));
    }

    void clickTile(quint64 index)
    {
        BrushSelectView* chooser = palette().brushSelectView();
        // The tile's centre is in the content view's coordinates, so it is mapped into the
        // chooser's, because the events are sent to the chooser itself.
        const QPointF at = chooser->contentView()->mapTo(chooser, chooser->brushItem(index)->geometry().center());
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // The press carries the left button in its held buttons and the release carries none,
            // as a real click does.
            QMouseEvent event(type, at, chooser->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(chooser, &event);
        }
    }
};

TEST_F(EditorToolPaletteTest, ThePaletteStandsInTheToolColumnAndShowsTheEditorsBrush)
{
    bind();
    QWidget* column = editor->view()->findChild<QWidget*>(QStringLiteral("deskToolColumn"));
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(palette().view()->parentWidget(), column);
    EXPECT_TRUE(palette().view()->isVisibleTo(editor->view()));
    // The palette's tile index and size slider start from the canvas's brush type and size.
    EXPECT_EQ(palette().brushIndex(), static_cast<quint64>(canvas()->brushType()));
    EXPECT_FLOAT_EQ(palette().sizeValue(), static_cast<float>(canvas()->brushSize()));
    EXPECT_FALSE(editor->drawToolButton()->isVisibleTo(editor->view())) << "the palette's button stands for it";
}

TEST_F(EditorToolPaletteTest, ATileChoosesTheBrushAndTheSlidersSetItsSizeAndOpacity)
{
    bindShown();
    clickTile(BrushTypeBrush2);
    EXPECT_EQ(canvas()->brushType(), BrushTypeBrush2);
    // The size goes in through the change callback and the opacity through the begin-change
    // callback; both must reach the canvas.
    editor->drawToolsViewControllerDidChange(&palette(), 40, DrawToolsSliderTypeSize);
    editor->drawToolsViewControllerDidBeginChange(&palette(), 0.4f, DrawToolsSliderTypeOpacity);
    EXPECT_EQ(canvas()->brushSize(), 40);
    EXPECT_FLOAT_EQ(static_cast<float>(canvas()->brushAlpha()), 0.4f);
    // Another brush and back: the brush kept what the palette gave it.
    clickTile(BrushTypePen);
    clickTile(BrushTypeBrush2);
    EXPECT_EQ(canvas()->brushSize(), 40);
    EXPECT_FLOAT_EQ(palette().sizeValue(), 40);
    EXPECT_FLOAT_EQ(palette().opacityValue(), 0.4f);
}

TEST_F(EditorToolPaletteTest, ThePressureTogglesSetThePressureFlagsExceptForTheFountainPen)
{
    bind();
    ImageButton* sizeToggle = palette().sizeSlider()->effectEnabledBtn();
    ImageButton* opacityToggle = palette().opacitySlider()->effectEnabledBtn();
    // The size toggle starts from the session's pressure flag.
    EXPECT_EQ(palette().enableSizePresses(), editor->session().sizeEnablePressure());
    // Two rounds, so each toggle is seen both checked and unchecked, with the session's flag
    // following each click.
    for (int press = 0; press < 2; ++press) {
        sizeToggle->click();
        EXPECT_EQ(editor->session().sizeEnablePressure(), sizeToggle->isChecked());
        opacityToggle->click();
        EXPECT_EQ(editor->session().opacityEnablePressure(), opacityToggle->isChecked());
    }
    // Selecting BrushTypeBrush5 disables both toggles, and selecting the pen enables the size
    // toggle again.
    editor->brushSelected(BrushTypeBrush5);
    EXPECT_FALSE(sizeToggle->isEnabled());
    EXPECT_FALSE(opacityToggle->isEnabled());
    editor->brushSelected(BrushTypePen);
    EXPECT_TRUE(sizeToggle->isEnabled());
}

TEST_F(EditorToolPaletteTest, TheClipToolButtonOpensAndClosesTheClipToolButNotWhilePlaying)
{
    bind();
    ImageButton* button = palette().graphToolBtn();
    button->click();
    ASSERT_NE(editor->drawToolHost()->drawTool(), nullptr);
    button->click();
    // Closing is not seen at once, so waitUntil polls until the host has no draw tool.
    ASSERT_TRUE(waitUntil([&] { return editor->drawToolHost()->drawTool() == nullptr; }));

    // While playing, a click neither opens the tool nor changes the palette's enable flag.
    editor->setState(EditorStatePlaying);
    const bool before = palette().graphToolEnable();
    button->click();
    EXPECT_EQ(editor->drawToolHost()->drawTool(), nullptr);
    EXPECT_EQ(palette().graphToolEnable(), before);
}

// The palette may open the clip tool wherever the desk draws: on a page and on a background, not while playing.
TEST_F(EditorToolPaletteTest, TheClipToolMayOpenInEveryModeButPlaying)
{
    bind();
    // Each row names a mode, how to enter it, and whether the palette may open the clip tool
    // there.
    const struct {
        const char* mode;
        std::function<void()> enter;
        bool opens;
    } modes[] = {
        {"editing", [] {}, true},
        {"playing", [this] { editor->setState(EditorStatePlaying); }, false},
        {"background", [this] { beginBackgroundEditing(); }, true},
    };
    for (const auto& m : modes) {
        SCOPED_TRACE(m.mode);
        // Every row starts from editing, so a mode entered by an earlier row does not carry into
        // the next.
        editor->setState(EditorStateEditing);
        m.enter();
        EXPECT_EQ(editor->drawToolsViewControllerGraphToolShouldOpen(&palette()), m.opens);
    }
}

}  // namespace
