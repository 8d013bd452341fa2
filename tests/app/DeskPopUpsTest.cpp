// The desk's pop-ups in the running shell, worked with the mouse as a person works them: presses reach the
// window and find their widget through every event filter in place.

#include "DeskFixture.h"

#include "app/PTFileManagerWindow.h"
#include "app/PTPicManagerWindow.h"
#include "canvas/ColorPicker.h"
#include "canvas/DrawToolView.h"
#include "canvas/DrawToolViewController.h"
#include "canvas/Quartz2DDrawView.h"
#include "canvas/SelectView.h"
#include "editor/DrawToolHost.h"
#include "editor/ModelViewOutlets.h"
#include "managers/PTFileManagerViewController.h"
#include "managers/PTPaperView.h"
#include "managers/PTPicManagerViewcontroller.h"
#include "managers/PaperTile.h"
#include "panels/BackgroundManagerVC.h"
#include "panels/ColorPickerView.h"
#include "panels/ColorTicketsSelectViewController.h"
#include "panels/DrawToolsViewController.h"
#include "panels/FrameRepeatView.h"
#include "panels/ImageButton.h"
#include "panels/PTColorPanelView.h"
#include "panels/PTColorSelectedViewController.h"
#include "platform/NotificationNames.h"
#include "platform/SpecGeometry.h"

#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <functional>

namespace {

class DeskPopUpsTest : public ShellFixture {
protected:
    ~DeskPopUpsTest() override
    {
        if (PTColorPanelView* panel = PTColorPanelView::existingColorPanel())
            panel->removeFromSuperview();
    }
    QWindow* window() const { return delegate->mainWindow()->windowHandle(); }
    // A widget's point in the main window's own coordinates, where the window system delivers presses.
    QPoint inWindow(const QWidget* widget, QPoint at) const { return widget->mapTo(delegate->mainWindow(), at); }
    void click(const QWidget* widget) const
    {
        QTest::mouseClick(window(), Qt::LeftButton, {}, inWindow(widget, widget->rect().center()));
    }
};

class DeskEscapeTest : public DeskFixture {
protected:
    DeskEscapeTest()
    {
        // The eyedropper reads a picture of one colour, not the test machine's screen.
        ColorPicker::setScreenShotSource([] {
            const QRect area = QGuiApplication::primaryScreen()->geometry();
            QImage screen(area.size(), QImage::Format_ARGB32_Premultiplied);
            screen.fill(Qt::darkCyan);
            return ColorPicker::ScreenShot{screen, area};
        });
    }
    ~DeskEscapeTest() override { ColorPicker::setScreenShotSource({}); }
};

// Pressing twice on the background manager's colour panel, as a quick double click does, works the panel
// twice: the second press neither closes the panel nor reaches the desk's controls under it.
TEST_F(DeskPopUpsTest, ASecondPressOnTheBackgroundColourPanelStaysOnThePanel)
{
    // The launch tucks the side windows away a second after it, which lays the desk out again: the pop-ups
    // are worked once that is over, as a person sees it happen before reaching for them.
    const NoticeSpy collapsed(kUpdateFileManagerMenuNotification);
    launch();
    ASSERT_TRUE(delegate->mainWindow()->isVisible());
    ASSERT_TRUE(waitUntil([&] { return !collapsed.notices.isEmpty(); }));
    const ModelViewOutlets& o = editor()->outlets();
    click(o.backgroundBtn);
    BackgroundManagerVC* manager = editor()->backgroundManager();
    ASSERT_TRUE(manager->backgroundMenuView()->isVisible());
    click(manager->colorMenuBtn());
    PTColorPanelView* panel = PTColorPanelView::existingColorPanel();
    ASSERT_TRUE(panel && panel->isOpen());
    const BrushType brush = o.drawView->brushType();

    // A point of the wheel (y-up in the panel) in the panel's own coordinates.
    const QRectF wheel = panel->wheelFrame();
    const QPoint onWheel(static_cast<int>(wheel.x() + 200), static_cast<int>(panel->height() - wheel.y() - 150));
    QTest::mouseDClick(window(), Qt::LeftButton, {}, inWindow(panel, onWheel));
    EXPECT_TRUE(panel->isOpen()) << "the second press closed the panel";
    EXPECT_EQ(panel->colorSelectPosition(), QPointF(200, 150));
    EXPECT_EQ(o.drawView->brushType(), brush) << "a press reached the tool under the panel";
    EXPECT_EQ(manager->state(), BackgroundManagerVC::StateColor);
    const auto shown = editor()->prjModel();
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->curBackgroundColor().has_value()) << "stored before the panel closed";

    // Pressed again and again, quickly: still the panel's.
    QTest::mouseDClick(window(), Qt::LeftButton, {}, inWindow(panel, onWheel + QPoint(10, 0)));
    EXPECT_TRUE(panel->isOpen());
    EXPECT_EQ(panel->colorSelectPosition(), QPointF(210, 150));

    // The hide timer runs out 2 s after a release while the pointer rests on the panel, as a person looks at
    // the colour before pressing again: the panel waits, and the next press is its own.
    QTest::mouseMove(window(), inWindow(panel, onWheel));
    ASSERT_TRUE(waitUntil([&] { return panel->underMouse(); }));
    panel->remove();
    EXPECT_TRUE(panel->isOpen());
    EXPECT_FALSE(panel->isFading());
    EXPECT_TRUE(panel->hideTimerActive()) << "it closes once the pointer has left";
    QTest::mouseClick(window(), Qt::LeftButton, {}, inWindow(panel, onWheel + QPoint(0, 10)));
    EXPECT_TRUE(panel->isOpen());
    EXPECT_EQ(panel->colorSelectPosition(), QPointF(200, 140));

    // With the pointer away it fades out; a press that catches it fading keeps it, whole.
    QTest::mouseMove(window(), inWindow(panel, QPoint(-20, -20)));
    ASSERT_TRUE(waitUntil([&] { return !panel->underMouse(); }));
    panel->remove();
    ASSERT_TRUE(panel->isFading());
    QTest::mouseClick(window(), Qt::LeftButton, {}, inWindow(panel, onWheel));
    EXPECT_FALSE(panel->isFading());
    EXPECT_TRUE(panel->isOpen());
    EXPECT_EQ(panel->colorSelectPosition(), QPointF(200, 150));
    EXPECT_EQ(o.drawView->brushType(), brush);
    EXPECT_EQ(manager->state(), BackgroundManagerVC::StateColor);
}

// Escape closes each menu and pop-up of the window that has the keyboard, as a press beside it does, and goes
// no further: the desk then takes its keys again. The frame manager's repeat-count editor and the project
// strip's combine mode take Escape as their Cancel; the brush chooser held open closes as its release would
// and the rest of the press chooses nothing; the clip tool's stamp list closes as its button does, and a second
// Escape closes the box it was in as its close button does.
TEST_F(DeskEscapeTest, EscapeClosesEachMenuAndPopUp)
{
    launchDesk();
    BackgroundManagerVC* manager = editor()->backgroundManager();
    ColorTicketsSelectViewController& paletteList = ColorTicketsSelectViewController::sharedColorTicketsViewController();
    ColorPickerView* eyedropper = editor()->colorPickerView();
    PTPicManagerViewcontroller* frames = delegate->picViewController();
    PTFileManagerViewController* files = delegate->fileViewController();
    SelectView* chooser = editor()->brushChooser();
    const std::shared_ptr<ProjectDataModel> project = editor()->prjModel();
    ASSERT_NE(project, nullptr);
    const auto clipTool = [this] { return editor()->drawToolHost()->drawTool(); };
    const auto boxOpen = [&] { return clipTool() && clipTool()->view()->isVisible() && !clipTool()->isClosing(); };
    const auto stampListOpen = [&] { return boxOpen() && clipTool()->state() == DrawToolStateStamps; };
    const auto openBox = [&] {
        if (!boxOpen())
            click(outlets().fullToolsVC->graphToolBtn());
        ASSERT_TRUE(waitUntil(boxOpen));
    };
    const auto colourPanelOpen = [] {
        const PTColorPanelView* panel = PTColorPanelView::existingColorPanel();
        return panel && panel->isOpen();
    };
    const auto openColourPanel = [&] {
        type('b');
        click(manager->colorMenuBtn());
    };
    const auto anyShown = [&] {
        return manager->backgroundMenuView()->isVisible()
            || (manager->backgroundLibraryView() && manager->backgroundLibraryView()->isVisible())
            || colourPanelOpen() || paletteList.isShown() || eyedropper->isRunning()
            || frames->frameRepeatView()->isVisible() || chooser->preView()->isVisible() || stampListOpen()
            || files->cobView()->isVisible();
    };

    const QPoint onChooser = chooser->mapTo(delegate->mainWindow(), chooser->rect().center());
    const struct {
        const char* popUp;
        std::function<void()> open;
        std::function<bool()> shown;
        // What the person does after the key, where the pop-up was held open by a press.
        std::function<void()> after = {};
    } cases[] = {
        {"the background menu", [] { type('b'); }, [&] { return manager->backgroundMenuView()->isVisible(); }},
        {"the background library",
         [&] {
             type('b');
             click(manager->libraryMenuBtn());
         },
         [&] { return manager->backgroundLibraryView() && manager->backgroundLibraryView()->isVisible(); }},
        {"the background's colour panel", openColourPanel, colourPanelOpen},
        {"the eyedropper",
         [&] {
             openColourPanel();
             ASSERT_TRUE(colourPanelOpen());
             auto* dropper = PTColorPanelView::existingColorPanel()->findChild<ImageButton*>(QStringLiteral("colorPickerBtn"));
             ASSERT_NE(dropper, nullptr);
             click(dropper);
             ASSERT_TRUE(waitUntil([&] { return eyedropper->isRunning(); }));
         },
         [&] { return eyedropper->isRunning() || eyedropper->isVisible(); }},
        {"the palette list", [&] { click(editor()->colorSelectVC()->swatchesButton()); },
         [&] { return paletteList.isShown(); }},
        {"the frame manager's repeat-count editor",
         [&] {
             type('f');
             PTPaperView* first = nullptr;
             ASSERT_TRUE(waitUntil([&] {
                 for (PTPaperView* view : frames->paperViews()) {
                     if (view->tile() && view->page() == 1 && view->isVisible())
                         first = view;
                 }
                 return delegate->picWindow()->isVisible() && first;
             }));
             ASSERT_TRUE(activate(delegate->picWindow()));
             click(first->repeatCountBtnNew());
             click(frames->frameRepeatView()->addBtn());
         },
         [&] { return frames->frameRepeatView()->isVisible(); }},
        {"the brush chooser held open",
         [&] {
             type('1');
             QTest::mousePress(QGuiApplication::focusWindow(), Qt::LeftButton, {}, onChooser);
             QTest::mouseMove(QGuiApplication::focusWindow(), onChooser + QPoint(0, -20));
         },
         [&] { return chooser->preView()->isVisible(); },
         [&] {
             const BrushType chosen = outlets().drawView->brushType();
             QTest::mouseMove(QGuiApplication::focusWindow(), onChooser + QPoint(0, -40));
             QTest::mouseRelease(QGuiApplication::focusWindow(), Qt::LeftButton, {}, onChooser + QPoint(0, -40));
             EXPECT_EQ(outlets().drawView->brushType(), chosen) << "the rest of the press chose nothing";
         }},
        {"the clip tool's stamp list",
         [&] {
             openBox();
             const DrawToolViewController* tool = clipTool();
             const QRectF button = SpecGeometry::toQt(tool->controlFrame(DrawToolViewController::ShapeControl),
                                                      tool->frame().height());
             click(tool->view(), tool->view()->boxToWidget().map(button.center()).toPoint());
         },
         stampListOpen, [&] { EXPECT_TRUE(boxOpen()) << "the box the list was in stays"; }},
        {"the clip tool's box, with no list open", openBox, boxOpen},
        {"the project strip's combine mode",
         [&] {
             type('p');
             ASSERT_TRUE(activate(delegate->fileWindow()));
             ASSERT_TRUE(waitUntil([&] { return files->cobStateBtn()->isVisible(); }));
             click(files->cobStateBtn());
         },
         [&] { return files->cobView()->isVisible(); },
         [&] { EXPECT_TRUE(files->editBtnsView()->isVisible()) << "the strip's commands are back"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.popUp);
        ASSERT_FALSE(anyShown());
        c.open();
        ASSERT_TRUE(c.shown());
        const qint64 pages = project->imageCount();
        type(Qt::Key_Escape);
        EXPECT_FALSE(c.shown());
        EXPECT_FALSE(anyShown());
        if (c.after)
            c.after();
        EXPECT_EQ(project->imageCount(), pages) << "closed as cancelled";
        // The desk takes its keys again, from whichever window has the keyboard.
        type('n');
        EXPECT_EQ(project->imageCount(), pages + 1);
        ASSERT_TRUE(activate(delegate->mainWindow()));
    }
}

}  // namespace
