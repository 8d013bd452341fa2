/*
 * Builds a menu bar with Project (4 items), Edit (7) and Play (7) menus, each menu's action
 * holding its tag and each item its 1-based number, plus a Window menu whose one item holds 102.
 * The constructor registers the bar with PTMenuUpdate as the main menu and the destructor clears
 * that registration.
 */
#pragma once

// A main menu with every tagged item the editor drives, registered for the test's life.

#include "panels/PTMenuUpdate.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <utility>

class TaggedMenu {
public:
    TaggedMenu()
    {
        for (const auto& [tag, items] : {std::pair{MenuTagProject, 4}, {MenuTagEdit, 7}, {MenuTagPlay, 7}}) {
            QMenu* menu = bar.addMenu(QStringLiteral("menu %1").arg(tag));
            menu->menuAction()->setData(tag);
            for (int item = 1; item <= items; ++item)
                menu->addAction(QStringLiteral("item %1").arg(item))->setData(item);
        }
        QMenu* window = bar.addMenu(QStringLiteral("Window"));
        window->menuAction()->setData(MenuTagWindow);
        window->addAction(QStringLiteral("frames"))->setData(102);
        PTMenuUpdate::setMainMenu(&bar);
    }
    ~TaggedMenu() { PTMenuUpdate::setMainMenu(nullptr); }
    QMenuBar bar;
};
