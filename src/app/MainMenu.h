#pragma once

class QMenuBar;

// The main menu's layout: the application, project, edit, play, export and window menus, every submenu tagged with
// its MenuTag and every item with its MenuItemTag (both in QAction::data()), so that the code reaches them
// through PTMenuUpdate. The Window menu opens with a separator, ahead of which the zoom items go. The key
// equivalents work in every window of the application.
class MainMenu {
public:
    static void build(QMenuBar* bar);
};
