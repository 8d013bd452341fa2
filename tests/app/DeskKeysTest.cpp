// The desk's keys in the running shell: typed into the main window as a keyboard types them, each acts once
// (the menu items that show the same key leave the acting to the desk), and the menus show them.

#include "ShellFixture.h"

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
}

TEST_F(DeskKeysTest, AKeyTypedIntoTheMainWindowActsOnceAndNotWhileTypingAName)
{
    launch();
    QWidget* window = delegate->mainWindow();
    ASSERT_TRUE(window->isVisible());
    // The menus' shortcuts listen only to the active window.
    QApplication::setActiveWindow(window);
    ASSERT_EQ(QApplication::activeWindow(), window);
    const std::shared_ptr<ProjectDataModel> project = editor()->prjModel();
    const qint64 pages = project->imageCount();
    const qint64 page = editor()->cuPage();

    int itemActed = 0;
    QObject::connect(PTMenuUpdate::editMenuItemWithTag(3), &QAction::triggered, window, [&itemActed] { ++itemActed; });
    QTest::keyClick(window->windowHandle(), Qt::Key_N);
    EXPECT_EQ(project->imageCount(), pages + 1);
    EXPECT_EQ(itemActed, 0) << "the desk's key, not the menu item's";
    EXPECT_EQ(editor()->cuPage(), page + 1);
    QTest::keyClick(window->windowHandle(), Qt::Key_Up);
    EXPECT_EQ(editor()->cuPage(), page);

    // A name typed into a field of the window stays a name.
    auto* field = new QLineEdit(window);
    field->show();
    field->setFocus();
    for (const char letter : {'n', 'e', 'w'})
        QTest::keyClick(window->windowHandle(), letter);
    EXPECT_EQ(field->text(), QStringLiteral("new"));
    EXPECT_EQ(project->imageCount(), pages + 1);
    delete field;
}

}  // namespace
