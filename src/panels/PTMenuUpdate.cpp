/*
 * Finds the main menu's items by tag and retitles or enables them. The menu bar is held in a
 * function-local static QPointer, so every lookup answers null once the bar is destroyed. A
 * submenu is found by the data of a top-level action, and an item by the data of one of that
 * submenu's actions; the first match wins in both steps. retitle ignores a null action, so an
 * update of a missing item changes nothing.
 */
#include "panels/PTMenuUpdate.h"

#include "model/EditorSession.h"
#include "platform/LocalizedString.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

QPointer<QMenuBar>& registeredMenu()
{
    static QPointer<QMenuBar> menu;
    return menu;
}

void retitle(QAction* item, const QString& title)
{
    if (item)
        item->setText(title);
}

}  // namespace

void PTMenuUpdate::setMainMenu(QMenuBar* menuBar)
{
    registeredMenu() = menuBar;
}

QMenuBar* PTMenuUpdate::mainMenu()
{
    return registeredMenu();
}

QMenu* PTMenuUpdate::menuWithTag(int menuTag)
{
    const QMenuBar* bar = mainMenu();
    if (!bar)
        return nullptr;
    for (QAction* top : bar->actions()) {
        // The validity check keeps an action without data from matching tag 0 through toInt.
        if (top->menu() && top->data().isValid() && top->data().toInt() == menuTag)
            return top->menu();
    }
    return nullptr;
}

QAction* PTMenuUpdate::menuItemWithTag(int menuTag, qint64 itemTag)
{
    const QMenu* menu = menuWithTag(menuTag);
    if (!menu)
        return nullptr;
    for (QAction* item : menu->actions()) {
        // Item tags are compared as 64-bit values; a second item with the same tag is never
        // reached.
        if (item->data().isValid() && item->data().toLongLong() == itemTag)
            return item;
    }
    return nullptr;
}

QAction* PTMenuUpdate::projectMenuItemWithTag(qint64 tag)
{
    return menuItemWithTag(MenuTagProject, tag);
}

QAction* PTMenuUpdate::editMenuItemWithTag(qint64 tag)
{
    return menuItemWithTag(MenuTagEdit, tag);
}

QAction* PTMenuUpdate::playMenuItemWithTag(qint64 tag)
{
    return menuItemWithTag(MenuTagPlay, tag);
}

QAction* PTMenuUpdate::windowMenuItemWithTag(qint64 tag)
{
    return menuItemWithTag(MenuTagWindow, tag);
}

void PTMenuUpdate::updatePlayState(bool playing)
{
    // These play titles are fixed English literals, while the edit item's title goes through
    // LocalizedString.
    retitle(playMenuItemWithTag(1), playing ? QStringLiteral("Stop") : QStringLiteral("Play"));
}

void PTMenuUpdate::updatePlayDirection(bool playing)
{
    retitle(playMenuItemWithTag(2), playing ? QStringLiteral("Stop") : QStringLiteral("Play in Reverse"));
}

void PTMenuUpdate::updateLoop(bool loop)
{
    retitle(playMenuItemWithTag(3), loop ? QStringLiteral("Play Once") : QStringLiteral("Loop"));
}

void PTMenuUpdate::updateForgroundItem(bool foreground)
{
    retitle(editMenuItemWithTag(7),
            LocalizedString(foreground ? QStringLiteral("Middle Ground") : QStringLiteral("Foreground")));
}

void PTMenuUpdate::updateProjectMenu(bool shown)
{
    retitle(windowMenuItemWithTag(101),
            shown ? QStringLiteral("Hidden Project Manager") : QStringLiteral("Show Project Manager"));
}

void PTMenuUpdate::updateFrameMenu(bool shown)
{
    retitle(windowMenuItemWithTag(102), shown ? QStringLiteral("Hidden Frame Manager") : QStringLiteral("Show Frame Manager"));
}

void PTMenuUpdate::updateBackgroundMenu(bool shown)
{
    retitle(windowMenuItemWithTag(103),
            shown ? QStringLiteral("Hidden Background Manager") : QStringLiteral("Show Background Manager"));
}

void PTMenuUpdate::setZoomEnable(bool enable, const EditorSession& session)
{
    const EditorSession::Zoom zoom = session.zoom();
    // Tenths, multiplied in single precision and truncated, as the zoom items were made.
    const int zmin = static_cast<int>(zoom.min * 10.0f);
    const int zmax = static_cast<int>(zoom.max * 10.0f);
    if (zmin == zmax)
        return;
    const QMenu* menu = menuWithTag(MenuTagWindow);
    if (!menu)
        return;
    for (QAction* item : menu->actions()) {
        // Items below the first separator keep their state; with no separator, every item of the
        // menu is changed.
        if (item->isSeparator())
            break;
        item->setEnabled(enable);
    }
}
