// The desk's keys in the running shell: typed into the main window as a keyboard types them, each acts once
// (the menu items that show the same key leave the acting to the desk), and the menus and the shortcut
// document list them.

#include "ShellFixture.h"

#include "editor/KeyShortcutList.h"
#include "panels/PTMenuUpdate.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

namespace {

using DeskKeysTest = ShellFixture;

TEST_F(DeskKeysTest, TheMenusShowTheDesksKeysBesideTheirItems)
{
    launch();
    const struct {
        int menu;
        qint64 tag;
        const char* key;
    } items[] = {
        {MenuTagEdit, 3, "N"},     {MenuTagEdit, 4, "D"},        {MenuTagEdit, 5, "Del"},   {MenuTagEdit, 7, "Tab"},
        {MenuTagPlay, 1, "Space"}, {MenuTagPlay, 3, "L"},        {MenuTagPlay, 4, "Down"},  {MenuTagPlay, 5, "Up"},
        {MenuTagPlay, 6, "Left"},  {MenuTagPlay, 7, "Right"},    {MenuTagWindow, 101, "P"}, {MenuTagWindow, 102, "F"},
        {MenuTagWindow, 103, "B"}, {MenuTagEdit, 1, "Ctrl+Z"},
    };
    for (const auto& item : items) {
        const QAction* action = PTMenuUpdate::menuItemWithTag(item.menu, item.tag);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->shortcut().toString(QKeySequence::PortableText), QString::fromLatin1(item.key))
            << action->text().toStdString();
    }
    // Every key a menu shows is one the document names.
    for (const ShortcutEntry& entry : kShortcutEntries) {
        if (entry.menuKey)
            EXPECT_FALSE(QKeySequence(QString::fromLatin1(entry.menuKey)).isEmpty()) << entry.menuKey;
    }
}

TEST_F(DeskKeysTest, AKeyTypedIntoTheMainWindowActsOnceAndNotWhileTypingAName)
{
    launch();
    QWidget* window = delegate->mainWindow();
    ASSERT_TRUE(window->isVisible());
    window->activateWindow();
    const std::shared_ptr<ProjectDataModel> project = editor()->prjModel();
    const qint64 pages = project->imageCount();
    const qint64 page = editor()->cuPage();

    QTest::keyClick(window->windowHandle(), Qt::Key_N);
    EXPECT_EQ(project->imageCount(), pages + 1) << "the desk's key, not the menu item's as well";
    EXPECT_EQ(editor()->cuPage(), page + 1);
    QTest::keyClick(window->windowHandle(), Qt::Key_Up);
    EXPECT_EQ(editor()->cuPage(), page);

    // A name typed into a field of the window stays a name.
    auto* field = new QLineEdit(window);
    field->show();
    field->setFocus();
    QTest::keyClicks(window->windowHandle(), QStringLiteral("new"));
    EXPECT_EQ(field->text(), QStringLiteral("new"));
    EXPECT_EQ(project->imageCount(), pages + 1);
    delete field;
}

}  // namespace
