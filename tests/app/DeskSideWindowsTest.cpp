// The side windows and the desk on the screens people use, windowed and in full screen: wherever the
// navigator, the project strip and the layer panel stand, shown or tucked away, the editor's view (and with
// it every control and pop-up of the desk) lies clear of them, and still holds the paper and its columns.

#include "ShellFixture.h"

#include "app/PTMainWindow.h"
#include "canvas/SelectView.h"
#include "editor/DeskLayout.h"
#include "editor/DesktopViewController.h"
#include "editor/ModelViewOutlets.h"
#include "editor/PageSlider.h"
#include "managers/PTPicManagerViewcontroller.h"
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
// Wood the columns keep from the sheet.
constexpr int kColumnsGap = 18;
// How far a small window is put past the screen's right edge, under the layer panel.
constexpr int kPastTheEdge = 100;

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

// The table: the screens from 1024 x 768 up, windowed and full screen, every choice of side windows shown or
// tucked away. Where the desk cannot keep its narrowest paper with windows out on both sides, those on the side
// brought out first give way (here the left column's, as if the layer panel came out last).
TEST(DeskSideWindowsTest, NoSideWindowStandsOverTheEditorsViewOnTheScreensPeopleUse)
{
    int rows = 0;
    int givenWay = 0;
    for (const QSize size : {QSize(1024, 768), QSize(1280, 720), QSize(1366, 768), QSize(1600, 1000), QSize(1920, 1080)}) {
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
                Shown shown{(choice & 1) != 0, (choice & 2) != 0, (choice & 4) != 0};
                SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height() << (full ? " full screen" : " windowed")
                                                << " navigator " << shown.navigator << " strip " << shown.strip
                                                << " layers " << shown.layer);
                QList<QRectF> windows;
                PTMainWindow::DeskPlaces places;
                const auto layOut = [&] {
                    windows = {
                        SideWindowLayout::navigatorFrame(screenSize, shown.navigator, column),
                        SideWindowLayout::projectStripFrame(screenSize, shown.strip, column),
                        SideWindowLayout::layerPanelFrame(screenSize, shown.layer, full, bandUp),
                    };
                    const DeskLayout::SideRoom room = DeskLayout::sideWindowsRoom(desk, windows);
                    places = PTMainWindow::deskPlaces(deskOnScreen.size(),
                                                      QMargins(int(std::ceil(room.left)), 0, int(std::ceil(room.right)), 0));
                    return full ? DeskLayout::fullBoard(QSizeF(places.view.size())).page.width() : places.sheet.width();
                };
                if (layOut() < DeskLayout::kLeastPaperWidth) {
                    EXPECT_TRUE((shown.navigator || shown.strip) && shown.layer) << "a paper too narrow with one side out";
                    shown.navigator = shown.strip = false;
                    ++givenWay;
                }
                EXPECT_GE(layOut(), DeskLayout::kLeastPaperWidth);
                // The frame manager, opened now, stands on no side window, nor does one brought out later.
                const QRectF shownPlaces[] = {SideWindowLayout::navigatorFrame(screenSize, true, column),
                                              SideWindowLayout::projectStripFrame(screenSize, true, column),
                                              SideWindowLayout::layerPanelFrame(screenSize, true, full, bandUp)};
                const QSizeF panel(PTPicManagerViewcontroller::kDefaultSize);
                const QRectF frames =
                    full ? SideWindowLayout::frameStripFrame(screenSize, true, bandUp)
                         : SideWindowLayout::frameManagerFrame(
                               QRectF((size.width() - panel.width()) / 2, 25, panel.width(), panel.height()),
                               {std::begin(shownPlaces), std::end(shownPlaces)});
                for (const QRectF& place : shownPlaces)
                    EXPECT_FALSE(place.intersects(frames)) << "the frame manager and a side window at " << place.x();
                const QRectF view = SpecGeometry::fromQt(QRectF(places.view.translated(deskOnScreen.topLeft())), size.height());
                for (const QRectF& window : windows) {
                    EXPECT_FALSE(window.intersects(view)) << "a side window at " << window.x() << ", " << window.y()
                                                          << " stands over the view";
                    EXPECT_FALSE(window.intersects(bandUp)) << "over the title and menu bar";
                    EXPECT_GE(window.y(), 0) << "a side window cut at the screen's foot";
                    EXPECT_LE(window.y() + window.height(), size.height()) << "a side window cut at the screen's top";
                }
                if (full) {
                    // The board in the view holds the page, the title bar and the columns in its margins: each
                    // column between the page and the tabs beside it, neither over the page.
                    const QSizeF viewSize(places.view.size());
                    const DeskLayout::FullBoard fullBoard = DeskLayout::fullBoard(viewSize);
                    const QRectF& board = fullBoard.border;
                    EXPECT_GE(board.x(), 0);
                    EXPECT_LE(board.x() + board.width(), places.view.width() + 1e-9);
                    EXPECT_GE(fullBoard.scale, 0.75);
                    EXPECT_TRUE(board.contains(DeskLayout::titleBarFrame(true, viewSize, DeskLayout::kTitleBarSize)))
                        << "the title bar off the board";
                    const DeskLayout::FullMargins beside = DeskLayout::fullMargins(viewSize);
                    const double width = DesktopViewController::kColumnWidth;
                    const double tools = DeskLayout::leftColumnX(beside, width);
                    const double strip = DeskLayout::rightColumnX(beside, width);
                    EXPECT_GE(tools, beside.leftEdge);
                    EXPECT_LE(tools + width, beside.pageLeft) << "the tool column stands on the page";
                    EXPECT_GE(strip, beside.pageRight) << "the strip stands on the page";
                    EXPECT_LE(strip + width, beside.rightEdge);
                    // The page roller whole on the board, which cuts off its children, beside the title bar and
                    // the page slider and clear of the page; the strip under it.
                    const QRectF& page = fullBoard.page;
                    const QRectF roller =
                        DeskLayout::fullRollerFrame(viewSize, QSizeF(RollView::kWidth, RollView::kHeight));
                    EXPECT_TRUE(board.contains(roller));
                    EXPECT_FALSE(roller.intersects(page)) << "the roller stands on the page";
                    EXPECT_FALSE(
                        roller.intersects(DeskLayout::titleBarFrame(true, viewSize, DeskLayout::kTitleBarSize)));
                    const PageSliderTrack track = PageSlider::track(true, page, viewSize);
                    EXPECT_GE(roller.left(), track.x0 + track.length);
                    EXPECT_FALSE(roller.intersects(DeskLayout::fullStripFrame(page, strip, width, roller, board.y())));
                } else {
                    // The paper, the roller's wood left of it and the columns right of it, all in the view.
                    const int columns =
                        places.swatchesUnderTools ? DesktopViewController::kCompactStripWidth : DesktopViewController::kStripWidth;
                    EXPECT_GE(places.sheet.left() - kColumnsGap, places.view.left());
                    EXPECT_LE(places.sheet.right() + kColumnsGap + columns, places.view.right());
                }
                ++rows;
            }
        }
    }
    EXPECT_EQ(rows, 5 * 2 * 8);
    EXPECT_GT(givenWay, 0) << "the smallest screens hold no side windows out on both sides";
}

// The environment variable that makes a run of this program the check on one screen.
const char* const kScreenVariable = "PELTRA_DESK_SCREEN";

// The same in the running shell, its window maximised and in full screen on each screen: with the navigator,
// the layer panel, or every side window brought out, every control of the desk lies whole in the editor's view
// and in what holds it, apart from the others, clear of the paper and of every side window, and so does each
// pop-up opened from a control; the paper keeps its narrowest width; the gallery opens clear of the window's
// menus. Leaving full screen gives the window back maximised where it was. A small window covered by the layer
// panel alone keeps every side window out, though its paper is narrower than the least.
// A screen's size is fixed for a run of the program, so each screen is a run of its own.
TEST(DeskSideWindowsTest, InTheRunningShellNoSideWindowCoversAControlOrAPopUp)
{
    QTemporaryDir dir;
    for (const QSize size : {QSize(1024, 768), QSize(1280, 720), QSize(1366, 768), QSize(1600, 1000), QSize(1920, 1080)}) {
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

    // The side windows brought out in this order, the others tucked away, each in its place once it has slid
    // there. Where the screen holds no side windows out on both sides, those brought out first give way.
    void bringOut(const QList<int>& out)
    {
        DesktopViewController* desk = editor();
        desk->setIsNavigatorExpression(false);
        desk->setIsFileViewExpression(false);
        desk->setIsLayerExpression(false);
        for (const int index : out) {
            if (index == WindowIndexNavigator)
                desk->setIsNavigatorExpression(true);
            else if (index == WindowIndexFileManager)
                desk->setIsFileViewExpression(true);
            else
                desk->setIsLayerExpression(true);
        }
        for (const int index : {WindowIndexNavigator, WindowIndexFileManager, WindowIndexLayer}) {
            const QWidget* window = WindowManager::sharedWindowManager().windowAtIndex(index);
            ASSERT_TRUE(window && window->isVisible()) << index;
            ASSERT_TRUE(waitUntil([&] { return !window->findChild<QPropertyAnimation*>(); }));
        }
        if (out.isEmpty())
            return;
        // The one brought out last stays out; the other side gives way only on a screen narrower than 1366.
        const bool left = desk->isNavigatorExpression() || desk->isFileViewExpression();
        const bool right = desk->isLayerExpression();
        EXPECT_TRUE(out.last() == WindowIndexLayer ? right : left);
        const bool gaveWay = (out.contains(WindowIndexLayer) && !right)
                             || ((out.contains(WindowIndexNavigator) || out.contains(WindowIndexFileManager)) && !left);
        if (gaveWay) {
            EXPECT_LT(QGuiApplication::primaryScreen()->size().width(), 1366) << "a side window gave way";
        }
    }

    // No side window on the screen stands on another or on its tab, the frame manager among them.
    static void expectSideWindowsApart()
    {
        QList<std::pair<QString, QRect>> windows = sideWindows();
        const QWidget* frames = WindowManager::sharedWindowManager().windowAtIndex(WindowIndexPicManager);
        ASSERT_TRUE(frames && frames->isVisible());
        windows.append({QStringLiteral("frame manager"), frames->geometry()});
        for (qsizetype i = 0; i < windows.size(); ++i) {
            for (qsizetype j = 0; j < i; ++j) {
                EXPECT_FALSE(windows[i].second.intersects(windows[j].second))
                    << "the " << windows[i].first.toStdString() << " and the " << windows[j].first.toStdString();
            }
        }
    }

    // Every side window out, the layer panel last.
    void showSideWindows() { bringOut({WindowIndexNavigator, WindowIndexFileManager, WindowIndexLayer}); }

    // The paper the desk draws on: the sheet on the desk, the page on the board in full screen.
    void expectPaperWide() const
    {
        EXPECT_GE(editor()->outlets().drawContentView->width(), DeskLayout::kLeastPaperWidth);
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

    // What a widget shows of itself: every widget holding it cuts off what reaches over its edge.
    static QRect shownPart(const QWidget* widget)
    {
        QRect shown = onScreen(widget);
        for (const QWidget* holder = widget->parentWidget(); holder && !holder->isWindow();
             holder = holder->parentWidget())
            shown &= onScreen(holder);
        return shown;
    }

    void expectControlsClear() const
    {
        const QList<Control> all = controls();
        for (qsizetype i = 0; i < all.size(); ++i) {
            const Control& control = all[i];
            expectClear(control.what, control.rect);
            EXPECT_TRUE(shownPart(control.widget) == control.rect)
                << control.what.toStdString() << " is cut off by what holds it";
            // Apart from every other control, but for the parts a control is made of: its children, and a title
            // that lets presses through to the control it lies on.
            const auto partOf = [](const Control& part, const Control& whole) {
                return whole.widget->isAncestorOf(part.widget)
                       || (part.widget->testAttribute(Qt::WA_TransparentForMouseEvents) && whole.rect.contains(part.rect));
            };
            for (qsizetype j = 0; j < i; ++j) {
                const Control& other = all[j];
                if (partOf(control, other) || partOf(other, control))
                    continue;
                EXPECT_FALSE(control.rect.intersects(other.rect))
                    << control.what.toStdString() << " lies on " << other.what.toStdString();
            }
        }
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
    // Maximised: the screen's usable area with the window's frame inside it.
    window->showMaximized();
    const QRect maximised =
        QGuiApplication::primaryScreen()->availableGeometry().marginsRemoved(window->windowHandle()->frameMargins());
    ASSERT_TRUE(waitUntil([&] { return window->isMaximized() && window->geometry() == maximised; }));

    // Each side window alone, then all of them, as a person brings them out.
    const auto everyChoice = [this] {
        for (const QList<int>& out : QList<QList<int>>{{WindowIndexNavigator},
                                                       {WindowIndexLayer},
                                                       {WindowIndexLayer, WindowIndexNavigator},
                                                       {WindowIndexNavigator, WindowIndexFileManager, WindowIndexLayer}}) {
            SCOPED_TRACE(testing::Message() << out.size() << " side windows out, the last " << out.last());
            bringOut(out);
            expectControlsClear();
            expectCanvasClear();
            expectPaperWide();
            expectSideWindowsApart();
        }
    };
    // The frame manager opened by its key stays open through both layouts.
    QTest::keyClick(window->windowHandle(), Qt::Key_F);
    ASSERT_TRUE(waitUntil([] {
        const QWidget* frames = WindowManager::sharedWindowManager().windowAtIndex(WindowIndexPicManager);
        return frames && frames->isVisible();
    }));
    {
        SCOPED_TRACE("windowed");
        expectCanvasClear();
        everyChoice();
        expectPopUpsClear();
        // The gallery opens over the window but not over its title and menu bar, where the screen is tall
        // enough for it below them.
        PTMenuUpdate::windowMenuItemWithTag(104)->trigger();
        const QWidget* gallery = delegate->youtubeWindow();
        ASSERT_TRUE(gallery && gallery->isVisible());
        const QRect band = WindowTopBand::onScreen(window);
        if (QGuiApplication::primaryScreen()->availableGeometry().bottom() - band.bottom() >= gallery->height()) {
            EXPECT_FALSE(gallery->geometry().intersects(band));
        }
        PTMenuUpdate::windowMenuItemWithTag(104)->trigger();
    }
    {
        SCOPED_TRACE("full screen");
        // The "w" key, typed into the window.
        QTest::keyClick(window->windowHandle(), Qt::Key_W);
        // Laid out once the full-screen layer has faded in.
        ASSERT_TRUE(waitUntil([&] { return editor()->isFullScreen() && !editor()->findChild<QVariantAnimation*>(); }));
        EXPECT_TRUE(window->isFullScreen());
        bringOut({});
        expectCanvasClear();
        everyChoice();
        expectPopUpsClear();
    }
    QTest::keyClick(window->windowHandle(), Qt::Key_W);
    ASSERT_TRUE(waitUntil([&] { return !editor()->isFullScreen() && !editor()->findChild<QVariantAnimation*>(); }));
    EXPECT_TRUE(waitUntil([&] { return window->isMaximized() && window->geometry() == maximised; }))
        << "left full screen at " << window->geometry().width() << " x " << window->geometry().height();
    // On a screen from 1280 wide (on 1024 the smallest window reaches into the navigator's column).
    if (QGuiApplication::primaryScreen()->size().width() >= 1280) {
        SCOPED_TRACE("a small window under the layer panel alone");
        // At its smallest, reaching past the screen's right edge, beside the navigator's column: the layer panel
        // covers the desk from the right and leaves it a paper narrower than the least, the navigator covers
        // nothing. Giving way is for a desk covered from both sides: both stay out, in either order.
        window->showNormal();
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect small(QPoint(area.right() + 1 - window->minimumWidth() + kPastTheEdge, area.top() + kMenuBar * 2),
                          window->minimumSize());
        window->setGeometry(small);
        ASSERT_TRUE(waitUntil([&] { return !window->isMaximized() && window->geometry() == small; }));
        for (const QList<int>& out : QList<QList<int>>{{WindowIndexNavigator, WindowIndexLayer},
                                                       {WindowIndexLayer, WindowIndexNavigator}}) {
            SCOPED_TRACE(testing::Message() << "the last " << out.last());
            bringOut(out);
            EXPECT_EQ(editor()->sideRoom().left(), 0);
            EXPECT_GT(editor()->sideRoom().right(), 0);
            EXPECT_LT(editor()->outlets().drawContentView->width(), DeskLayout::kLeastPaperWidth);
            EXPECT_TRUE(editor()->isNavigatorExpression());
            EXPECT_TRUE(editor()->isLayerExpression());
        }
    }
    SecretStore::setShared(nullptr);
}

}  // namespace

