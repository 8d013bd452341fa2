// The editor's answers to its floating panels: the layer panel's rows choose and show layers and its tab
// slides its window, and the navigator's mark and zoom move the canvas, which the mark follows back.

#include "EditorFixture.h"

#include "panels/BackgroundManagerVC.h"
#include "panels/ImageButton.h"
#include "panels/LayerItemView.h"
#include "panels/LayerViewController.h"
#include "panels/LayerViewControllerDelegate.h"
#include "panels/NavigatorViewController.h"
#include "panels/SideTab.h"
#include "panels/SideWindowLayout.h"
#include "panels/WindowIndex.h"
#include "panels/WindowManager.h"
#include "platform/SpecGeometry.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

#include <functional>

namespace {

class EditorPanelsTest : public EditorFixture {
protected:
    LayerViewController* layers() const { return editor->outlets().fullLayerVC; }
    static void click(QWidget* widget, QPointF at)
    {
        QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(widget, &release);
    }
    void clickRow(LayType type) const { click(layers()->row(type), QPointF(90, 28)); }
};

TEST_F(EditorPanelsTest, TheLayerPanelChoosesShowsAndHidesLayers)
{
    growTo(2);
    bind();
    ASSERT_EQ(layers()->delegate(), editor.get());
    editor->setLayPosition(LayPositionMiddleGround);
    EXPECT_EQ(layers()->selectType(), LayTypeMiddleGround);

    clickRow(LayTypeForeground);
    EXPECT_EQ(model.layPosition(), LayPositionForeground);
    EXPECT_EQ(layers()->selectType(), LayTypeForeground);
    // The chosen row clicked again keeps its layer, and the panel keeps it marked.
    clickRow(LayTypeForeground);
    EXPECT_EQ(model.layPosition(), LayPositionForeground);
    EXPECT_EQ(layers()->selectType(), LayTypeForeground);

    // The middle ground's toggle hides that layer on the page, as the desk's switch does.
    ImageButton* toggle = layers()->row(LayTypeMiddleGround)->visableBtn();
    click(toggle, QPointF(19, 21));
    EXPECT_FALSE(project->isOpenWithPage(editor->cuPage(), LayPositionMiddleGround));
    EXPECT_FALSE(editor->outlets().openMiddleGroundBtn->isChecked());
    EXPECT_EQ(layers()->visableType(), editor->visabledLayerType());
    EXPECT_FALSE(layers()->visableType() & LayTypeMiddleGround);
    click(toggle, QPointF(19, 21));
    EXPECT_TRUE(project->isOpenWithPage(editor->cuPage(), LayPositionMiddleGround));

    // The background row opens the background manager's menu instead of being chosen.
    clickRow(LayTypeBackground);
    EXPECT_TRUE(editor->backgroundManager()->backgroundMenuView()->isVisibleTo(editor->view()));
    EXPECT_EQ(editor->backgroundManager()->state(), BackgroundManagerVC::StateMenu);
    EXPECT_FALSE(model.editBackground());
    EXPECT_EQ(layers()->selectType(), editor->selectLayerType());
}

// Each row's reports through the panel's delegate, as the panel sends them: a toggle flips that layer's own
// visibility (not a neighbour's), a click edits that layer, and the background row is never chosen.
TEST_F(EditorPanelsTest, EachRowsReportsActOnItsOwnLayer)
{
    growTo(2);
    ASSERT_TRUE(project->setCurBackgroundColor(QColor(Qt::yellow)));
    project->setBackgroundOpen(true);
    bind();
    editor->setLayPosition(LayPositionMiddleGround);
    const qint64 page = editor->cuPage();
    const struct {
        LayType row;
        std::function<bool(const ProjectDataModel&)> open;
        bool selectable;
        qint64 layPositionAfterClick;
    } rows[] = {
        {LayTypeForeground, [&](const ProjectDataModel& p) { return p.isOpenWithPage(page, LayPositionForeground); },
         true, LayPositionForeground},
        {LayTypeMiddleGround,
         [&](const ProjectDataModel& p) { return p.isOpenWithPage(page, LayPositionMiddleGround); }, true,
         LayPositionMiddleGround},
        {LayTypeBackground, [](const ProjectDataModel& p) { return p.isOpenOfBackground(); }, false,
         LayPositionMiddleGround},
    };
    LayerViewControllerDelegate* delegate = layers()->delegate();
    ASSERT_EQ(delegate, editor.get());
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        const int othersBefore = editor->visabledLayerType() & ~r.row;
        for (const bool shown : {false, true}) {
            delegate->layerViewControllerDidUpdateVisableStatus(layers(), shown, r.row);
            EXPECT_EQ(r.open(*project), shown);
            EXPECT_EQ(editor->visabledLayerType() & ~r.row, othersBefore) << "the other layers stay as they are";
            EXPECT_EQ(layers()->visableType(), editor->visabledLayerType()) << "the panel has the marks back";
        }
        EXPECT_EQ(delegate->layerViewControllerShouldUpdateSelectStatus(layers(), true, r.row), r.selectable);
        if (r.selectable)
            delegate->layerViewControllerDidUpdateSelectStatus(layers(), true, r.row);
        EXPECT_EQ(model.layPosition(), r.layPositionAfterClick);
        EXPECT_EQ(layers()->selectType(), editor->selectLayerType());
        EXPECT_EQ(editor->backgroundManager()->state() == BackgroundManagerVC::StateMenu, !r.selectable)
            << "the background row opens the background manager";
        EXPECT_FALSE(model.editBackground());
        editor->backgroundManager()->removeAll();
    }
    // A report for no layer at all only hands the panel its marks again.
    const int marks = editor->visabledLayerType();
    delegate->layerViewControllerDidUpdateVisableStatus(layers(), false, 3);
    delegate->layerViewControllerDidUpdateSelectStatus(layers(), true, 3);
    EXPECT_EQ(editor->visabledLayerType(), marks);
    EXPECT_EQ(model.layPosition(), LayPositionMiddleGround);
}

TEST_F(EditorPanelsTest, TheTabsSlideTheirWindowsToTheScreensEdges)
{
    bind();
    QWidget* window = WindowManager::sharedWindowManager().windowAtIndex(WindowIndexLayer);
    ASSERT_EQ(window, layers()->layerWindow());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const auto expected = [&](bool shown) {
        return SpecGeometry::toQt(SideWindowLayout::layerPanelFrame(QSizeF(screen.size()), shown, false), screen.height())
            .translated(screen.topLeft())
            .toRect();
    };
    editor->setIsLayerExpression(false);
    EXPECT_EQ(window->geometry(), expected(false));
    EXPECT_TRUE(window->isVisible()) << "tucked away, its tab stays on screen";
    // The tab slides the shown window in.
    click(layers()->titleTab(), QPointF(12, 100));
    EXPECT_TRUE(editor->isLayerExpression());
    ASSERT_TRUE(waitUntil([&] { return window->geometry() == expected(true); }));

    NavigatorViewController* navigator = editor->navigatorVC();
    ASSERT_NE(navigator, nullptr);
    click(navigator->closeTab(), QPointF(12, 90));
    EXPECT_TRUE(editor->isNavigatorExpression());
    EXPECT_TRUE(navigator->naviWindow()->isVisible());
}

TEST_F(EditorPanelsTest, TheNavigatorPansAndZoomsTheCanvasAndFollowsIt)
{
    growTo(1);
    bind();
    NavigatorViewController* navigator = editor->navigatorVC();
    const QRectF area = navigator->contextRect();
    EXPECT_EQ(navigator->markRect(), area) << "the whole page at first";

    // The top-right quarter of the page fills the 800 x 600 viewport.
    editor->navigatorViewControllerDidZoomWithMarkRect(
        navigator, QRectF(area.width() / 2, area.height() / 2, area.width() / 2, area.height() / 2), area);
    EXPECT_EQ(canvas()->frame(), QRectF(-800, -600, 1600, 1200));
    EXPECT_EQ(navigator->markRect(), QRectF(area.width() / 2, area.height() / 2, area.width() / 2, area.height() / 2));
    EXPECT_EQ(navigator->percentText(), QStringLiteral("400%"));
    // Panned to the bottom-left quarter, the size kept.
    editor->navigatorViewControllerDidChangeWithMarkRect(navigator, QRectF(0, 0, area.width() / 2, area.height() / 2), area);
    EXPECT_EQ(canvas()->frame(), QRectF(0, 0, 1600, 1200));
    // A zero-sized mark moves nothing.
    editor->navigatorViewControllerDidChangeWithMarkRect(navigator, QRectF(10, 10, 0, 0), area);
    editor->navigatorViewControllerDidZoomWithMarkRect(navigator, QRectF(10, 10, 0, 0), area);
    EXPECT_EQ(canvas()->frame(), QRectF(0, 0, 1600, 1200));

    // The zoom-mode toggle turns the zoom tool on and off.
    click(navigator->zoomBtn(), QPointF(5, 5));
    EXPECT_EQ(editor->session().zoomState(), 2);
    click(navigator->zoomBtn(), QPointF(5, 5));
    EXPECT_EQ(editor->session().zoomState(), 0);
}

}  // namespace
