// The desk's background button opens the background manager's menu centred on the desk, a colour being
// worked in it shows behind the layers, and whatever it puts into the project shows at once.

#include "EditorFixture.h"

#include "panels/BackgroundManagerVC.h"
#include "panels/ImageButton.h"
#include "panels/ImageView.h"
#include "panels/LayerItemView.h"
#include "panels/LayerViewController.h"
#include "panels/PTBackgroundView.h"
#include "panels/PTColorPanelView.h"

#include <QMouseEvent>

#include <functional>

namespace {

class EditorBackgroundManagerTest : public EditorFixture {};

void click(QWidget* widget)
{
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, QPointF(10, 10), widget->mapToGlobal(QPointF(10, 10)), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
}

// A press and release where the window system would deliver them: on the deepest widget under `at`.
void pressOn(QWidget* top, QPoint at)
{
    QWidget* child = top->childAt(at);
    QWidget* receiver = child ? child : top;
    const QPointF local = receiver->mapFrom(top, QPointF(at));
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, local, receiver->mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(receiver, &event);
    }
}

// Touching the desk closes the manager, as touching the canvas does; a press on the manager itself does not.
TEST_F(EditorBackgroundManagerTest, APressOnTheDeskClosesTheManagerAndOneOnItDoesNot)
{
    bind();
    editor->view()->show();
    editor->outlets().backgroundBtn->click();
    BackgroundManagerVC* manager = editor->backgroundManager();
    QWidget* menu = manager->backgroundMenuView();
    pressOn(menu, QPoint(menu->width() / 2, 4));
    EXPECT_TRUE(menu->isVisible());
    manager->libraryMenuBtn()->click();
    QWidget* library = manager->backgroundLibraryView();
    ASSERT_TRUE(library->isVisible());
    pressOn(library, QPoint(library->width() - 10, 10));
    EXPECT_TRUE(library->isVisible());

    const QPoint blankDesk(5, 5);
    ASSERT_FALSE(library->geometry().contains(blankDesk));
    pressOn(editor->view(), blankDesk);
    EXPECT_FALSE(library->isVisible());
    EXPECT_FALSE(menu->isVisible());
}

struct Road {
    const char* name;
    std::function<void(PTDataModel&, BackgroundManagerVC&)> take;
    QRgb shown;
};

// Named in the test's name; the road itself is not printable.
void PrintTo(const Road& road, std::ostream* out)
{
    *out << road.name;
}

class EditorBackgroundRoadTest : public EditorBackgroundManagerTest, public testing::WithParamInterface<Road> {};

// A new project has its background switched off; the manager switches it on with the background it puts in,
// and the canvas, the desk's eye and the layer panel's eye show it without waiting for a page change.
TEST_P(EditorBackgroundRoadTest, WhatTheManagerPutsIntoTheProjectShowsAtOnce)
{
    growTo(2);
    bind();
    editor->view()->show();
    const ModelViewOutlets& o = editor->outlets();
    ASSERT_FALSE(project->isOpenOfBackground());
    ASSERT_TRUE(o.backgroundImageView->isHidden());

    o.backgroundBtn->click();
    GetParam().take(model, *editor->backgroundManager());
    EXPECT_TRUE(project->isOpenOfBackground());
    EXPECT_FALSE(o.backgroundImageView->isHidden());
    EXPECT_EQ(pixel(o.backgroundImageView->image(), 0, 0), GetParam().shown);
    EXPECT_TRUE(o.openBackgroundBtn->isEnabled());
    EXPECT_TRUE(o.openBackgroundBtn->isChecked());
    EXPECT_TRUE(o.fullLayerVC->visableType() & LayTypeBackground);

    o.fullLayerVC->row(LayTypeBackground)->visableBtn()->click();
    EXPECT_FALSE(project->isOpenOfBackground());
    EXPECT_TRUE(o.backgroundImageView->isHidden());
    EXPECT_FALSE(o.openBackgroundBtn->isChecked());
}

// The layer panel's eyes follow the page shown, as the desk's do: a foreground hidden on one page only.
TEST_F(EditorBackgroundManagerTest, TheLayerPanelsEyesFollowThePage)
{
    growTo(2);
    bind();
    const ModelViewOutlets& o = editor->outlets();
    ASSERT_EQ(editor->cuPage(), 2);
    o.fullLayerVC->row(LayTypeForeground)->visableBtn()->click();
    EXPECT_FALSE(project->isOpenWithPage(2, LayPositionForeground));
    EXPECT_FALSE(o.fullLayerVC->visableType() & LayTypeForeground);
    editor->gotoPage(1);
    EXPECT_TRUE(o.openForeGroundBtn->isChecked());
    EXPECT_TRUE(o.fullLayerVC->visableType() & LayTypeForeground);
    editor->gotoPage(2);
    EXPECT_FALSE(o.fullLayerVC->visableType() & LayTypeForeground);
}

INSTANTIATE_TEST_SUITE_P(
    Roads, EditorBackgroundRoadTest,
    testing::Values(
        Road{"ATileChosenInTheLibrary",
             [](PTDataModel& model, BackgroundManagerVC& manager) {
                 const QString name = model.backgroundLibrary().createEmptyBackground(false);
                 QImage red = MyTools::createContext(QSizeF(gDrawingSize));
                 red.fill(Qt::red);
                 ASSERT_TRUE(red.save(model.backgroundLibrary().backgroundFullPathWithBackgroundName(name)));
                 manager.libraryMenuBtn()->click();
                 ASSERT_EQ(manager.customItems().size(), 1);
                 click(manager.customItems().first());
             },
             qRgb(255, 0, 0)},
        Road{"AColourCommitted",
             [](PTDataModel&, BackgroundManagerVC& manager) {
                 manager.colorMenuBtn()->click();
                 manager.colorPanelViewValueChanging(PTColorPanelView::existingColorPanel(), QColor(10, 200, 30));
                 manager.removeAll();
             },
             qRgb(10, 200, 30)}),
    [](const testing::TestParamInfo<Road>& road) { return std::string(road.param.name); });

TEST_F(EditorBackgroundManagerTest, TheBackgroundButtonOpensTheMenuCentredOnTheDesk)
{
    bind();
    editor->view()->show();
    editor->outlets().backgroundBtn->click();
    BackgroundManagerVC* manager = editor->backgroundManager();
    QWidget* menu = manager->backgroundMenuView();
    EXPECT_EQ(menu->parentWidget(), editor->view());
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->geometry().center(), editor->view()->rect().center());
    EXPECT_FALSE(editor->outlets().backgroundBtn->isChecked()) << "no background is edited";

    // The colour panel opens beside the background button; a colour worked shows behind the layers.
    manager->colorMenuBtn()->click();
    PTColorPanelView& panel = *PTColorPanelView::existingColorPanel();
    EXPECT_EQ(panel.parentWidget(), editor->view());
    manager->colorPanelViewValueChanging(&panel, QColor(10, 200, 30));
    EXPECT_EQ(editor->outlets().backgroundImageView->image().pixelColor(0, 0), QColor(10, 200, 30));
    EXPECT_EQ(project->curBackgroundColor(), std::nullopt);
    manager->removeAll();
    EXPECT_EQ(project->curBackgroundColor(), QColor(10, 200, 30));
}

}  // namespace
