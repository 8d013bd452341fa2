// The panels' services the editor relies on, as declared for it: the layer panel's rows and counter, the
// rollers' label, the window registry, the menu updater and the background manager's two ways into
// background editing.

#include "model/EditorSession.h"
#include "model/PTDataModel.h"
#include "model/ProjectDataModel.h"
#include "panels/BackgroundManagerVC.h"
#include "panels/LayType.h"
#include "panels/LayerViewController.h"
#include "panels/PTMenuUpdate.h"
#include "panels/RollView.h"
#include "panels/WindowManager.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/UserDefaults.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A 2×2 image of one colour, enough for the panel to hold a non-null picture.
QImage filled(QRgb colour)
{
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

TEST(LayerViewControllerTest, ImagesGoToTheRowOfTheirHighestBitAndOneRowIsSelected)
{
    const struct {
        int layType;
        LayType row;  // 0: no row
    } cases[] = {{1, LayTypeForeground}, {2, LayTypeMiddleGround}, {3, LayTypeForeground}, {4, LayTypeBackground},
                 {5, LayTypeBackground}, {6, LayTypeBackground}, {0, LayType(0)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layType);
        LayerViewController panel;
        panel.setLayerImage(filled(0xff112233), c.layType);
        for (LayType row : {LayTypeForeground, LayTypeMiddleGround, LayTypeBackground})
            EXPECT_EQ(panel.layerImage(row).isNull(), row != c.row);
        panel.setSelectType(c.layType);
        // 0, 1, 2 and 4 are kept; 3, 5 and 6, which set more than one bit, read back as 0.
        EXPECT_EQ(panel.selectType(), c.layType == 3 || c.layType >= 5 ? 0 : c.layType);
    }
}

TEST(LayerViewControllerTest, CountersPrintTheirWidths)
{
    LayerViewController panel;
    RollView roller;
    const struct {
        quint64 page, count;
        const char* layer;
        const char* roll;
    } cases[] = {{0, 0, "0000/0000", "000/000"}, {9, 9, "0009/0009", "009/009"}, {1000, 1000, "1000/1000", "1000/1000"}};
    for (const auto& c : cases) {
        panel.setCurFrame(c.page);
        panel.setMaxFrame(c.count);
        roller.setCurFrame(c.page);
        roller.setMaxFrame(c.count);
        EXPECT_EQ(panel.counterText(), QString::fromLatin1(c.layer));
        EXPECT_EQ(roller.labelText(), QString::fromLatin1(c.roll));
    }
    EXPECT_EQ(panel.panelName(), QStringLiteral("Layer panel"));
}

class PanelsWithModel : public testing::Test {
protected:
    // Members start in declaration order: `defaults` needs `root`'s path and `model` needs
    // `defaults`, so the order of the fields must stay.
    PanelsWithModel() : defaults(root.filePath(QStringLiteral("Defaults.plist"))), model(defaults)
    {
        // The built-in libraries are in place before the test begins, as they soon are after a launch.
        model.waitForLibraries();
    }
    QTemporaryDir root;
    UserDefaults defaults;
    PTDataModel model;
};

TEST(WindowManagerTest, SlotsHoldTheirWindowsWhileTheyLive)
{
    WindowManager& registry = WindowManager::sharedWindowManager();
    // Slot 6 is never registered, so it holds nothing.
    EXPECT_EQ(registry.windowAtIndex(6), nullptr) << "a slot nobody registers";
    auto window = std::make_unique<QWidget>();
    registry.setWindow(window.get(), 7);
    EXPECT_EQ(registry.windowAtIndex(7), window.get());
    // Destroying the window empties its slot without an explicit unregister.
    window.reset();
    EXPECT_EQ(registry.windowAtIndex(7), nullptr);
}

TEST(PTMenuUpdateTest, RetitlesAndEnablesByTag)
{
    // Before `setMainMenu`, lookups find nothing and updates are ignored.
    EXPECT_EQ(PTMenuUpdate::editMenuItemWithTag(1), nullptr) << "no menu registered yet";
    PTMenuUpdate::updatePlayState(true);  // nothing to retitle: nothing happens

    QMenuBar bar;
    QMenu* edit = bar.addMenu(QStringLiteral("Edit"));
    // Menus are found by the data on their menu action, items by the data on each action.
    edit->menuAction()->setData(MenuTagEdit);
    edit->addAction(QStringLiteral("Switch"))->setData(7);
    QMenu* play = bar.addMenu(QStringLiteral("Play"));
    play->menuAction()->setData(MenuTagPlay);
    for (int tag = 1; tag <= 3; ++tag)
        play->addAction(QString())->setData(tag);
    QMenu* window = bar.addMenu(QStringLiteral("Window"));
    window->menuAction()->setData(MenuTagWindow);
    // The zoom item carries no tag and sits above the separator, unlike the tagged window items
    // below it.
    QAction* zoom = window->addAction(QStringLiteral("100%"));
    window->addSeparator();
    QAction* frames = window->addAction(QStringLiteral("Frames"));
    frames->setData(102);
    window->addAction(QStringLiteral("Projects"))->setData(101);
    window->addAction(QStringLiteral("Backgrounds"))->setData(103);
    PTMenuUpdate::setMainMenu(&bar);

    const struct {
        void (*update)(bool);
        int menu;
        int tag;
        const char* yes;
        const char* no;
    } titles[] = {
        {PTMenuUpdate::updatePlayState, MenuTagPlay, 1, "Stop", "Play"},
        {PTMenuUpdate::updatePlayDirection, MenuTagPlay, 2, "Stop", "Play in Reverse"},
        {PTMenuUpdate::updateLoop, MenuTagPlay, 3, "Play Once", "Loop"},
        {PTMenuUpdate::updateForgroundItem, MenuTagEdit, 7, "Middle Ground", "Foreground"},
        {PTMenuUpdate::updateProjectMenu, MenuTagWindow, 101, "Hidden Project Manager", "Show Project Manager"},
        {PTMenuUpdate::updateFrameMenu, MenuTagWindow, 102, "Hidden Frame Manager", "Show Frame Manager"},
        {PTMenuUpdate::updateBackgroundMenu, MenuTagWindow, 103, "Hidden Background Manager",
         "Show Background Manager"},
    };
    // Each update sets its tagged item to the first title for true and the second for false.
    for (const auto& t : titles) {
        t.update(true);
        EXPECT_EQ(PTMenuUpdate::menuItemWithTag(t.menu, t.tag)->text(), QString::fromLatin1(t.yes));
        t.update(false);
        EXPECT_EQ(PTMenuUpdate::menuItemWithTag(t.menu, t.tag)->text(), QString::fromLatin1(t.no));
    }
    EXPECT_EQ(PTMenuUpdate::editMenuItemWithTag(8), nullptr);
    EXPECT_EQ(PTMenuUpdate::windowMenuItemWithTag(102), frames);

    EditorSession session;
    // A zoom range of 1.0 to 1.04 is one step only, so `setZoomEnable(false)` leaves the zoom item
    // enabled; widening the maximum to 2.0 lets it disable it.
    session.setZoomDegreeMin(1.0f);
    session.setZoomDegreeMax(1.04f);
    PTMenuUpdate::setZoomEnable(false, session);
    EXPECT_TRUE(zoom->isEnabled()) << "one zoom step only: there are no zoom items";
    session.setZoomDegreeMax(2.0f);
    PTMenuUpdate::setZoomEnable(false, session);
    EXPECT_FALSE(zoom->isEnabled());
    EXPECT_TRUE(frames->isEnabled()) << "items below the first separator keep their state";
    // Clears the main menu so later code does not reach this bar once it is destroyed.
    PTMenuUpdate::setMainMenu(nullptr);
}

TEST_F(PanelsWithModel, TheBackgroundManagerStartsBackgroundEditing)
{
    // Creating a project gives the model a current project for the new background to be used by.
    model.createProject(QStringLiteral("Backgrounds"), std::nullopt);
    int notices = 0;
    QObject observer;
    // Counts the model-update notices and checks that editing is already on when each one arrives.
    NotificationCenter::defaultCenter().addObserver(kCurrentDataModelUpdateNotification, &observer,
                                                    [&](const Notification&) {
                                                        ++notices;
                                                        EXPECT_TRUE(model.editBackground()) << "announced after";
                                                    });
    BackgroundManagerVC manager(model, nullptr);
    // Makes a new background whose name starts with "US" and sets it on the current project. The
    // manager's type becomes 2, editing starts, and one notice goes out.
    manager.createEmptyBackgroundForUsed(true);
    const QString name = model.editBackgroundName();
    EXPECT_TRUE(name.startsWith(QStringLiteral("US")));
    const auto current = model.currentProjectDataModel();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->curBackgroundName(), name) << "used by the current project";
    EXPECT_EQ(manager.backgroundType(), 2);
    EXPECT_EQ(notices, 1);

    // Editing is turned off first, so `editBackground` has to turn it on again for the same name,
    // sending a second notice.
    model.setEditBackground(false);
    manager.editBackground(name);
    EXPECT_EQ(model.editBackgroundName(), name);
    EXPECT_EQ(notices, 2);
}

}  // namespace
