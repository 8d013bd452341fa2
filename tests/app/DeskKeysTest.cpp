// The desk's keys in the running shell: typed into the window that has the keyboard as a keyboard types them,
// each acts once (the menu items that show the same key leave the acting to the desk), wherever the desk's side
// windows have the keyboard except in a text field, and the menus show them.

#include "DeskFixture.h"

#include "app/PTFileManagerWindow.h"
#include "app/PTPicManagerWindow.h"
#include "canvas/Quartz2DDrawView.h"
#include "managers/PTPaperView.h"
#include "managers/PTPicManagerViewcontroller.h"
#include "media/PTPlayView.h"
#include "panels/ImageButton.h"
#include "panels/LayerViewController.h"
#include "panels/NavigatorViewController.h"
#include "panels/PTMenuUpdate.h"
#include "panels/SideTab.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
                                    const QString& text, bool autorepeat, ushort count);

namespace {

using DeskKeysTest = DeskFixture;

// The keyboard's repeats of a key held down: under X11 each is a release and a press, both marked as repeats.
void repeatHeldKey(QWindow* window, Qt::Key key, const QString& text, int repeats)
{
    for (int i = 0; i < repeats; ++i) {
        qt_handleKeyEvent(window, QEvent::KeyRelease, key, Qt::NoModifier, text, true, 1);
        qt_handleKeyEvent(window, QEvent::KeyPress, key, Qt::NoModifier, text, true, 1);
    }
}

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
    ASSERT_NE(project, nullptr);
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

// A tap of the space bar plays and stops; held, it pans the canvas under a drag and plays nothing, however
// often the keyboard repeats it.
TEST_F(DeskKeysTest, ATappedSpacePlaysAndAHeldSpacePansWithoutPlaying)
{
    launchDesk();
    type('n');
    type('l');
    const PTPlayView* player = outlets().playView;
    QWindow* keyboard = QGuiApplication::focusWindow();
    for (const bool playing : {true, false}) {
        QTest::keyPress(keyboard, Qt::Key_Space);
        QTest::keyRelease(keyboard, Qt::Key_Space);
        EXPECT_TRUE(waitUntil([&] { return player->isPlaying() == playing; })) << playing;
    }

    Quartz2DDrawView* canvas = outlets().drawView;
    QTest::keyPress(keyboard, Qt::Key_Space);
    repeatHeldKey(keyboard, Qt::Key_Space, QStringLiteral(" "), 6);
    EXPECT_TRUE(canvas->holdSpace());
    // Ctrl-clicks zoom in about the middle, so that the canvas has room to move.
    for (int i = 0; i < 5; ++i)
        click(canvas, QPoint(canvas->width() / 2, canvas->height() / 2), Qt::ControlModifier);
    repeatHeldKey(keyboard, Qt::Key_Space, QStringLiteral(" "), 2);
    const QPoint before = canvas->pos();
    drag(canvas, QPoint(200, 200), QPoint(230, 220));
    repeatHeldKey(keyboard, Qt::Key_Space, QStringLiteral(" "), 2);
    QTest::keyRelease(keyboard, Qt::Key_Space);
    EXPECT_TRUE(waitUntil([canvas] { return !canvas->holdSpace(); }));
    EXPECT_FALSE(player->isPlaying());
    const auto shown = editor()->prjModel();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->imageCount(), 2);
    const QPoint moved = canvas->pos() - before;
    EXPECT_NEAR(moved.x(), 30, 1) << "the grabbed point stays under the pointer";
    EXPECT_NEAR(moved.y(), 20, 1);
    EXPECT_FALSE(canvasDrawn()) << "a pan draws nothing";
}

// The eraser's "~" is typed with Shift on most keyboards; it is the eraser all the same, while Shift with a
// letter stays no shortcut.
TEST_F(DeskKeysTest, TheTildeTypedWithShiftChoosesTheEraser)
{
    launchDesk();
    // The tool is remembered across launches: start from the pen.
    type('1');
    ASSERT_NE(outlets().drawView->brushType(), BrushType(0));
    type(Qt::Key_AsciiTilde, Qt::ShiftModifier);
    EXPECT_EQ(outlets().drawView->brushType(), BrushType(0));
    const auto shown = editor()->prjModel();
    ASSERT_NE(shown, nullptr);
    const qint64 pages = shown->imageCount();
    type(Qt::Key_N, Qt::ShiftModifier);
    EXPECT_EQ(shown->imageCount(), pages);
}

// The frame manager's window, made ahead of its first opening, leaves the widgets of the main window inside
// the main window's own: none becomes a native window of its own, which would take the keyboard from the desk
// where the platform hands it to each window it shows.
TEST_F(DeskKeysTest, TheWindowMadeAheadLeavesTheDeskInsideTheMainWindow)
{
    launchDesk();
    ASSERT_TRUE(waitUntil([this] { return delegate->picWindow()->internalWinId() != 0; }));
    for (const QWidget* widget : delegate->mainWindow()->findChildren<QWidget*>()) {
        if (widget->window() == delegate->mainWindow()) {
            EXPECT_EQ(widget->internalWinId(), 0u) << widget->metaObject()->className();
        }
    }
    const auto shown = editor()->prjModel();
    ASSERT_NE(shown, nullptr);
    const qint64 pages = shown->imageCount();
    type('n');
    EXPECT_EQ(shown->imageCount(), pages + 1);
    EXPECT_EQ(QGuiApplication::focusWindow(), delegate->mainWindow()->windowHandle());
}

// After a click on a side window the window manager gives it the keyboard: the desk's keys act there as in the
// desk's own window, and only a text field keeps the letters typed into it.
TEST_F(DeskKeysTest, TheDesksKeysActWhereverItsSideWindowsHaveTheKeyboard)
{
    launchDesk();
    const std::shared_ptr<ProjectDataModel> project = editor()->prjModel();
    ASSERT_NE(project, nullptr);
    QWidget* desk = delegate->mainWindow();

    // "p" shows the project strip, which takes the keyboard; a second "p" tucks it away.
    type('p');
    ASSERT_TRUE(editor()->isFileViewExpression());
    ASSERT_TRUE(activate(delegate->fileWindow()));
    type('p');
    EXPECT_FALSE(editor()->isFileViewExpression());

    // "f" shows the frame manager; a click on a page tile, and "n" adds a page.
    ASSERT_TRUE(activate(desk));
    type('f');
    PTPicManagerViewcontroller* frames = delegate->picViewController();
    ASSERT_TRUE(waitUntil([&] { return delegate->picWindow()->isVisible() && !frames->paperArray().isEmpty(); }));
    // Only the tiles in sight have a view; the first page's is there once the panel has laid it out.
    const PaperTileRef firstTile = frames->paperArray().first();
    PTPaperView* firstView = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (PTPaperView* view : frames->paperViews()) {
            if (view->tile() == firstTile && view->isVisible())
                firstView = view;
        }
        return firstView != nullptr;
    }));
    click(firstView);
    ASSERT_TRUE(activate(delegate->picWindow()));
    qint64 pages = project->imageCount();
    type('n');
    EXPECT_EQ(project->imageCount(), ++pages);
    type(Qt::Key_Left);
    EXPECT_EQ(editor()->cuPage(), 1);

    // A click on the layer panel's tab, or on the navigator's.
    QWidget* layerTab = outlets().fullLayerVC->titleTab();
    QWidget* navigatorTab = editor()->navigatorVC()->closeTab();
    for (QWidget* tab : {layerTab, navigatorTab}) {
        SCOPED_TRACE(tab->objectName().toStdString());
        ASSERT_TRUE(waitUntil([tab] { return tab->isVisible(); }));
        click(tab);
        ASSERT_TRUE(activate(tab->window()));
        type('n');
        EXPECT_EQ(project->imageCount(), ++pages);
    }

    // A name typed into a field of a side window stays a name.
    ASSERT_TRUE(activate(desk));
    type('p');
    ASSERT_TRUE(activate(delegate->fileWindow()));
    auto* field = new QLineEdit(delegate->fileWindow());
    field->show();
    field->setFocus();
    for (const char letter : {'n', 'p'})
        type(letter);
    EXPECT_EQ(field->text(), QStringLiteral("np"));
    EXPECT_EQ(project->imageCount(), pages);
    EXPECT_TRUE(editor()->isFileViewExpression());
    delete field;
}

}  // namespace
