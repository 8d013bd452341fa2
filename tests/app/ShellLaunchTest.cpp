// The launch of the delegate chain, the window registry it fills, the main menu it wires and the way out.

#include "ShellFixture.h"

#include "app/PTFileManagerWindow.h"
#include "app/PTPicManagerWindow.h"
#include "app/TerminationSignals.h"
#include "LXSystem-sdk/LXDefaults.h"
#include "canvas/Quartz2DDrawView.h"
#include "editor/ModelViewOutlets.h"
#include "managers/PTPaperView.h"
#include "managers/PTPicManagerViewcontroller.h"
#include "model/ImageData.h"
#include "model/StoreQueue.h"
#include "panels/ImageButton.h"
#include "panels/PTMenuUpdate.h"
#include "panels/WindowIndex.h"
#include "panels/WindowManager.h"
#include "platform/NotificationNames.h"
#include "platform/Resources.h"
#include "platform/MemorySecretStore.h"
#include "platform/Settings.h"
#include "sharing/YoutubeManagerVC.h"
#include "sharing/YoutubeWindow.h"
#include "support/SpawnedTest.h"
#include "support/TestFolders.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <csignal>

#include <sys/wait.h>

namespace {

QStringList windowMenuHead()
{
    QStringList titles;
    for (const QAction* item : PTMenuUpdate::menuWithTag(MenuTagWindow)->actions()) {
        if (item->isSeparator())
            break;
        titles << item->text();
    }
    return titles;
}

using LaunchTest = ShellFixture;

// The files from outside wait for the whole launch: when the first arrives, every window is registered,
// the editor is bound and the menu is complete.
TEST_F(LaunchTest, FilesFromOutsideArriveOnceTheWholeLaunchIsDone)
{
    router.enqueue({projectFile(uniqueName(QStringLiteral("Queued")))});
    QObject probe;
    struct Seen {
        bool windows = false;
        bool bound = false;
        QStringList zoomItems;
    };
    std::optional<Seen> seen;
    NotificationCenter::defaultCenter().addObserver(
        kDocumentOpenNotification, &probe, [&](const Notification&) {
            const WindowManager& registry = WindowManager::sharedWindowManager();
            seen = Seen{registry.windowAtIndex(WindowIndexRoot) == delegate->rootWindow() &&
                            registry.windowAtIndex(WindowIndexMain) == delegate->mainWindow() &&
                            registry.windowAtIndex(WindowIndexFileManager) == delegate->fileWindow(),
                        editor()->prjModel() != nullptr, windowMenuHead()};
        });
    delegate = std::make_unique<AppActionDelegate>(model, undo, &router);
    // A large screen's limits, as the window would have found them.
    session().setZoomDegreeMin(1.0f);
    session().setZoomDegreeMax(1.3f);
    delegate->applicationDidFinishLaunching();
    EXPECT_FALSE(seen) << "delivered in a later turn of the loop";
    ASSERT_TRUE(waitUntil([&] { return seen.has_value(); }));
    EXPECT_TRUE(seen->windows);
    EXPECT_TRUE(seen->bound);
    EXPECT_EQ(seen->zoomItems, (QStringList{"Normal", "110%", "120%", "Max"}));
    EXPECT_EQ(WindowManager::sharedWindowManager().windowAtIndex(WindowIndexBrush), nullptr) << "never registered";
    EXPECT_TRUE(delegate->mainWindow()->isVisible());
    EXPECT_FALSE(delegate->rootWindow()->isVisible()) << "an anchor only";
}

// The services library writes its records (each write waits for the disk) and sends requests: none of it
// holds up the window, it starts once the window has painted its first frame.
TEST_F(LaunchTest, TheServicesStartOnceTheWindowHasShownItsFirstFrame)
{
    LXDefaults::remove(LXDefaults::kAppName);
    launch();
    EXPECT_FALSE(LXDefaults::contains(LXDefaults::kAppName)) << "started before the window showed";
    ASSERT_TRUE(waitUntil([] { return LXDefaults::contains(LXDefaults::kAppName); }));
    EXPECT_EQ(LXDefaults::text(LXDefaults::kAppName), QString::fromLatin1(AppDelegate::kServicesName));
}

TEST_F(LaunchTest, OneZoomOnlyLeavesNoZoomItemsAndNoLeadingSeparator)
{
    delegate = std::make_unique<AppActionDelegate>(model, undo, &router);
    session().setZoomDegreeMin(1.0f);
    session().setZoomDegreeMax(1.04f);
    delegate->applicationDidFinishLaunching();
    const QList<QAction*> items = PTMenuUpdate::menuWithTag(MenuTagWindow)->actions();
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.constFirst(), PTMenuUpdate::windowMenuItemWithTag(101));
}

// The window learns its frame after the launch and takes its limits again: the zoom items follow them, each
// once, with one separator before the window items while there are any.
TEST_F(LaunchTest, NewZoomLimitsRebuildTheZoomItems)
{
    delegate = std::make_unique<AppActionDelegate>(model, undo, &router);
    session().setZoomDegreeMin(1.0f);
    session().setZoomDegreeMax(1.3f);
    delegate->applicationDidFinishLaunching();
    const QMenu* menu = PTMenuUpdate::menuWithTag(MenuTagWindow);
    const qsizetype windowItems = menu->actions().size() - 5;
    const struct {
        float max;
        QStringList zoomItems;
    } steps[] = {
        {1.21f, {"Normal", "110%", "Max"}},
        {1.04f, {}},
        {1.3f, {"Normal", "110%", "120%", "Max"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.max);
        session().setZoomDegreeMax(step.max);
        Q_EMIT delegate->mainWindow()->zoomLimitsChanged();
        const qsizetype separators = step.zoomItems.isEmpty() ? 0 : 1;
        EXPECT_EQ(menu->actions().size(), windowItems + step.zoomItems.size() + separators);
        if (step.zoomItems.isEmpty())
            EXPECT_EQ(menu->actions().constFirst(), PTMenuUpdate::windowMenuItemWithTag(101));
        else
            EXPECT_EQ(windowMenuHead(), step.zoomItems);
    }
    menu->actions().at(1)->trigger();
    EXPECT_FLOAT_EQ(session().zoomDegree(), 1.1f) << "the rebuilt items zoom";
}

TEST_F(LaunchTest, ZoomItemsZoomTheWindowAndSetZoomEnableTouchesOnlyThem)
{
    delegate = std::make_unique<AppActionDelegate>(model, undo, &router);
    session().setZoomDegreeMin(1.0f);
    session().setZoomDegreeMax(1.3f);
    delegate->applicationDidFinishLaunching();
    NoticeSpy zoomed(kMainwindowDidZoomNotification);
    QAction* item110 = PTMenuUpdate::menuWithTag(MenuTagWindow)->actions().at(1);
    item110->trigger();
    EXPECT_FLOAT_EQ(session().zoomDegree(), 1.1f);
    // The frame of that degree, unless the desk's controls need more.
    EXPECT_EQ(delegate->mainWindow()->geometry().size(),
              QSize(1408, 825).expandedTo(delegate->mainWindow()->minimumSize()));
    item110->trigger();  // the degree it has already
    EXPECT_EQ(zoomed.notices.size(), 1);
    EXPECT_FALSE(delegate->mainWindow()->setZoomDegree(1.31f)) << "beyond the limit";

    // The menu updater reads the limits of the editor's session.
    PTMenuUpdate::setZoomEnable(false, session());
    for (const QAction* item : PTMenuUpdate::menuWithTag(MenuTagWindow)->actions()) {
        if (item->isSeparator())
            break;
        EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
    }
    for (const qint64 tag : {101, 102, 103})
        EXPECT_TRUE(PTMenuUpdate::windowMenuItemWithTag(tag)->isEnabled()) << tag;
    PTMenuUpdate::setZoomEnable(true, session());
    EXPECT_TRUE(item110->isEnabled());
}

TEST_F(LaunchTest, MenuItemsAreFoundByTagAndPressTheEditorsButtons)
{
    const std::shared_ptr<ProjectDataModel> project = model.currentProjectDataModel();
    ASSERT_NE(project, nullptr);
    while (project->imageCount() < 3)
        project->createImageAtPage(project->imageCount() + 1);
    launch();
    const struct {
        int menu;
        qint64 tag;
        const char* title;
    } items[] = {
        {MenuTagProject, 1, "Open..."},
        {MenuTagProject, 4, "Save As..."},
        {MenuTagEdit, 1, "Undo"},
        {MenuTagEdit, 2, "Redo"},
        {MenuTagEdit, 6, "Add Pages from Pictures..."},
        {MenuTagPlay, 3, "Loop"},
        {MenuTagPlay, 4, "Next Page"},
        {MenuTagPlay, 5, "Previous Page"},
        {MenuTagPlay, 6, "First Page"},
        {MenuTagPlay, 7, "Last Page"},
        {MenuTagWindow, 103, "Show Background Manager"},
        {MenuTagHelp, 1, "Peltra Help"},
        {MenuTagHelp, 2, "Keyboard Shortcuts"},
    };
    for (const auto& item : items) {
        SCOPED_TRACE(item.title);
        QAction* action = PTMenuUpdate::menuItemWithTag(item.menu, item.tag);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), QString::fromLatin1(item.title));
    }

    // The desk answers the Edit and Play items (their whole tables are the editor's tests): page steps
    // from the Play menu are steps of the history, which the Edit menu takes back.
    ASSERT_EQ(editor()->cuPage(), 3);
    EXPECT_FALSE(PTMenuUpdate::editMenuItemWithTag(1)->isEnabled()) << "nothing to undo yet";
    PTMenuUpdate::playMenuItemWithTag(6)->trigger();
    EXPECT_EQ(editor()->cuPage(), 1);
    PTMenuUpdate::playMenuItemWithTag(4)->trigger();
    EXPECT_EQ(editor()->cuPage(), 2);
    ASSERT_TRUE(PTMenuUpdate::editMenuItemWithTag(1)->isEnabled());
    PTMenuUpdate::editMenuItemWithTag(1)->trigger();
    EXPECT_EQ(editor()->cuPage(), 1);
    EXPECT_TRUE(PTMenuUpdate::editMenuItemWithTag(2)->isEnabled());
    PTMenuUpdate::playMenuItemWithTag(3)->trigger();
    EXPECT_TRUE(session().isCircle());
    EXPECT_EQ(PTMenuUpdate::playMenuItemWithTag(3)->text(), QStringLiteral("Play Once"));
    EXPECT_EQ(PTMenuUpdate::playMenuItemWithTag(8), nullptr);

    // The layer item offers the layer not drawn on, and switches to it.
    QAction* layer = PTMenuUpdate::editMenuItemWithTag(7);
    const ModelViewOutlets& o = editor()->outlets();
    for (const qint64 position : {LayPositionMiddleGround, LayPositionForeground}) {
        const qint64 other = position == LayPositionForeground ? LayPositionMiddleGround : LayPositionForeground;
        (position == LayPositionForeground ? o.foregroundBtn : o.middlegroundBtn)->click();
        ASSERT_EQ(model.layPosition(), position);
        EXPECT_EQ(layer->text(), position == LayPositionForeground ? QStringLiteral("Middle Ground")
                                                                   : QStringLiteral("Foreground"));
        layer->trigger();
        EXPECT_EQ(model.layPosition(), other);
    }
}

TEST_F(LaunchTest, TheProjectStripTogglesWithItsMenuTickAndTucksAwayASecondAfterLaunch)
{
    launch();
    const QRect screen = delegate->mainWindow()->screen()->geometry();
    PTFileManagerWindow* strip = delegate->fileWindow();
    QAction* tick = PTMenuUpdate::windowMenuItemWithTag(101);

    tick->trigger();  // opened before the collapse: it is tucked away all the same
    EXPECT_EQ(strip->x(), screen.x());
    EXPECT_TRUE(session().fileVisable());
    EXPECT_TRUE(tick->isChecked());
    ASSERT_TRUE(waitUntil([&] { return strip->x() == screen.x() - 218; }));
    EXPECT_TRUE(strip->isVisible()) << "its edge stays on screen";
    EXPECT_FALSE(session().fileVisable()) << "the collapse takes the tick with it";
    EXPECT_FALSE(tick->isChecked());

    strip->closeWindow();  // the panel's own close toggles through the same notice
    EXPECT_EQ(strip->x(), screen.x());
    tick->trigger();
    EXPECT_EQ(strip->x(), screen.x() - 218);
    EXPECT_FALSE(session().fileVisable());
    EXPECT_FALSE(tick->isChecked());
    EXPECT_EQ(strip->width(), 243);
}

TEST_F(LaunchTest, TheFrameManagerOpensAndClosesFromTheWindowMenu)
{
    launch();
    PTPicManagerWindow* panel = delegate->picWindow();
    EXPECT_EQ(WindowManager::sharedWindowManager().windowAtIndex(WindowIndexPicManager), panel);
    QAction* tick = PTMenuUpdate::windowMenuItemWithTag(102);
    const QRect screen = delegate->mainWindow()->screen()->geometry();

    tick->trigger();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(session().picVisable());
    EXPECT_TRUE(tick->isChecked());
    // Centred along the bottom of the editor's screen. Its own place, 25 points above the edge at its own
    // size, reaches up into the layer panel's on a screen 800 high (207 under the top, 217 high): it stands on
    // the edge at the frame strip's height instead, under the side windows.
    ASSERT_EQ(screen.height(), 800);
    EXPECT_EQ(panel->geometry().bottom(), screen.bottom());
    EXPECT_EQ(panel->height(), 252);
    EXPECT_LE(std::abs(panel->geometry().center().x() - screen.center().x()), 1);
    // Shown, it shows the current project's pages.
    PTPicManagerViewcontroller* frames = delegate->picViewController();
    ASSERT_TRUE(waitUntil([&] {
        const auto shown = editor()->prjModel();
        return shown && frames->paperArray().size() == shown->imageCount();
    }));

    panel->closeWindow();  // the panel's own close toggles through the same notice
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(session().picVisable());
    EXPECT_FALSE(tick->isChecked());

    // While a background is edited the frame manager does not open, and the tick stays as it was.
    model.setEditBackground(true);
    tick->trigger();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(tick->isChecked()) << "the tick follows the window, not the click";
    model.setEditBackground(false);
}

TEST_F(LaunchTest, InFullScreenTheFrameManagerIsAStripAlongTheScreensBottomAndKeepsItsTick)
{
    launch();
    PTPicManagerWindow* panel = delegate->picWindow();
    QAction* tick = PTMenuUpdate::windowMenuItemWithTag(102);
    editor()->changeToFullScreen(true, false);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();

    tick->trigger();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(tick->isChecked());
    EXPECT_TRUE(editor()->isPicViewExpression());
    // 5 below the bottom edge, the corner of the palette and the layer panel left free on a screen under 950
    // high.
    EXPECT_EQ(panel->geometry(), QRect(screen.x(), screen.bottom() + 1 + 5 - 252,
                                       screen.width() - (screen.height() < 950 ? 212 : 0), 252));
    // The strip has a close button of its own in full screen; a click on it through the panel's window
    // closes the panel and takes the tick with it.
    QPushButton* close = delegate->picViewController()->fullCloseBtn();
    ASSERT_TRUE(close->isVisible());
    EXPECT_FALSE(delegate->picViewController()->closeBtn()->isVisible());
    const QPointF at = close->mapTo(panel, QRectF(close->rect()).center());
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, at, panel->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(panel->windowHandle(), &event);
    }
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(tick->isChecked());
    EXPECT_FALSE(session().picVisable());
    tick->trigger();
    EXPECT_TRUE(panel->isVisible());
    tick->trigger();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(tick->isChecked());
    EXPECT_FALSE(session().picVisable());
    editor()->changeToFullScreen(false, false);
}

TEST_F(LaunchTest, TheGalleryTogglesWithItsMenuTickAndItsOwnClose)
{
    SecretStore::setShared(std::make_unique<MemorySecretStore>());
    launch();
    QAction* tick = PTMenuUpdate::windowMenuItemWithTag(104);
    ASSERT_NE(tick, nullptr);
    EXPECT_EQ(delegate->youtubeWindow(), nullptr) << "made when first wanted";
    tick->trigger();
    YoutubeWindow* gallery = delegate->youtubeWindow();
    ASSERT_NE(gallery, nullptr);
    EXPECT_TRUE(gallery->isVisible());
    EXPECT_TRUE(session().youtubeVisable());
    EXPECT_TRUE(tick->isChecked());

    gallery->viewController()->closeBtn()->click();
    EXPECT_FALSE(gallery->isVisible());
    EXPECT_FALSE(session().youtubeVisable());
    EXPECT_FALSE(tick->isChecked());
    tick->trigger();
    EXPECT_TRUE(gallery->isVisible());
    tick->trigger();
    EXPECT_FALSE(gallery->isVisible());
    EXPECT_FALSE(tick->isChecked());
    SecretStore::setShared(nullptr);
}

// The delegate takes its windows down before its QObject base would end its observations; a notice posted
// meanwhile (here by a widget of the project strip as it goes) must not reach the half-destroyed shell.
TEST_F(LaunchTest, NoticesPostedWhileTheWindowsGoReachNoHalfDestroyedShell)
{
    launch();
    auto* lastWords = new QObject(delegate->fileWindow());
    QObject::connect(lastWords, &QObject::destroyed, [] {
        NotificationCenter& center = NotificationCenter::defaultCenter();
        center.postNotification(kShowFileManagerNotification);
        center.postNotification(kUpdateFileManagerMenuNotification, nullptr,
                                {{QStringLiteral("visable"), true}});
    });
    NoticeSpy answers(kUpdateFileManagerMenuNotification);
    delegate.reset();
    EXPECT_EQ(answers.notices.size(), 1) << "only the one posted here: nobody was left to answer the toggle";
}

TEST(WindowRegistryTest, SlotsKeepTheirWindowAndHideOnlyTheNamedOne)
{
    WindowManager& registry = WindowManager::sharedWindowManager();
    QWidget panel;
    QWidget other;
    registry.setWindow(&panel, WindowIndexNavigator);
    registry.setWindow(nullptr, WindowIndexNavigator);
    EXPECT_EQ(registry.windowAtIndex(WindowIndexNavigator), &panel) << "null leaves the slot as it was";
    panel.show();
    other.show();
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.postNotification(kWindowShouldHiddenNotification);
    center.postNotification(kWindowShouldHiddenNotification, &registry);  // not a window
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(other.isVisible());
    center.postNotification(kWindowShouldHiddenNotification, static_cast<QWidget*>(&panel));
    EXPECT_FALSE(panel.isVisible());
    EXPECT_TRUE(other.isVisible());
    WindowManager::setHidden(false, &panel);
    EXPECT_TRUE(panel.isVisible());
}

// The way out stores the stroke still on the canvas and saves the model, without writing a project file.
TEST_F(LaunchTest, QuittingStoresThePendingStrokeThenSavesTheModel)
{
    launch();
    const QString file = root.filePath(QStringLiteral("Kept.pt"));
    ASSERT_TRUE(model.saveToPtFileWithURL(QUrl::fromLocalFile(file)));
    const auto contents = [&file] {
        QFile archive(file);
        return archive.open(QIODevice::ReadOnly) ? archive.readAll() : QByteArray();
    };
    const QByteArray saved = contents();
    Quartz2DDrawView* view = delegate->mainWindow()->drawView();
    ASSERT_TRUE(waitUntil([&] { return view->width() > 100; }));
    const QString name = model.currentProjectName();
    const auto current = model.currentProjectDataModel();
    ASSERT_NE(current, nullptr);
    const QString layPath = current->layFullPathAtPage(1, false, 2);
    stroke(view);
    delegate->applicationWillTerminate();

    PTDataModel reopened(defaults);
    EXPECT_EQ(reopened.currentProjectName(), name);
    const QImage lay = ImageData::imageWithContentsOfFile(layPath);
    ASSERT_FALSE(lay.isNull());
    EXPECT_GT(qAlpha(lay.pixel(640, 480)), 200);
    EXPECT_EQ(contents(), saved) << "the project file is written by Save only";
}

// The support page opens in the web browser and the shortcut document from where it is installed, both
// through the desktop's default handler; what that handler cannot open is told.
TEST_F(LaunchTest, HelpItemsOpenTheSupportPageAndTheInstalledShortcutDocument)
{
    Settings::setValue(QStringLiteral("SupportWebHost"), QStringLiteral("support.example.org"));
    launch();
    QList<QUrl> opened;
    delegate->setUrlOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    QAction* support = PTMenuUpdate::menuItemWithTag(MenuTagHelp, 1);
    ASSERT_NE(support, nullptr);
    EXPECT_TRUE(support->isEnabled());
    support->trigger();
    PTMenuUpdate::menuItemWithTag(MenuTagHelp, 2)->trigger();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://support.example.org/en/peltra/support.html")));
    ASSERT_TRUE(opened[1].isLocalFile());
    EXPECT_EQ(opened[1].toLocalFile(), Resources::path(QStringLiteral("Peltra for Mac shortcut.pdf")));
    QFile document(opened[1].toLocalFile());
    ASSERT_TRUE(document.open(QIODevice::ReadOnly));
    EXPECT_TRUE(document.read(5).startsWith("%PDF-"));

    delegate->setUrlOpener([](const QUrl&) { return false; });
    PTMenuUpdate::menuItemWithTag(MenuTagHelp, 2)->trigger();
    EXPECT_TRUE(closeAlertNaming(QStringLiteral("could not be opened")));
    Settings::reload();
}

const QString kSecondSignalVariable = QStringLiteral("PELTRA_SECOND_SIGNAL_COPY");

// The child's part: the way out has begun and main's watch of the signals is gone, as when main has returned, while
// a copy still runs on the store queue, whose last wait ends the process: a second SIGTERM comes during the copy.
TEST(TerminationSignalsChild, ASecondSignalWhileTheLastWaitRuns)
{
    const QString copy = qEnvironmentVariable(qPrintable(kSecondSignalVariable));
    if (copy.isEmpty())
        GTEST_SKIP() << "started by TerminationSignalsTest only";
    SpawnedTest::becomeChild();
    QuitBudget::begin(std::chrono::hours(1));
    {
        TerminationSignals terminations;
        ASSERT_TRUE(terminations.isInstalled());
    }
    StoreQueue::shared().async([copy] {
        std::raise(SIGTERM);
        QFile file(copy);
        if (file.open(QIODevice::WriteOnly))
            file.write("copied");
    });
}

TEST(TerminationSignalsTest, ASecondSignalOnTheWayOutDoesNotCutItsLastWaitShort)
{
    const QString copy = QDir(TestFolders::root()).filePath(QStringLiteral("copy"));
    const int status =
        SpawnedTest::run(QStringLiteral("TerminationSignalsChild.ASecondSignalWhileTheLastWaitRuns"), {{kSecondSignalVariable, copy}});
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(QFileInfo::exists(copy)) << "the copy under way was finished";
}

TEST(TerminationSignalsTest, ASignalBecomesAQuitRequestOnTheMainLoop)
{
    for (const int signalNumber : {SIGTERM, SIGHUP}) {
        TerminationSignals signalsWatcher;
        ASSERT_TRUE(signalsWatcher.isInstalled());
        QList<int> received;
        QObject::connect(&signalsWatcher, &TerminationSignals::terminationRequested,
                         [&received](int number) { received << number; });
        ASSERT_EQ(std::raise(signalNumber), 0);
        EXPECT_TRUE(received.isEmpty()) << "nothing runs inside the handler";
        ASSERT_TRUE(waitUntil([&] { return !received.isEmpty(); }));
        EXPECT_EQ(received, QList<int>{signalNumber});
    }
}

}  // namespace
