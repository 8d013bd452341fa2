/*
 * Checks that the editor's brush chooser and the canvas's brush stay in step: an index set on the
 * chooser presses the pen or a brush, a drag on it chooses as it goes while a strip shows in the
 * desk's overlay, and a tool chosen on the tools palette is mirrored back onto the chooser. Every
 * test calls bind() before it touches the editor.
 */
#include "EditorFixture.h"

#include "canvas/BrushType.h"
#include "canvas/SelectView.h"
#include "editor/ViewAlpha.h"
#include "model/ExtenDataModel.h"
#include "panels/DrawToolsViewController.h"

namespace {

class EditorBrushChooserTest : public EditorFixture {
protected:
    SelectView* chooser() const { return editor->brushChooser(); }
};

TEST_F(EditorBrushChooserTest, ChooserIndexPressesThePenOrABrush)
{
    bind();
    struct Case {
        quint64 index;
        BrushType expected;
    };
    // The cases run in order, so indexes 6 and 99 expect brush 5 only because index 5 was the last
    // one that pressed a brush.
    const Case cases[] = {
        {0, BrushTypePen},    {1, BrushTypeBrush1}, {2, BrushTypeBrush2}, {3, BrushTypeBrush3},
        {4, BrushTypeBrush4}, {5, BrushTypeBrush5},
        {6, BrushTypeBrush5},  // beyond the desk's brushes: nothing is pressed
        {99, BrushTypeBrush5},
    };
    for (const Case& c : cases) {
        editor->selectViewDidSelectIndex(chooser(), c.index);
        EXPECT_EQ(canvas()->brushType(), c.expected) << c.index;
    }
    // The stored choice also stays at brush 5, so an index past the list writes nothing to the
    // preferences.
    EXPECT_EQ(model.extenDataModel()->curBrushType(), BrushTypeBrush5);
}

TEST_F(EditorBrushChooserTest, DraggingOnTheChooserChoosesAsItGoesWithTheStripInTheOverlay)
{
    bind();
    // Starting on the pen puts the drag at index 0, so the steps below count from there.
    editor->brushSelected(BrushTypePen);
    // Six entries: the pen and five brushes.
    ASSERT_EQ(chooser()->listCount(), 6u);
    const QPointF centre(chooser()->width() / 2.0, chooser()->height() / 2.0);
    sendMouse(chooser(), QEvent::MouseButtonPress, centre);
    // The strip stands in the desk's overlay, 20 points right of its place left of the chooser.
    QWidget* outView = editor->outlets().outView;
    QWidget* strip = chooser()->preView();
    ASSERT_EQ(strip->parentWidget(), outView);
    EXPECT_FALSE(strip->isHidden());
    const QPoint chooserInOverlay = outView->mapFromGlobal(chooser()->mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(strip->x(), chooserInOverlay.x() - strip->width() + 20);
    EXPECT_EQ(strip->y() + strip->height() / 2, chooserInOverlay.y() + chooser()->height() / 2);

    // Up the chooser steps forwards: two steps choose brush 2 on the way; one back down, brush 1.
    const qreal step = chooser()->frequencyFactor() * static_cast<float>(chooser()->height());
    sendMouse(chooser(), QEvent::MouseMove, centre - QPointF(0, 2 * step + 1));
    EXPECT_EQ(canvas()->brushType(), BrushTypeBrush2);
    sendMouse(chooser(), QEvent::MouseButtonRelease, centre - QPointF(0, step - 1));
    EXPECT_EQ(canvas()->brushType(), BrushTypeBrush1);
    EXPECT_TRUE(strip->isHidden());
    // After the release the chooser keeps the last index it reached.
    EXPECT_EQ(chooser()->selectIndex(), 1u);
}

TEST_F(EditorBrushChooserTest, ChooserShowsTheBrushChosenElsewhereAndFadesForToolsItLacks)
{
    bind();
    // This is the palette's delegate callback, so the chooser must follow a choice made somewhere
    // other than on itself.
    editor->drawToolsViewControllerDidSelectBrush(editor->outlets().fullToolsVC, BrushTypeBrush3);
    EXPECT_EQ(chooser()->selectIndex(), 3u);
    EXPECT_EQ(ViewAlpha::alpha(chooser()), 1.0);
    editor->drawToolsViewControllerDidSelectBrush(editor->outlets().fullToolsVC, BrushTypeEraser);
    // The eraser has no entry in the chooser, so the index stays at 3 and only the fade shows the
    // change.
    EXPECT_EQ(chooser()->selectIndex(), 3u);
    EXPECT_EQ(ViewAlpha::alpha(chooser()), 0.5);
}

}  // namespace
