#include "EditorFixture.h"

#include "canvas/BrushType.h"
#include "canvas/SelectView.h"
#include "editor/ViewAlpha.h"
#include "model/ExtenDataModel.h"
#include "panels/DrawToolsViewController.h"
#include "panels/ImageButton.h"
#include "panels/PTColorSelectedViewController.h"

#include <QLabel>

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
    EXPECT_EQ(model.extenDataModel()->curBrushType(), BrushTypeBrush5);
}

TEST_F(EditorBrushChooserTest, DraggingOnTheChooserChoosesAsItGoesWithTheStripInTheOverlay)
{
    bind();
    editor->brushSelected(BrushTypePen);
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
    EXPECT_EQ(chooser()->selectIndex(), 1u);
}

TEST_F(EditorBrushChooserTest, ChooserShowsTheBrushChosenElsewhereAndFadesForToolsItLacks)
{
    bind();
    editor->drawToolsViewControllerDidSelectBrush(editor->outlets().fullToolsVC, BrushTypeBrush3);
    EXPECT_EQ(chooser()->selectIndex(), 3u);
    EXPECT_EQ(ViewAlpha::alpha(chooser()), 1.0);
    editor->drawToolsViewControllerDidSelectBrush(editor->outlets().fullToolsVC, BrushTypeEraser);
    EXPECT_EQ(chooser()->selectIndex(), 3u);
    EXPECT_EQ(ViewAlpha::alpha(chooser()), 0.5);
}

TEST_F(EditorBrushChooserTest, EveryItemOfTheStripShowsOnTheDeskClearOfTheControlsAboveIt)
{
    bind();
    const struct {
        const char* what;
        float zoom;
        bool fullScreen;
        QSize desk;
    } cases[] = {{"the desk", 1.0f, false, {1280, 750}},
                 {"the desk at a large zoom", 1.8f, false, QSize(1280, 750) * 1.8},
                 {"a laptop's full screen", 1.0f, true, {1366, 768}},
                 {"full screen at a large zoom", 1.5f, true, {1920, 1200}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The window's zoom scales the desk and the items together; the sheet leaves the columns room
        // beside it, as the desk's backdrop does.
        editor->session().setZoomDegree(c.zoom);
        editor->view()->resize(c.desk);
        editor->layOutDesk(QRect(QPoint(100, 100) * c.zoom, QSize(680, 510) * c.zoom));
        editor->changeToFullScreen(c.fullScreen, false);
        QWidget* desk = editor->view();
        const QRect tile(chooser()->mapTo(desk, QPoint(0, 0)), chooser()->size());
        EXPECT_TRUE(desk->rect().contains(tile));
        EXPECT_FALSE(tile.intersects(editor->outlets().drawContentView->geometry())) << "not over the canvas";

        sendMouse(chooser(), QEvent::MouseButtonPress, QPointF(chooser()->width() / 2.0, chooser()->height() / 2.0));
        const QWidget* strip = chooser()->preView();
        ASSERT_FALSE(strip->isHidden());
        // What stands above the chooser: the swatch bar on the desk, the last buttons of the column in full
        // screen.
        const auto inDesk = [desk](const QWidget* widget) { return QRect(widget->mapTo(desk, QPoint(0, 0)), widget->size()); };
        const QRect above = c.fullScreen ? inDesk(editor->zoomBtn()) | inDesk(editor->rotateBtn())
                                         : editor->colorSelectVC()->view()->geometry();
        for (const QLabel* item : chooser()->items()) {
            EXPECT_TRUE(strip->rect().contains(item->geometry())) << "whole in the strip";
            EXPECT_TRUE(desk->rect().contains(inDesk(item))) << "whole on the desk";
            EXPECT_FALSE(inDesk(item).intersects(above)) << "clear of what stands above";
        }
        sendMouse(chooser(), QEvent::MouseButtonRelease, QPointF(chooser()->width() / 2.0, chooser()->height() / 2.0));
        EXPECT_TRUE(strip->isHidden());
    }
}

}  // namespace
