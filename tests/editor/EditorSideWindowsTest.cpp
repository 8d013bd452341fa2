// The side windows the desk places: the project strip and the frame strip through their controllers, the
// navigator and the layer panel directly; a slot the registry holds no window in is left alone.

#include "EditorFixture.h"

#include "panels/LayerViewController.h"
#include "panels/ManagerWindow.h"
#include "panels/NavigatorViewController.h"
#include "panels/PTFileManagerControl.h"
#include "panels/PTPicManagerControl.h"
#include "panels/SideTab.h"
#include "panels/SideWindowLayout.h"
#include "panels/WindowIndex.h"
#include "panels/WindowManager.h"
#include "platform/SpecGeometry.h"

#include <QAbstractAnimation>
#include <QGuiApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStringList>

#include <functional>
#include <utility>

namespace {

// A manager window of the shell as the desk sees it: it records what its controller is told.
class FakeManagerWindow : public QWidget, public ManagerWindow, public PTFileManagerControl, public PTPicManagerControl {
public:
    // Takes no controller role but the one that files picks: true answers as the project strip,
    // false as the frame strip.
    explicit FakeManagerWindow(bool files)
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
        , m_files(files)
    {
    }

    // Returns itself for its own role and null for the other, so one fake registered in a slot
    // acts as one strip only.
    PTFileManagerControl* fileManagerViewController() override { return m_files ? this : nullptr; }
    PTPicManagerControl* picManagerViewController() override { return m_files ? nullptr : this; }
    // loads counts every call that shows the window; the first test expects 3 after shown, tucked
    // away and shown, so the strip is shown even when tucked away.
    void setIsVisible(bool visible) override
    {
        setVisible(visible);
        if (visible)
            ++loads;
    }
    // listFrame starts as 1,1,1,1, not null, so a null list frame can only come from the
    // controller passing one.
    void updateWindowWithFrame(const QRectF& to, const QRectF& projectViewFrame, bool animate) override
    {
        frame = to;
        listFrame = projectViewFrame;
        animated = animate;
    }
    void updateFrameWindowWithFrame(const QRectF& to, bool animate) override
    {
        frame = to;
        animated = animate;
    }
    // Stays empty until the controller sets it, so a check for false proves the controller did set
    // it.
    void setIsFullScreen(bool full) override { fullScreen = full; }
    void loadView() override {}

    QRectF frame;
    QRectF listFrame{1, 1, 1, 1};
    // Optional so that "never told" differs from "told false".
    std::optional<bool> animated;
    std::optional<bool> fullScreen;
    int loads = 0;

private:
    bool m_files;
};

// The desk in a window with a menu bar, as the application shows it, registered as the main window; the bar as
// low as a window manager's title and the menu bar together.
struct DeskWindow {
    // The menu bar is fixed at 40 points, so its last row is its point 39; registering the
    // QMainWindow in the main slot lets the side-window layout find the bar.
    explicit DeskWindow(DesktopViewController& deskEditor)
        : editor(deskEditor)
    {
        window.menuBar()->addMenu(QStringLiteral("Peltra"));
        window.menuBar()->setFixedHeight(40);
        window.setCentralWidget(new QWidget);
        editor.view()->setParent(window.centralWidget());
        // The desk is laid out before the window is registered or shown.
        editor.layOutDesk(QRect(100, 100, 800, 600));
        WindowManager::sharedWindowManager().setWindow(&window, WindowIndexMain);
    }
    // The desk's view is the editor's: it leaves the window before the window goes.
    ~DeskWindow() { editor.view()->setParent(nullptr); }
    DeskWindow(const DeskWindow&) = delete;
    DeskWindow& operator=(const DeskWindow&) = delete;

    DesktopViewController& editor;
    QMainWindow window;
};

class EditorSideWindowsTest : public EditorFixture {
protected:
    // The registry is one object shared by the whole process and tests empty these slots, so each
    // test puts the panels' windows back.
    ~EditorSideWindowsTest() override
    {
        // The panels' own windows go back into their slots for the next test.
        if (editor) {
            registry().setWindow(editor->outlets().fullLayerVC->layerWindow(), WindowIndexLayer);
            if (NavigatorViewController* navigator = editor->navigatorVC())
                registry().setWindow(navigator->naviWindow(), WindowIndexNavigator);
        }
    }
    static WindowManager& registry() { return WindowManager::sharedWindowManager(); }
    // Empties a slot: a window that goes leaves its slot empty.
    static void emptySlot(int index)
    {
        auto* gone = new QWidget;
        registry().setWindow(gone, index);
        delete gone;
        // An ASSERT failing here leaves only this helper; the calling test goes on.
        ASSERT_EQ(registry().windowAtIndex(index), nullptr);
    }
    // The available area excludes the system's panels; the expected frames are built from its size
    // and placed from its top-left.
    static QRect screen() { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

// Three calls in the order shown, tucked away, shown: each places the strip at the layout's frame
// for that state, without animation and not in full screen.
TEST_F(EditorSideWindowsTest, TheProjectStripTakesItsFrameTheDesksLookAndStaysVisibleTuckedAway)
{
    bind();
    FakeManagerWindow strip(true);
    registry().setWindow(&strip, WindowIndexFileManager);
    const QSizeF size(screen().size());
    for (const bool shown : {true, false, true}) {
        SCOPED_TRACE(shown ? "shown" : "tucked away");
        editor->setIsFileViewExpression(shown);
        EXPECT_EQ(editor->isFileViewExpression(), shown);
        EXPECT_EQ(strip.frame, SideWindowLayout::projectStripFrame(size, shown));
        // The controller passes an empty list frame, replacing the fake's initial 1,1,1,1.
        EXPECT_TRUE(strip.listFrame.isNull()) << "the list is fitted to the window";
        EXPECT_EQ(strip.animated, false);
        EXPECT_EQ(strip.fullScreen, false);
        EXPECT_TRUE(strip.isVisible());
    }
    EXPECT_EQ(strip.loads, 3);
}

// Unlike the project strip, the frame strip is placed with animation when shown and is hidden
// rather than moved when put away.
TEST_F(EditorSideWindowsTest, TheFrameStripOnTheDeskRunsAlongTheBottomAsWideAsTheWindowAndHidesPutAway)
{
    bind();
    FakeManagerWindow frames(false);
    registry().setWindow(&frames, WindowIndexPicManager);
    editor->setIsPicViewExpression(true);
    EXPECT_TRUE(editor->isPicViewExpression());
    EXPECT_EQ(frames.frame, QRectF(0, 0, 1280, SideWindowLayout::kFrameStripHeight));
    EXPECT_EQ(frames.animated, true);
    EXPECT_EQ(frames.fullScreen, false);
    EXPECT_TRUE(frames.isVisible());
    EXPECT_EQ(frames.loads, 1);

    // Cleared so the next checks show that putting the strip away leaves its frame untouched.
    frames.frame = QRectF();
    editor->setIsPicViewExpression(false);
    EXPECT_FALSE(editor->isPicViewExpression());
    EXPECT_FALSE(frames.isVisible());
    EXPECT_TRUE(frames.frame.isNull()) << "put away, it is not moved";

    // Laid out again (after a change of layout), the strip keeps its state.
    editor->updateSubWindowInfo();
    // Laying out again leaves the put-away strip hidden.
    EXPECT_FALSE(frames.isVisible());
    // Shown by hand and laid out again, the strip is read as shown: the editor takes its state
    // from the window's visibility and places it once more.
    frames.show();
    editor->updateSubWindowInfo();
    EXPECT_TRUE(editor->isPicViewExpression());
    EXPECT_EQ(frames.frame, QRectF(0, 0, 1280, SideWindowLayout::kFrameStripHeight));
}

TEST_F(EditorSideWindowsTest, WithoutARegisteredWindowTheNavigatorAndTheLayerPanelDoNothingAtAll)
{
    bind();
    // Both are turned off first, while their windows are still registered, so the later calls are
    // the only attempt to show them.
    editor->setIsLayerExpression(false);
    editor->setIsNavigatorExpression(false);
    // All four slots are emptied; each call asserts its slot is empty.
    emptySlot(WindowIndexLayer);
    emptySlot(WindowIndexNavigator);
    emptySlot(WindowIndexFileManager);
    emptySlot(WindowIndexPicManager);

    editor->setIsLayerExpression(true);
    editor->setIsNavigatorExpression(true);
    EXPECT_FALSE(editor->isLayerExpression()) << "the flag is not even stored";
    EXPECT_FALSE(editor->isNavigatorExpression());
    // The strips store their flags and place nothing; laying out again places nothing either.
    editor->setIsFileViewExpression(true);
    editor->setIsPicViewExpression(true);
    EXPECT_TRUE(editor->isFileViewExpression());
    // With no window in any slot, laying out again does not bring back the layer flag.
    editor->updateSubWindowInfo();
    EXPECT_FALSE(editor->isLayerExpression());
}

TEST_F(EditorSideWindowsTest, TheLayerPanelKeepsTheUsersChoiceWhenTheLayoutIsRedone)
{
    bind();
    QWidget* window = editor->outlets().fullLayerVC->layerWindow();
    const QSizeF size(screen().size());
    // The layout gives a frame in its own coordinates; toQt converts it with the screen's height,
    // and the available area's top-left places it on the screen.
    const auto at = [&](bool shown) {
        return SpecGeometry::toQt(SideWindowLayout::layerPanelFrame(size, shown, false), size.height())
            .translated(screen().topLeft())
            .toRect();
    };
    // The panel is placed at once, not after a slide, so the geometry is checked straight after.
    editor->setIsLayerExpression(false);
    ASSERT_EQ(window->geometry(), at(false));
    editor->updateSubWindowInfo();
    EXPECT_FALSE(editor->isLayerExpression()) << "a tucked-away panel, visible by its tab, stays tucked away";
    EXPECT_EQ(window->geometry(), at(false));
}

TEST_F(EditorSideWindowsTest, InFullScreenTheBoardsHandlesFollowTheirWindowsAndTheLayerTabKeepsItsTitle)
{
    bind();
    FakeManagerWindow files(true);
    FakeManagerWindow frames(false);
    registry().setWindow(&files, WindowIndexFileManager);
    registry().setWindow(&frames, WindowIndexPicManager);
    // The desk is sized before full screen is switched on.
    editor->view()->resize(1440, 900);
    editor->changeToFullScreen(true, false);
    const ModelViewOutlets& o = editor->outlets();
    QWidget* desk = editor->view();
    // handleWhileShown says whether a window's board handle stays visible while the window is out:
    // the navigator's stays, the strips' hide.
    const struct {
        const char* name;
        QWidget* boardHandle;
        std::function<void(bool)> show;
        bool handleWhileShown;
    } windows[] = {
        {"navigator", o.fullNavigatorItem, [&](bool s) { editor->setIsNavigatorExpression(s); }, true},
        {"project strip", o.fullFilesItem, [&](bool s) { editor->setIsFileViewExpression(s); }, false},
        {"frame strip", o.fullPicItem, [&](bool s) { editor->setIsPicViewExpression(s); }, false},
    };
    for (const auto& w : windows) {
        // Starting from tucked away, each window is shown once and put away again.
        for (const bool shown : {false, true, false}) {
            SCOPED_TRACE(testing::Message() << w.name << (shown ? " shown" : " tucked away"));
            w.show(shown);
            // Expected visibility is !shown || handleWhileShown, e.g. the project strip shown
            // gives false, the navigator shown gives true; isVisibleTo checks relative to the
            // desk, whether or not the desk is on screen.
            EXPECT_EQ(w.boardHandle->isVisibleTo(desk), !shown || w.handleWhileShown);
        }
    }

    // The tucked layer panel's tab is titled in full screen as on the desk.
    auto* tab = o.fullLayerVC->view()->findChild<SideTab*>(QStringLiteral("layerTitleTF"));
    ASSERT_TRUE(tab);
    // Drawn without the panel's backdrop, only the title leaves pixels.
    QImage title(tab->size(), QImage::Format_ARGB32_Premultiplied);
    title.fill(Qt::transparent);
    // Only DrawChildren is passed, so the widget's background is not painted into the image.
    tab->render(&title, QPoint(), QRegion(), QWidget::DrawChildren);
    bool drawn = false;
    // Both loops stop at the first drawn pixel.
    for (int y = 0; y < title.height() && !drawn; ++y)
        for (int x = 0; x < title.width() && !drawn; ++x)
            drawn = qAlpha(title.pixel(x, y)) > 0;
    EXPECT_TRUE(drawn);
}

TEST_F(EditorSideWindowsTest, TheNavigatorAndTheProjectStripStandUnderTheMenuBarOfAWindowAtTheScreensTop)
{
    bind();
    // At the screen's top-left.
    DeskWindow desk(*editor);
    QMainWindow& window = desk.window;
    FakeManagerWindow files(true);
    registry().setWindow(&files, WindowIndexFileManager);
    QWidget* navigator = registry().windowAtIndex(WindowIndexNavigator);
    ASSERT_TRUE(navigator);
    // The window is 100 smaller than the area each way so it can be moved around on it.
    window.resize(screen().size() - QSize(100, 100));
    window.move(screen().topLeft());
    window.show();
    // The window manager places the window later, so the test waits until its frame reaches the
    // screen's corner.
    ASSERT_TRUE(waitUntil([&] { return window.frameGeometry().topLeft() == screen().topLeft(); }));
    const QRect menu(window.menuBar()->mapToGlobal(QPoint(0, 0)), window.menuBar()->size());
    // A precondition: if the bar ended above kLeftColumnTop, placing the navigator there would
    // already clear it and the test would show nothing.
    ASSERT_GT(menu.bottom() + 1, screen().top() + SideWindowLayout::kLeftColumnTop) << "the menu bar reaches down";

    const QSizeF size(screen().size());
    // The fake keeps the frame in the layout's coordinates; this turns it into screen coordinates
    // like the navigator's.
    const auto stripOnScreen = [&] {
        return SpecGeometry::toQt(files.frame, size.height()).translated(screen().topLeft()).toRect();
    };
    for (const bool shown : {false, true, false}) {
        SCOPED_TRACE(shown ? "shown" : "tucked away");
        editor->setIsNavigatorExpression(shown);
        editor->setIsFileViewExpression(shown);
        // The navigator slides, so the test waits for its x: 0 when shown, a fixed negative offset
        // when tucked away, both from the screen's left.
        ASSERT_TRUE(waitUntil([&] { return navigator->x() == (shown ? 0 : -218) + screen().left(); }));
        EXPECT_EQ(navigator->y(), menu.bottom() + 1) << "right under the menu bar";
        // The strip's top is the row right under the navigator's bottom.
        EXPECT_EQ(stripOnScreen().top(), navigator->geometry().bottom() + 1);
        EXPECT_FALSE(stripOnScreen().intersects(menu));
    }

    // Moved clear of the screen's left edge, the window leaves the navigator its place 25 under the screen's
    // top again, and the strip follows.
    window.move(screen().topLeft() + QPoint(300, 0));
    // The navigator moves once the window no longer covers the screen's left edge.
    ASSERT_TRUE(waitUntil([&] { return navigator->y() == screen().top() + 25; }));
    EXPECT_EQ(stripOnScreen().top(), navigator->geometry().bottom() + 1);
}

TEST_F(EditorSideWindowsTest, TheSideWindowsFollowTheWindowClearOfItsMenuBarWhereverItStands)
{
    bind();
    DeskWindow desk(*editor);
    QMainWindow& window = desk.window;
    FakeManagerWindow files(true);
    FakeManagerWindow frames(false);
    registry().setWindow(&files, WindowIndexFileManager);
    registry().setWindow(&frames, WindowIndexPicManager);
    QWidget* navigator = registry().windowAtIndex(WindowIndexNavigator);
    QWidget* layers = registry().windowAtIndex(WindowIndexLayer);
    ASSERT_TRUE(navigator && layers);
    const QRect area = screen();
    // Three quarters of the area's width and 200 tall, small enough to stand at each place below.
    window.resize(area.width() * 3 / 4, 200);
    window.move(area.topLeft());
    window.show();
    ASSERT_TRUE(waitUntil([&] { return window.frameGeometry().topLeft() == area.topLeft(); }));
    editor->setIsNavigatorExpression(true);
    editor->setIsFileViewExpression(true);
    editor->setIsPicViewExpression(true);
    editor->setIsLayerExpression(true);

    // The frame strip's frame is turned into screen coordinates against the whole primary screen,
    // the other frames against the available area.
    const QRect primary = QGuiApplication::primaryScreen()->geometry();
    const auto global = [](const QRectF& yUp, const QRect& in) {
        return SpecGeometry::toQt(yUp, in.height()).translated(in.topLeft()).toRect();
    };
    // The x at which the window's right edge meets the area's, e.g. 480 for an area 1920 wide and
    // a window 1440 wide.
    const int right = area.width() - window.width();
    const int low = area.height() - 60;
    // Places down the left edge at a third, a half, two thirds and near the bottom, down the right
    // edge, and at the top in the middle.
    const QPoint places[] = {{0, area.height() / 3}, {0, area.height() / 2}, {0, area.height() * 2 / 3}, {0, low},
                             {right, 150},           {right, 250},           {right, low},               {right / 2, 0}};
    for (const QPoint& place : places) {
        SCOPED_TRACE(testing::Message() << "window at " << place.x() << "," << place.y());
        window.move(area.topLeft() + place);
        ASSERT_TRUE(waitUntil([&] { return window.frameGeometry().topLeft() == area.topLeft() + place; }));
        // The band runs from the frame's top-left, above any title bar, down to the menu bar's
        // last row, so it covers the title and the menu bar together.
        const QRect band(window.frameGeometry().topLeft(),
                         QPoint(window.frameGeometry().right(), window.menuBar()->mapToGlobal(QPoint(0, 39)).y()));
        // What lies on the band or off the screen; the navigator and the layer panel slide to their places.
        const auto faults = [&] {
            QStringList found;
            // The navigator and the layer panel are real widgets; the strips' frames come from the
            // fakes and are converted.
            const std::pair<const char*, QRect> windows[] = {
                {"navigator", navigator->geometry()},
                {"layer panel", layers->geometry()},
                {"project strip", global(files.frame, area)},
                {"frame strip", global(frames.frame, primary)},
            };
            for (const auto& [name, frame] : windows) {
                const QString at =
                    QStringLiteral(" at %1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
                if (frame.intersects(band))
                    found << QLatin1String(name) + QStringLiteral(" lies on the menu bar") + at;
                if (!area.contains(frame))
                    found << QLatin1String(name) + QStringLiteral(" leaves the screen") + at;
            }
            return found;
        };
        // The wait's result is ignored: it only lets animations and placement settle, and the next
        // expectation reports any fault by name.
        waitUntil([&] {
            return faults().isEmpty() && navigator->findChildren<QAbstractAnimation*>().isEmpty()
                && layers->findChildren<QAbstractAnimation*>().isEmpty();
        });
        EXPECT_TRUE(faults().isEmpty()) << faults().join(QStringLiteral("; ")).toStdString();
        // The project strip hangs right under the navigator wherever the window stands.
        EXPECT_EQ(global(files.frame, area).top(), navigator->geometry().bottom() + 1) << "the strip hangs under it";
    }
}

}  // namespace
