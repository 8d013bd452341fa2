#include "app/AppDelegate.h"

#include "app/NullPushChannel.h"
#include "app/PTFileManagerWindow.h"
#include "app/PTPicManagerWindow.h"
#include "app/PTMainWindow.h"
#include "app/StartRecoveryReport.h"
#include "app/WriteFailureReporter.h"
#include "canvas/PressHold.h"
#include "editor/DesktopViewController.h"
#include "LXSystem-sdk/LXNotificationNames.h"
#include "LXSystem-sdk/LXSystemManager.h"
#include "managers/PTFileManagerViewController.h"
#include "managers/PTPicManagerViewcontroller.h"
#include "managers/ProjectSaver.h"
#include "model/PTDataModel.h"
#include "panels/WindowIndex.h"
#include "panels/WindowManager.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/QuitBudget.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

namespace {

constexpr int kCollapseDelayMs = 1000;

}  // namespace

AppDelegate::AppDelegate(PTDataModel& model, PTUndoManager& undoManager, QObject* parent)
    : RemoteAppDelegate(std::make_unique<NullPushChannel>(), parent)
    , m_model(model)
    , m_mainWindow(std::make_unique<PTMainWindow>(model, undoManager))
    , m_fileWindow(std::make_unique<PTFileManagerWindow>())
    , m_fileViewController(new PTFileManagerViewController(model, m_fileWindow.get()))
    , m_picWindow(new PTPicManagerWindow(m_mainWindow.get()))
    , m_picViewController(
          new PTPicManagerViewcontroller(model, undoManager, m_mainWindow->editor()->session(), m_picWindow))
    , m_projectSaver(new ProjectSaver(model, this))
    , m_quitWaitLimit(WriteFailureReporter::kQuitWaitLimit)
{
    // The main window is the registry's from the start: an alert raised while the program starts belongs to it
    // and shows with it, among them the failures of writes made before this (while the model was built), which
    // the reporter hears as it is made.
    WindowManager::sharedWindowManager().setWindow(m_mainWindow.get(), WindowIndexMain);
    m_writeFailures = std::make_unique<WriteFailureReporter>(m_mainWindow.get());
    // Before the archive is made, the editor's pending change reaches the project's folder.
    m_projectSaver->setFlush([this](const std::shared_ptr<ProjectDataModel>& project) {
        return deskViewController()->saveDataForProjectFile(project);
    });
    m_projectSaver->setWindow(m_mainWindow.get());
    m_projectSaver->setFailureAlert([this](const QString& title, const QString& message, const QString& path) {
        m_writeFailures->tell(title, message, path);
    });
    m_fileWindow->setTransientParent(m_mainWindow.get());
    m_fileViewController->setProjectSaver(m_projectSaver);
    m_fileWindow->setViewcontroller(m_fileViewController, m_fileViewController->view());
    m_picWindow->setViewcontroller(m_picViewController);
    // A quit that did not come through quitApplication (the last window closed) takes the way out here.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (m_left)
            return;
        QuitBudget::begin(m_quitWaitLimit);
        applicationWillTerminate();
    });
    connect(qApp, &QGuiApplication::commitDataRequest, this, &AppDelegate::applicationWillTerminate);
    m_mainWindow->installEventFilter(this);
}

AppDelegate::~AppDelegate() = default;

DesktopViewController* AppDelegate::deskViewController() const
{
    return m_mainWindow->editor();
}

void AppDelegate::applicationDidFinishLaunching()
{
    RemoteAppDelegate::applicationDidFinishLaunching();

    WindowManager& registry = WindowManager::sharedWindowManager();
    registry.setWindow(m_mainWindow.get(), WindowIndexMain);
    if (const std::shared_ptr<ProjectDataModel> project = m_model.currentProjectDataModel())
        deskViewController()->setPrjModel(project);
    registry.setWindow(m_fileWindow.get(), WindowIndexFileManager);
    registry.setWindow(m_picWindow, WindowIndexPicManager);

    // The root window stays unmapped: a 1 x 1 window has no faithful form under X11 window managers. It only
    // anchors what the registry hands out as slot 0.
    m_rootWindow = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    m_rootWindow->setObjectName(QStringLiteral("rootWindow"));
    m_rootWindow->setGeometry(0, 0, 1, 1);
    registry.setWindow(m_rootWindow.get(), WindowIndexRoot);

    m_mainWindow->show();
    m_mainWindow->raise();
    m_mainWindow->activateWindow();
    // Lists the start found damaged or lost and rebuilt are told once, over the window now shown, once the
    // listed projects are read on their workers.
    m_model.projectsRead().then(this, [this] {
        QTimer::singleShot(0, this, [this] { StartRecoveryReport::tell(m_model, m_mainWindow.get()); });
    });
    // The services library writes its records to disk (each write waits for the disk) and sends its first
    // requests: none of it is on the first frame, so it starts once the window has painted it. A window
    // that is not exposed (started on another desktop) still starts them with the strip's collapse.
    m_mainWindow->windowHandle()->installEventFilter(this);
    QTimer::singleShot(kCollapseDelayMs, this, &AppDelegate::startServices);
    // The strip is tucked away one second after launch, also when the user has opened it meanwhile.
    QTimer::singleShot(kCollapseDelayMs, this, &AppDelegate::launchCollapseSidePanels);
}

void AppDelegate::startServices()
{
    if (m_servicesStarted)
        return;
    m_servicesStarted = true;
    m_mainWindow->windowHandle()->removeEventFilter(this);
    LXSystemManager::sharedManager().startLXBy(QString::fromLatin1(kServicesName), QString::fromLatin1(kServicesAppID));
}

bool AppDelegate::eventFilter(QObject* watched, QEvent* event)
{
    // The window paints its first frame as it handles its first exposure; the services start in the next
    // turn of the loop.
    const QWindow* window = m_mainWindow->windowHandle();
    if (watched == window && event->type() == QEvent::Expose && window->isExposed())
        QTimer::singleShot(0, this, &AppDelegate::startServices);
    // The desktop has no "hide the application": its editor window minimised is the nearest thing. An interval
    // of usage that the services never began is not ended, and a quit ends none: a run that was never
    // hidden records no usage.
    if (watched == m_mainWindow.get() && event->type() == QEvent::WindowStateChange && m_mainWindow->isMinimized() &&
        m_servicesStarted)
        LXNotificationNames::post(LXNotificationNames::kApplicationDidHide, this);
    // Closing the editor's window ends the program: it takes the way out of Quit, with the window still up.
    if (watched == m_mainWindow.get() && event->type() == QEvent::Close && !m_leaving) {
        event->ignore();
        QMetaObject::invokeMethod(this, &AppDelegate::quitApplication, Qt::QueuedConnection);
        return true;
    }
    return RemoteAppDelegate::eventFilter(watched, event);
}

void AppDelegate::launchCollapseSidePanels()
{
    DesktopViewController* desk = deskViewController();
    desk->setIsFileViewExpression(false);
    desk->setIsLayerExpression(false);
    // The Window menu's tick follows the strip, also when the user opened it before the collapse.
    NotificationCenter::defaultCenter().postNotification(kUpdateFileManagerMenuNotification, nullptr,
                                                         {{QStringLiteral("visable"), false}});
}

void AppDelegate::setIsPicManagerShown(bool shown)
{
    if (!shown) {
        m_mainWindow->activateWindow();
        m_picWindow->setIsVisible(false);
        return;
    }
    // Along the bottom of the screen that holds the editor's window, clear of the side windows.
    m_picWindow->setGeometry(deskViewController()->frameManagerPlace(m_picWindow->size()));
    m_picWindow->setIsVisible(true);
    m_picWindow->raise();
    m_picWindow->activateWindow();
    // The edited layer is written before the frame manager shows the pages.
    deskViewController()->saveData();
}

void AppDelegate::quitApplication()
{
    if (m_leaving && !m_left) {
        // Asked again while the way out runs: its wait ends now, and the first request quits.
        m_writeFailures->cutWait();
        return;
    }
    if (!m_leaving) {
        m_leaving = true;
        // From here the way out has its one budget: work that the next start does again stops, and the
        // program ends at its deadline whatever still runs.
        QuitBudget::begin(m_quitWaitLimit);
        applicationWillTerminate();
        m_left = true;
    }
    QCoreApplication::quit();
}

void AppDelegate::applicationWillTerminate()
{
    // A press still held (a stroke under way when a key or a signal quits) ends first, as its release would:
    // what it drew is saved with the rest.
    PressHold::takeAll();
    // The whole way out is held to the limit from its start (the quit's budget; a session that only asks for
    // the data to be saved gets one of its own), with a reserve for what the program does once the report is
    // over. The drawing's stores and the project files being written are waited for until then, and what
    // they had not finished is named on the standard error.
    QDeadlineTimer deadline = QuitBudget::hasBegun() ? QuitBudget::deadline() : QDeadlineTimer(m_quitWaitLimit);
    deadline -= WriteFailureReporter::kQuitEndReserve.count();
    m_projectSaver->runPendingSave();
    QStringList unfinished = deskViewController()->saveDataBefore(deadline);
    unfinished += m_projectSaver->waitForSaves(deadline);
    // An install of the built-in libraries still under way is left: the next start installs what it had not.
    if (!m_model.isInstallingLibraries())
        m_model.waitForLibraries();
    m_model.saveData();
    // A session that only asks for the data to be saved goes on: what is unfinished then still finishes.
    if (QuitBudget::hasBegun())
        WriteFailureReporter::tellUnfinished(unfinished);
    m_writeFailures->reportBeforeQuit(deadline);
}
