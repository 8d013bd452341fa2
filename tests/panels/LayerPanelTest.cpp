// The layer panel: its masks, the counter, the rows' clicks as reports to the editor, the selection it
// shows again after a report, thumbnails from another thread, and the window drag.

#include "PanelTestEvents.h"

#include "panels/ImageButton.h"
#include "panels/LayerItemView.h"
#include "panels/LayerViewController.h"
#include "panels/LayerViewControllerDelegate.h"
#include "panels/SideTab.h"
#include "panels/WindowIndex.h"
#include "panels/WindowManager.h"

#include "support/WaitUntil.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using PanelTestEvents::mouse;

// An editor that keeps one selection and one visibility mask, vetoes the background row as the desk does,
// and records what it hears.
class FakeEditor : public LayerViewControllerDelegate {
public:
    void layerViewControllerDidReceivedUpdateHiddenAction(LayerViewController*) override { heard.push_back("tab"); }
    void layerViewControllerDidUpdateVisableStatus(LayerViewController* panel, bool visible, int layType) override
    {
        heard.push_back("visible " + std::to_string(visible) + " " + std::to_string(layType));
        mask = visible ? mask | layType : mask & ~layType;
        panel->setVisableType(mask);
    }
    bool layerViewControllerShouldUpdateSelectStatus(LayerViewController*, bool selected, int layType) override
    {
        heard.push_back("should " + std::to_string(selected) + " " + std::to_string(layType));
        return layType != LayTypeBackground;
    }
    void layerViewControllerDidUpdateSelectStatus(LayerViewController*, bool selected, int layType) override
    {
        heard.push_back("did " + std::to_string(selected) + " " + std::to_string(layType));
        selection = layType;
    }
    std::optional<int> layerViewControllerSelectType(LayerViewController*) override { return selection; }

    std::vector<std::string> heard;
    int selection = LayTypeMiddleGround;
    int mask = 7;
};

void clickRow(LayerItemView* row)
{
    mouse(row, QEvent::MouseButtonPress, QPointF(90, 28), Qt::LeftButton);
    mouse(row, QEvent::MouseButtonRelease, QPointF(90, 28), Qt::NoButton);
}

TEST(LayerPanelTest, MasksSetAndReadTheRows)
{
    LayerViewController panel;
    const struct {
        int select, selectRead, visable, visableRead;
    } cases[] = {{1, 1, 5, 5}, {2, 2, 7, 7}, {4, 4, 0, 0}, {0, 0, 2, 2}, {3, 0, 6, 6}, {8, 0, 15, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.select);
        panel.setSelectType(c.select);
        panel.setVisableType(c.visable);
        EXPECT_EQ(panel.selectType(), c.selectRead);
        EXPECT_EQ(panel.visableType(), c.visableRead);
    }
    panel.setVisableType(5);
    EXPECT_TRUE(panel.row(LayTypeForeground)->isVisable());
    EXPECT_FALSE(panel.row(LayTypeMiddleGround)->isVisable());
    EXPECT_TRUE(panel.row(LayTypeBackground)->isVisable());
    EXPECT_EQ(panel.row(LayTypeMiddleGround)->layerName(), QStringLiteral("Middle Ground"));

    panel.setCurFrame(7);
    panel.setMaxFrame(120);
    EXPECT_EQ(panel.layerWindow()->findChild<QLabel*>(QStringLiteral("pageTF"))->text(), QStringLiteral("0007/0120"));
    panel.setCurFrame(12345);
    EXPECT_EQ(panel.counterText(), QStringLiteral("12345/0120"));
    EXPECT_EQ(WindowManager::sharedWindowManager().windowAtIndex(WindowIndexLayer), panel.layerWindow());
}

// Each row's name is whole, on two lines where it must be, and clear of the row's eye, which lies over it
// otherwise ("Middle Ground" ran under the eye).
TEST(LayerPanelTest, EachRowsNameIsWholeAndClearOfItsEye)
{
    LayerViewController panel;
    for (const LayType type : {LayTypeForeground, LayTypeMiddleGround, LayTypeBackground}) {
        const LayerItemView* row = panel.row(type);
        SCOPED_TRACE(row->layerName().toStdString());
        const auto* name = row->findChild<QLabel*>(QStringLiteral("textField"));
        ASSERT_TRUE(name);
        EXPECT_FALSE(name->geometry().intersects(row->visableBtn()->geometry()));
        const QRect needed =
            name->fontMetrics().boundingRect(name->contentsRect(), Qt::TextWordWrap | Qt::AlignLeft, row->layerName());
        EXPECT_LE(needed.width(), name->contentsRect().width());
        EXPECT_LE(needed.height(), name->contentsRect().height());
    }
}

TEST(LayerPanelTest, RowClicksReportAndThePanelShowsTheEditorsSelectionAgain)
{
    LayerViewController panel;
    FakeEditor editor;
    panel.setDelegate(&editor);
    panel.setSelectType(LayTypeMiddleGround);

    // The foreground row is chosen.
    clickRow(panel.row(LayTypeForeground));
    EXPECT_EQ(editor.heard, (std::vector<std::string>{"should 1 1", "did 1 1"}));
    EXPECT_EQ(panel.selectType(), LayTypeForeground);

    // A click on the selected row proposes none; the editor keeps its layer, so its row stays marked.
    editor.heard.clear();
    clickRow(panel.row(LayTypeForeground));
    EXPECT_EQ(editor.heard, (std::vector<std::string>{"should 0 1", "did 0 1"}));
    EXPECT_EQ(panel.selectType(), LayTypeForeground);

    // The background row is refused: nothing changes on the panel.
    editor.heard.clear();
    clickRow(panel.row(LayTypeBackground));
    EXPECT_EQ(editor.heard, (std::vector<std::string>{"should 1 4"}));
    EXPECT_EQ(panel.selectType(), LayTypeForeground);

    // A press, a drag and a release select nothing.
    editor.heard.clear();
    LayerItemView* middle = panel.row(LayTypeMiddleGround);
    mouse(middle, QEvent::MouseButtonPress, QPointF(90, 28), Qt::LeftButton);
    mouse(middle, QEvent::MouseMove, QPointF(95, 40), Qt::LeftButton);
    mouse(middle, QEvent::MouseButtonRelease, QPointF(95, 40), Qt::NoButton);
    EXPECT_TRUE(editor.heard.empty());

    // The toggle reports the new visibility with the row's type, and the panel shows it.
    ImageButton* toggle = panel.row(LayTypeMiddleGround)->visableBtn();
    PanelTestEvents::click(toggle, QPointF(19, 21));
    EXPECT_EQ(editor.heard, (std::vector<std::string>{"visible 0 2"}));
    EXPECT_EQ(panel.visableType(), 5);
    EXPECT_FALSE(toggle->isChecked());

    editor.heard.clear();
    PanelTestEvents::click(panel.titleTab(), QPointF(12, 100));
    EXPECT_EQ(editor.heard, (std::vector<std::string>{"tab"}));
}

TEST(LayerPanelTest, ThumbnailsFromAnotherThreadArriveOnTheMainThread)
{
    LayerViewController panel;
    QImage picture(4, 3, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    std::thread loader([&] { panel.setLayerImage(picture, LayTypeMiddleGround | LayTypeBackground); });
    loader.join();
    EXPECT_TRUE(panel.layerImage(LayTypeBackground).isNull()) << "not yet: the main thread shows it";
    ASSERT_TRUE(waitUntil([&] { return !panel.layerImage(LayTypeBackground).isNull(); }));
    EXPECT_TRUE(panel.layerImage(LayTypeMiddleGround).isNull()) << "one row only";
}

TEST(LayerPanelTest, ADragOnTheBackdropMovesTheLayerWindow)
{
    LayerViewController panel;
    QWidget* window = panel.layerWindow();
    window->move(300, 200);
    QWidget* backdrop = panel.view();
    // Between the tab and the rows: the backdrop itself.
    mouse(backdrop, QEvent::MouseButtonPress, QPointF(28, 100), Qt::LeftButton);
    mouse(backdrop, QEvent::MouseMove, QPointF(40, 90), Qt::LeftButton);
    EXPECT_EQ(window->pos(), QPoint(312, 190));
    // The window went with the pointer, which is over the press point of the panel again.
    mouse(backdrop, QEvent::MouseMove, QPointF(28, 100), Qt::LeftButton);
    mouse(backdrop, QEvent::MouseButtonRelease, QPointF(30, 100), Qt::NoButton);
    EXPECT_EQ(window->pos(), QPoint(314, 190));
    // Moves after the release are no drag.
    mouse(backdrop, QEvent::MouseMove, QPointF(80, 80), Qt::LeftButton);
    EXPECT_EQ(window->pos(), QPoint(314, 190));
}

}  // namespace
