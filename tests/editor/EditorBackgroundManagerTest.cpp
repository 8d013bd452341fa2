// The desk's background button opens the background manager's menu centred on the desk, and a colour
// being worked in it shows behind the layers.

#include "EditorFixture.h"

#include "panels/BackgroundManagerVC.h"
#include "panels/ImageButton.h"
#include "panels/ImageView.h"
#include "panels/PTColorPanelView.h"

namespace {

class EditorBackgroundManagerTest : public EditorFixture {};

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
