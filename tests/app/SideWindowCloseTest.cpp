// The main window closes a side window that asks it to: a floating panel goes from over the main window and
// is hidden through the window registry, until the editor places it again (as when the user closes it through
// the window system); a manager window asks the shell to toggle it, so that its menu tick follows.

#include "ShellFixture.h"

#include "app/PTPicManagerWindow.h"
#include "panels/NavigatorViewController.h"
#include "panels/PTWindow.h"
#include "panels/SideTab.h"
#include "platform/NotificationNames.h"

#include <QCloseEvent>
#include <QtTest/qtestspontaneevent.h>

namespace {

using SideWindowCloseTest = ShellFixture;

TEST_F(SideWindowCloseTest, AFloatingPanelIsLetGoAndHiddenUntilTheEditorPlacesItAgain)
{
    launch();
    PTMainWindow* main = delegate->mainWindow();
    NavigatorViewController* navigator = editor()->navigatorVC();
    ASSERT_NE(navigator, nullptr);
    editor()->setIsNavigatorExpression(true);
    QWidget* window = navigator->naviWindow();
    ASSERT_TRUE(qobject_cast<PTWindow*>(window));
    ASSERT_EQ(window->parentWidget(), main);
    ASSERT_TRUE(window->isVisible());
    NoticeSpy hidden(kWindowShouldHiddenNotification);

    // A control inside the panel is the sender.
    main->closeChildWindow(navigator->closeTab());
    EXPECT_EQ(hidden.notices.size(), 1);
    EXPECT_NE(window->parentWidget(), main);
    EXPECT_FALSE(window->isVisible());

    editor()->setIsNavigatorExpression(true);
    EXPECT_EQ(window->parentWidget(), main);
    EXPECT_TRUE(window->isVisible());

    // The user's close through the window system (Alt+F4) takes the panel's road too.
    QCloseEvent userClose;
    QSpontaneKeyEvent::setSpontaneous(&userClose);
    // Delivered as the window system delivers it: sendEvent would mark it the program's own.
    qApp->notify(window, &userClose);
    EXPECT_EQ(hidden.notices.size(), 2);
    EXPECT_FALSE(window->isVisible());
    editor()->setIsNavigatorExpression(true);
    EXPECT_TRUE(window->isVisible());

    // The main window itself, or nothing, closes nothing.
    main->closeChildWindow(main);
    main->closeChildWindow(nullptr);
    EXPECT_EQ(hidden.notices.size(), 2);
    EXPECT_TRUE(main->isVisible());
}

TEST_F(SideWindowCloseTest, AManagerWindowAsksTheShellToToggleIt)
{
    launch();
    PTMainWindow* main = delegate->mainWindow();
    PTPicManagerWindow* frames = delegate->picWindow();
    ASSERT_NE(frames, nullptr);
    NotificationCenter::defaultCenter().postNotification(kShowPicManagerNotification);
    ASSERT_TRUE(frames->isVisible());
    ASSERT_TRUE(session().picVisable());
    NoticeSpy toggles(kShowPicManagerNotification);
    NoticeSpy hidden(kWindowShouldHiddenNotification);
    main->closeChildWindow(frames);
    EXPECT_EQ(toggles.notices.size(), 1);
    EXPECT_TRUE(hidden.notices.isEmpty());
    EXPECT_FALSE(frames->isVisible());
    EXPECT_FALSE(session().picVisable()) << "the menu's tick follows";
    EXPECT_EQ(frames->parentWidget(), main) << "the main window keeps the windows it owns";
}

}  // namespace
