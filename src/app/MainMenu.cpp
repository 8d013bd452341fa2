/*
 * Builds the menu bar from the kMenus table, in table order. Each submenu's action carries its
 * MenuTag in QAction::data(), and each item's action carries its numeric tag there. Items with a
 * standard key get it as an application-wide shortcut. Items without one may instead show a desk
 * key, looked up through kDeskKeys and kShortcutEntries and bound narrowly enough that the desk's
 * own key monitor still acts on it.
 */
#include "app/MainMenu.h"

#include "editor/KeyShortcutList.h"
#include "panels/PTMenuUpdate.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace {

// The tag of one menu item is unique only within its submenu, as the repeated 1 to 7 values show,
// so code must read it together with the submenu's MenuTag.
struct Item {
    int tag;
    const char* title;
    QKeySequence::StandardKey key;
    bool ticked = false;  // ticked while its window is shown
};

struct Submenu {
    MenuTag tag;
    const char* title;
    // When set, a separator is added before any item, so the Window menu's items come after it.
    bool separatorFirst;
    std::initializer_list<Item> items;
};

// UnknownKey marks an item with no standard key; build() then tries a desk key instead.
constexpr auto kNoKey = QKeySequence::UnknownKey;

const Submenu kMenus[] = {
    {MenuTagApp, "Peltra", false, {{0, "Quit Peltra", QKeySequence::Quit}}},
    {MenuTagProject,
     "Project",
     false,
     {{1, "Open...", QKeySequence::Open},
      {2, "New Project", QKeySequence::New},
      {3, "Save", QKeySequence::Save},
      {4, "Save As...", QKeySequence::SaveAs}}},
    {MenuTagEdit,
     "Edit",
     false,
     {{1, "Undo", QKeySequence::Undo},
      {2, "Redo", QKeySequence::Redo},
      {3, "New Page", kNoKey},
      {4, "Duplicate Page", kNoKey},
      {5, "Delete Page", kNoKey},
      {6, "Add Pages from Pictures...", kNoKey},
      {7, "Foreground", kNoKey}}},
    {MenuTagPlay,
     "Play",
     false,
     {{1, "Play", kNoKey},
      {2, "Play in Reverse", kNoKey},
      {3, "Loop", kNoKey},
      {4, "Next Page", kNoKey},
      {5, "Previous Page", kNoKey},
      {6, "First Page", kNoKey},
      {7, "Last Page", kNoKey}}},
    {MenuTagExport,
     "Export",
     false,
     {{1, "Export Movie...", kNoKey}, {2, "Upload to Facebook...", kNoKey}, {3, "Upload to YouTube...", kNoKey}}},
    {MenuTagWindow,
     "Window",
     true,
     {{101, "Show Project Manager", kNoKey, true},
      {102, "Show Frame Manager", kNoKey, true},
      {103, "Show Background Manager", kNoKey},
      {104, "Show Gallery", kNoKey, true}}},
    {MenuTagHelp, "Help", false, {{1, "Peltra Help", QKeySequence::HelpContents}, {2, "Keyboard Shortcuts", kNoKey}}},
};

// The desk's keys beside the items that do the same. The desk's key monitor acts on them, only while the
// desk's button is enabled; the items show them without a shortcut of their own, which would act first.
const struct {
    MenuTag menu;
    int tag;
    ShortcutAction action;
} kDeskKeys[] = {
    {MenuTagEdit, 3, ShortcutAction::NewPage},
    {MenuTagEdit, 4, ShortcutAction::DuplicatePage},
    {MenuTagEdit, 5, ShortcutAction::DeletePage},
    {MenuTagEdit, 7, ShortcutAction::SwitchLayer},
    {MenuTagPlay, 1, ShortcutAction::PlayOrStop},
    {MenuTagPlay, 3, ShortcutAction::Loop},
    {MenuTagPlay, 4, ShortcutAction::NextPage},
    {MenuTagPlay, 5, ShortcutAction::PreviousPage},
    {MenuTagPlay, 6, ShortcutAction::FirstPage},
    {MenuTagPlay, 7, ShortcutAction::LastPage},
    {MenuTagWindow, 101, ShortcutAction::ProjectManager},
    {MenuTagWindow, 102, ShortcutAction::FrameManager},
    {MenuTagWindow, 103, ShortcutAction::BackgroundManager},
};

// Finds the kDeskKeys row for the submenu and tag, then the first kShortcutEntries entry for the
// same action that has a menuKey, and parses it as portable text. It returns an empty sequence
// when no row or no such entry exists, as for Help item 2.
QKeySequence deskKey(MenuTag menu, int tag)
{
    for (const auto& key : kDeskKeys) {
        if (key.menu != menu || key.tag != tag)
            continue;
        for (const ShortcutEntry& entry : kShortcutEntries) {
            if (entry.action == key.action && entry.menuKey)
                return QKeySequence(QString::fromLatin1(entry.menuKey), QKeySequence::PortableText);
        }
    }
    return {};
}

}  // namespace

void MainMenu::build(QMenuBar* bar)
{
    for (const Submenu& submenu : kMenus) {
        QMenu* menu = bar->addMenu(QString::fromLatin1(submenu.title));
        menu->menuAction()->setData(int(submenu.tag));
        if (submenu.separatorFirst)
            menu->addSeparator();
        for (const Item& item : submenu.items) {
            QAction* action = menu->addAction(QString::fromLatin1(item.title));
            action->setData(qint64(item.tag));
            // Only the Window items marked ticked become checkable; all others stay plain.
            action->setCheckable(item.ticked);
            if (item.key != kNoKey) {
                action->setShortcut(item.key);
                // ApplicationShortcut lets the key work while any window of the application is
                // active, not only the one holding the bar.
                action->setShortcutContext(Qt::ApplicationShortcut);
            } else if (const QKeySequence shown = deskKey(submenu.tag, item.tag); !shown.isEmpty()) {
                // Shown in the menu, heard only by the menu bar while it has the keyboard.
                action->setShortcut(shown);
                action->setShortcutContext(Qt::WidgetShortcut);
            }
        }
    }
}
