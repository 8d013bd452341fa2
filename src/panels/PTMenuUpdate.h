#pragma once

#include <QPointer>

class EditorSession;
class QAction;
class QMenu;
class QMenuBar;

// Tags of the main menu's top-level items, kept in each submenu's menuAction()->data().
enum MenuTag : int {
    MenuTagApp = 1,
    MenuTagProject = 2,
    MenuTagEdit = 3,
    MenuTagPlay = 4,
    MenuTagExport = 5,
    MenuTagWindow = 6,
    MenuTagHelp = 7,
};

// The main menu's items as the editor reaches them: by the tag of their submenu and their own tag (kept in
// QAction::data(); the same number names different items in different submenus). The shell builds the menu
// and registers it; until it has, every lookup answers null and every change does nothing. Main thread only.
class PTMenuUpdate {
public:
    PTMenuUpdate() = delete;

    static void setMainMenu(QMenuBar* menuBar);
    static QMenuBar* mainMenu();

    // The submenu of a top-level item, and an item of it; null when there is none.
    static QMenu* menuWithTag(int menuTag);
    static QAction* menuItemWithTag(int menuTag, qint64 itemTag);
    static QAction* projectMenuItemWithTag(qint64 tag);
    static QAction* editMenuItemWithTag(qint64 tag);
    static QAction* playMenuItemWithTag(qint64 tag);
    static QAction* windowMenuItemWithTag(qint64 tag);

    // Play item 1 "Stop" or "Play"; play item 2 "Stop" or "Play in Reverse"; play item 3 "Play Once" or
    // "Loop"; edit item 7 the localised "Middle Ground" or "Foreground".
    static void updatePlayState(bool playing);
    static void updatePlayDirection(bool playing);
    static void updateLoop(bool loop);
    static void updateForgroundItem(bool foreground);
    // Window items 101, 102 and 103 offer to hide their manager ("Hidden ...") while it shows, else to show
    // it ("Show ...").
    static void updateProjectMenu(bool shown);
    static void updateFrameMenu(bool shown);
    static void updateBackgroundMenu(bool shown);
    // Enables or disables the Window menu's items above its first separator (the zoom items), unless the
    // smallest and largest zoom of the editor's window are the same at one decimal, when there are none.
    static void setZoomEnable(bool enable, const EditorSession& session);
};
