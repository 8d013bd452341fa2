// The floating panels' window: it loads its controller's view before it shows, and its close action asks the
// window registry to hide it (the user's close through the window system too: the shell's tests send one);
// the registry also shows a window on request. The navigator's and the
// layer panel's windows are such windows.

#include "model/EditorSession.h"
#include "model/PTDataModel.h"
#include "panels/LayerViewController.h"
#include "panels/NavigatorViewController.h"
#include "panels/PTWindow.h"
#include "panels/PanelViewController.h"
#include "panels/WindowManager.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Counts the notices that name a window.
class WindowNotices : public QObject {
public:
    explicit WindowNotices(const QString& name)
    {
        NotificationCenter::defaultCenter().addObserver(name, this,
                                                        [this](const Notification& n) { objects.append(n.object); });
    }
    QList<const void*> objects;
};

class Loading : public PanelViewController {
public:
    Loading() : PanelViewController(QStringLiteral("Loading")) {}
    int loads = 0;

protected:
    QWidget* loadView() override
    {
        ++loads;
        return new QWidget;
    }
};

TEST(PTWindowTest, ShowingLoadsTheControllersViewFirst)
{
    Loading controller;
    PTWindow window;
    window.setViewcontroller(&controller, nullptr);
    EXPECT_EQ(window.viewcontroller(), &controller);
    window.setIsVisible(true);
    EXPECT_EQ(controller.loads, 1);
    EXPECT_TRUE(window.isVisible());
    window.setIsVisible(false);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(controller.loads, 1);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window.testAttribute(Qt::WA_TranslucentBackground));
}

TEST(PTWindowTest, ClosedByItsActionOrByTheWindowSystemTheRegistryHidesIt)
{
    WindowManager::sharedWindowManager();  // the registry listens from its first use
    WindowNotices hidden(kWindowShouldHiddenNotification);
    PTWindow window;
    window.show();
    window.closeWindow();
    ASSERT_EQ(hidden.objects.size(), 1);
    EXPECT_EQ(hidden.objects[0], &window) << "the window names itself";
    EXPECT_FALSE(window.isVisible());

    // The program's own close (as a quit makes) closes it as any window, and posts nothing.
    window.show();
    EXPECT_TRUE(window.close()) << "a refused close would call a quit off";
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(hidden.objects.size(), 1);

    // A show notice shows it again; notices without a window, or naming no window, change nothing.
    NotificationCenter::defaultCenter().postNotification(kWindowShouldShowNotification, &window);
    EXPECT_TRUE(window.isVisible());
    NotificationCenter::defaultCenter().postNotification(kWindowShouldHiddenNotification);
    int notAWindow = 0;
    NotificationCenter::defaultCenter().postNotification(kWindowShouldHiddenNotification, &notAWindow);
    EXPECT_TRUE(window.isVisible());
}

TEST(PTWindowTest, TheNavigatorAndTheLayerPanelLiveInSuchWindows)
{
    QTemporaryDir root;
    UserDefaults defaults(root.filePath(QStringLiteral("Defaults.plist")));
    PTDataModel model(defaults);
    model.waitForLibraries();
    EditorSession session;
    NavigatorViewController navigator(session, model);
    navigator.view();
    auto* naviWindow = qobject_cast<PTWindow*>(navigator.naviWindow());
    ASSERT_NE(naviWindow, nullptr);
    EXPECT_EQ(naviWindow->viewcontroller(), &navigator);
    EXPECT_EQ(navigator.view()->parentWidget(), naviWindow);

    LayerViewController layers;
    auto* layerWindow = qobject_cast<PTWindow*>(layers.layerWindow());
    ASSERT_NE(layerWindow, nullptr);
    EXPECT_EQ(layerWindow->viewcontroller(), &layers);
    EXPECT_EQ(layers.view()->parentWidget(), layerWindow);
}

}  // namespace
