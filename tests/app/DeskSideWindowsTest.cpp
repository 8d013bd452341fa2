// The side windows and the desk on the screens people use, windowed and in full screen: wherever the
// navigator, the project strip and the layer panel stand, shown or tucked away, the editor's view (and with
// it every control and pop-up of the desk) lies clear of them, and still holds the paper and its columns.

#include "ShellFixture.h"

#include "app/PTMainWindow.h"
#include "canvas/SelectView.h"
#include "editor/DeskLayout.h"
#include "editor/DesktopViewController.h"
#include "editor/ModelViewOutlets.h"
#include "panels/BackgroundManagerVC.h"
#include "panels/ColorTicketsSelectViewController.h"
#include "panels/ImageButton.h"
#include "panels/ImageView.h"
#include "panels/MainWindowGeometry.h"
#include "panels/PTColorPanelView.h"
#include "panels/PTColorSelectView.h"
#include "panels/PTColorSelectedViewController.h"
#include "panels/PTMenuUpdate.h"
#include "panels/RollView.h"
#include "panels/SideWindowLayout.h"
#include "panels/Slider.h"
#include "panels/WindowIndex.h"
#include "panels/WindowManager.h"
#include "panels/WindowTopBand.h"
#include "platform/NotificationNames.h"
#include "platform/MemorySecretStore.h"
#include "platform/SecretStore.h"
#include "platform/SpecGeometry.h"
#include "sharing/YoutubeWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QProcess>
#include <QPropertyAnimation>
#include <QVariantAnimation>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A window manager's title bar and borders, and the menu bar under them.
const QMargins kWindowFrame(1, 22, 1, 4);
constexpr int kMenuBar = 24;
// The client the window asks for where the screen holds it: the whole desk with its columns beside the paper.
const QSize kWholeDesk(1362, 750);
// Wood the columns keep from the sheet, and the narrowest sheet worth drawing on.
constexpr int kColumnsGap = 18;
constexpr int kNarrowestSheet = 300;

struct Shown {
    bool navigator, strip, layer;
};

TEST(DeskSideWindowsTest, ASideWindowTakesTheStripOfTheDeskItStandsOverFromItsOwnSide)
{
    const QRectF desk(100, 0, 1200, 700);  // y-up in the screen
    const struct {
        const char* what;
        QList<QRectF> windows;
        DeskLayout::SideRoom room;
    } cases[] = {
        {"none", {}, {0, 0}},
        {"clear of the desk", {{0, 200, 90, 300}, {1310, 200, 200, 300}}, {0, 0}},
        {"over its left edge", {{0, 400, 243, 182}}, {143, 0}},
        {"over its right edge", {{1088, 300, 212, 217}}, {0, 212}},
        {"the left column and the layer panel", {{0, 500, 243, 182}, {0, 77, 243, 423}, {1250, 300, 212, 217}},
         {143, 50}},
        {"level with the desk only", {{0, 720, 243, 182}}, {0, 0}},
        {"wider than the desk: all of it", {{0, 0, 2000, 100}}, {0, 1200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DeskLayout::sideWindowsRoom(desk, c.windows), c.room);
    }
}

// The table: three screens, windowed and full screen, every choice of side windows shown or tucked away.
TEST(DeskSideWindowsTest, NoSideWindowStandsOverTheEditorsViewOnTheScreensPeopleUse)
{
    int rows = 0;
    for (const QSize size : {QSize(1366, 768), QSize(1600, 1000), QSize(1920, 1080)}) {
        const QRect screen(QPoint(0, 0), size);
        for (const bool full : {false, true}) {
            // The window's client (y-down), its desk under the menu bar and the band of its title and menus.
            QRect client = screen;
            QRect band(0, 0, size.width(), kMenuBar);
            if (!full) {
                const float zoom = MainWindowGeometry::zoomLimits(size, kWindowFrame).min;
                client = MainWindowGeometry::frame(screen, zoom, kWholeDesk.boundedTo(size.shrunkBy(kWindowFrame)),
                                                   kWindowFrame);
                band = QRect(client.left() - kWindowFrame.left(), client.top() - kWindowFrame.top(),
                             client.width() + kWindowFrame.left() + kWindowFrame.right(),
                             kWindowFrame.top() + kMenuBar);
            }
            const QRect deskOnScreen = client.adjusted(0, kMenuBar, 0, 0);
            const QRectF desk = SpecGeometry::fromQt(QRectF(deskOnScreen), size.height());
            const QRectF bandUp = SpecGeometry::fromQt(QRectF(band), size.height());
            const QSizeF screenSize(size);
            const SideWindowLayout::LeftColumn column = SideWindowLayout::leftColumn(screenSize, bandUp);
            for (int choice = 0; choice < 8; ++choice) {
                const Shown shown{(choice & 1) != 0, (choice & 2) != 0, (choice & 4) != 0};
                SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height() << (full ? " full screen" : " windowed")
                                                << " navigator " << shown.navigator << " strip " << shown.strip
                                                << " layers " << shown.layer);
                const QList<QRectF> windows = {
                    SideWindowLayout::navigatorFrame(screenSize, shown.navigator, column),
                    SideWindowLayout::projectStripFrame(screenSize, shown.strip, column),
                    SideWindowLayout::layerPanelFrame(screenSize, shown.layer, full, bandUp),
                };
                const DeskLayout::SideRoom room = DeskLayout::sideWindowsRoom(desk, windows);
                const QMargins margins(int(std::ceil(room.left)), 0, int(std::ceil(room.right)), 0);
                const PTMainWindow::DeskPlaces places = PTMainWindow::deskPlaces(deskOnScreen.size(), margins);
                const QRectF view = SpecGeometry::fromQt(QRectF(places.view.translated(deskOnScreen.topLeft())), size.height());
                for (const QRectF& window : windows) {
                    EXPECT_FALSE(window.intersects(view)) << "a side window at " << window.x() << ", " << window.y()
                                                          << " stands over the view";
                    EXPECT_FALSE(window.intersects(bandUp)) << "over the title and menu bar";
                }
                if (full) {
                    // The board, scaled into the view, holds the page and the columns in its margins: each column
                    // between the page and the tabs beside it, neither over the page.
                    const QSizeF viewSize(places.view.size());
                    const QRectF board = DeskLayout::fullBorderFrame(viewSize);
                    EXPECT_GE(board.x(), 0);
                    EXPECT_LE(board.x() + board.width(), places.view.width() + 1e-9);
                    EXPECT_GE(DeskLayout::fullScreenScale(viewSize), 0.75);
                    const DeskLayout::FullMargins beside = DeskLayout::fullMargins(viewSize);
                    const double width = DesktopViewController::kColumnWidth;
                    const double tools = DeskLayout::leftColumnX(beside, width);
                    const double strip = DeskLayout::rightColumnX(beside, width);
                    EXPECT_GE(tools, beside.leftEdge);
                    EXPECT_LE(tools + width, beside.pageLeft) << "the tool column stands on the page";
                    EXPECT_GE(strip, beside.pageRight) << "the strip stands on the page";
                    EXPECT_LE(strip + width, beside.rightEdge);
                } else {
                    // The paper, the roller's wood left of it and the columns right of it, all in the view.
                    EXPECT_GE(places.sheet.width(), kNarrowestSheet);
                    EXPECT_GE(places.sheet.left() - kColumnsGap, places.view.left());
                    EXPECT_LE(places.sheet.right() + kColumnsGap + DesktopViewController::kStripWidth, places.view.right());
                }
                ++rows;
            }
        }
    }
    EXPECT_EQ(rows, 3 * 2 * 8);
}

// The environment variable that makes a run of this program the check on one screen.
const char* const kScreenVariable = "PELTRA_DESK_SCREEN";

// The same in the running shell, windowed and in full screen on each screen: with the navigator, the project
// strip and the layer panel shown, every control of the desk lies whole in the editor's view and clear of every
// side window, and so does each pop-up opened from a control; the gallery opens clear of the window's menus.
// A screen's size is fixed for a run of the program, so each screen is a run of its own.
TEST(DeskSideWindowsTest, InTheRunningShellNoSideWindowCoversAControlOrAPopUp)
{
    QTemporaryDir dir;
    for (const QSize size : {QSize(1366, 768), QSize(1600, 1000), QSize(1920, 1080)}) {
        const QString name = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        SCOPED_TRACE(name.toStdString());
        const QString config = dir.filePath(name + QStringLiteral(".json"));
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral(R"({"screens": [{"name": "desk", "x": 0, "y": 0, "width": %1, "height": %2,)"
                                  R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                       .arg(size.width())
                       .arg(size.height())
                       .toUtf8());
        file.close();
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
        environment.insert(QString::fromLatin1(kScreenVariable), name);
        // The run on one screen checks where things stand. The leak check at its exit has crashed the
        // sanitizer's own tracer on a loaded machine after the check passed ("Tracer caught signal 11"); the
        // shell's leaks are checked by the shell tests that run in-process.
        const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           sanitizer + (sanitizer.isEmpty() ? QString() : QStringLiteral(":")) +
                               QStringLiteral("detect_leaks=0"));
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_also_run_disabled_tests"),
                   QStringLiteral("--gtest_filter=DeskOnOneScreenTest.DISABLED_*")});
        ASSERT_TRUE(run.waitForFinished(600000));
        const QString output = QString::fromUtf8(run.readAll());
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    }
}

class DeskOnOneScreenTest : public ShellFixture {
protected:
    static QRect onScreen(const QWidget* widget) { return {widget->mapToGlobal(QPoint(0, 0)), widget->size()}; }

    // The side windows on the screen, each as it stands now.
    static QList<std::pair<QString, QRect>> sideWindows()
    {
        QList<std::pair<QString, QRect>> windows;
        const std::pair<int, const char*> slots[] = {{WindowIndexNavigator, "navigator"},
                                                     {WindowIndexFileManager, "project strip"},
                                                     {WindowIndexLayer, "layer panel"}};
        for (const auto& [index, name] : slots) {
            if (const QWidget* window = WindowManager::sharedWindowManager().windowAtIndex(index); window && window->isVisible())
                windows.append({QString::fromLatin1(name), window->geometry()});
        }
        return windows;
    }

    // Every side window shown, in its place once it has slid there.
    void showSideWindows()
    {
        editor()->setIsNavigatorExpression(true);
        editor()->setIsFileViewExpression(true);
        editor()->setIsLayerExpression(true);
        for (const int index : {WindowIndexNavigator, WindowIndexFileManager, WindowIndexLayer}) {
            const QWidget* window = WindowManager::sharedWindowManager().windowAtIndex(index);
            ASSERT_TRUE(window && window->isVisible()) << index;
            ASSERT_TRUE(waitUntil([&] { return !window->findChild<QPropertyAnimation*>(); }));
        }
    }

    // A rectangle of the desk a person works: whole in the editor's view, under no side window.
    void expectClear(const QString& what, const QRect& rect) const
    {
        const QRect view = onScreen(editor()->view());
        const auto text = [](const QRect& r) {
            return QStringLiteral("(%1, %2, %3 x %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
        };
        EXPECT_TRUE(view.contains(rect)) << what.toStdString() << " at " << text(rect) << " is cut by the view's edge "
                                         << text(view);
        for (const auto& [name, window] : sideWindows())
            EXPECT_FALSE(window.intersects(rect)) << "the " << name.toStdString() << " at " << text(window) << " covers "
                                                  << what.toStdString() << " at " << text(rect);
    }

    struct Control {
        QString what;
        QRect rect;
        const QWidget* widget;
    };
    // The desk's controls on the screen: buttons, texts, swatches, sliders, rollers and the pictures that act as
    // controls, each named for a message.
    QList<Control> controls() const
    {
        QList<Control> found;
        const QWidget* canvas = editor()->outlets().drawView;
        for (const QWidget* widget : editor()->view()->findChildren<QWidget*>()) {
            // The canvas's own marks (its cursor's outline) go where the pointer goes.
            if (!widget->isVisible() || widget->size().isEmpty() || canvas->isAncestorOf(widget))
                continue;
            const bool control = dynamic_cast<const QAbstractButton*>(widget) || dynamic_cast<const QLabel*>(widget)
                                 || dynamic_cast<const PTColorSelectView*>(widget) || dynamic_cast<const Slider*>(widget)
                                 || dynamic_cast<const RollView*>(widget) || dynamic_cast<const SelectView*>(widget)
                                 || (dynamic_cast<const ImageView*>(widget) && !widget->toolTip().isEmpty());
            if (!control)
                continue;
            const auto* label = dynamic_cast<const QLabel*>(widget);
            found.append({QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ') + widget->objectName()
                              + QLatin1Char(' ') + (label ? label->text() : widget->toolTip()),
                          onScreen(widget), widget});
        }
        return found;
    }

    void expectControlsClear() const
    {
        const QList<Control> all = controls();
        for (const Control& control : all)
            expectClear(control.what, control.rect);
        EXPECT_GT(all.size(), 40);
    }

    // No control of the desk stands on the page being drawn, whatever the side windows leave of the view; what
    // lies on the page itself (the clip tool's box, the canvas's marks) belongs there.
    void expectCanvasClear() const
    {
        const QWidget* page = editor()->outlets().drawContentView;
        const QRect canvas = onScreen(page);
        for (const Control& control : controls()) {
            if (page->isAncestorOf(control.widget))
                continue;
            EXPECT_FALSE(control.rect.intersects(canvas))
                << control.what.toStdString() << " stands on the canvas by " << (control.rect & canvas).width() << " x "
                << (control.rect & canvas).height();
        }
    }

    void click(const QWidget* widget) const
    {
        QWidget* window = delegate->mainWindow();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, widget->rect().center()));
    }

    // The pop-ups the desk's controls open, one after the other.
    void expectPopUpsClear()
    {
        PTColorSelectedViewController* bar = editor()->isFullScreen() ? editor()->fColorSelectVC() : editor()->colorSelectVC();
        // A quick second press on a swatch opens the colour panel for it.
        PTColorSelectView* swatch = bar->colorSelectView(5);
        swatch->mouseDownAt(1.0);
        swatch->mouseDownAt(1.1);
        PTColorPanelView* panel = PTColorPanelView::existingColorPanel();
        ASSERT_TRUE(panel && panel->isOpen());
        expectClear(QStringLiteral("the swatch's colour panel"), onScreen(panel));
        panel->removeFromSuperview();

        click(bar->swatchesButton());
        ColorTicketsSelectViewController& list = ColorTicketsSelectViewController::sharedColorTicketsViewController();
        ASSERT_TRUE(list.view()->isVisible());
        expectClear(QStringLiteral("the palette list"), onScreen(list.view()));
        click(bar->swatchesButton());

        const ModelViewOutlets& o = editor()->outlets();
        BackgroundManagerVC* manager = editor()->backgroundManager();
        click(o.backgroundBtn);
        ASSERT_TRUE(manager->backgroundMenuView()->isVisible());
        expectClear(QStringLiteral("the background menu"), onScreen(manager->backgroundMenuView()));
        click(manager->colorMenuBtn());
        ASSERT_TRUE(panel->isOpen());
        expectClear(QStringLiteral("the background's colour panel"), onScreen(panel));
        panel->removeFromSuperview();
        click(o.backgroundBtn);
        click(manager->libraryMenuBtn());
        ASSERT_TRUE(manager->backgroundLibraryView()->isVisible());
        expectClear(QStringLiteral("the background library"), onScreen(manager->backgroundLibraryView()));
        manager->removeAll();
    }
};

TEST_F(DeskOnOneScreenTest, DISABLED_NoSideWindowCoversAControlOrAPopUp)
{
    const QString screen = qEnvironmentVariable(kScreenVariable);
    ASSERT_FALSE(screen.isEmpty()) << "run with " << kScreenVariable << " on a screen of that size";
    ASSERT_EQ(QStringLiteral("%1x%2").arg(QGuiApplication::primaryScreen()->size().width())
                  .arg(QGuiApplication::primaryScreen()->size().height()),
              screen);
    SecretStore::setShared(std::make_unique<MemorySecretStore>());
    // The launch tucks the project strip and the layer panel away a second after it, and says so.
    const NoticeSpy collapsed(kUpdateFileManagerMenuNotification);
    launch();
    PTMainWindow* window = delegate->mainWindow();
    ASSERT_TRUE(window->isVisible());
    ASSERT_TRUE(waitUntil([&] { return !collapsed.notices.isEmpty(); }));

    {
        SCOPED_TRACE("windowed");
        expectCanvasClear();
        showSideWindows();
        expectControlsClear();
        expectCanvasClear();
        expectPopUpsClear();
        // The gallery opens over the window but not over its title and menu bar.
        PTMenuUpdate::windowMenuItemWithTag(104)->trigger();
        ASSERT_TRUE(delegate->youtubeWindow() && delegate->youtubeWindow()->isVisible());
        EXPECT_FALSE(delegate->youtubeWindow()->geometry().intersects(WindowTopBand::onScreen(window)));
        PTMenuUpdate::windowMenuItemWithTag(104)->trigger();
    }
    {
        SCOPED_TRACE("full screen");
        window->showFullScreen();
        // Laid out once the full-screen layer has faded in.
        ASSERT_TRUE(waitUntil([&] { return editor()->isFullScreen() && !editor()->findChild<QVariantAnimation*>(); }));
        expectCanvasClear();
        showSideWindows();
        expectControlsClear();
        expectCanvasClear();
        expectPopUpsClear();
    }
    window->showNormal();
    ASSERT_TRUE(waitUntil([&] { return !editor()->isFullScreen() && !editor()->findChild<QVariantAnimation*>(); }));
    SecretStore::setShared(nullptr);
}

}  // namespace
