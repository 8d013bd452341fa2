/*
 * Connects the application-wide notices to the editor and its side windows once launch has
 * finished, and carries project files opened from outside through ProjectFileOpener. A file's URL
 * goes from addURL to the opener. Its result comes back to fileOpened, which either hands a
 * refusal to the RefusalReport or ends the opening page and posts the model and strip updates. The
 * window toggles read the current flag from the editor session, flip it and post the new value so
 * the menu's tick follows.
 */
#include "app/AppNotificationDelegate.h"

#include "app/DocumentOpenRouter.h"
#include "app/OpenedProjectReport.h"
#include "app/PTMainWindow.h"
#include "editor/DesktopViewController.h"
#include "model/PTDataModel.h"
#include "panels/AlertView.h"
#include "platform/LocalizedString.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"

// The report counts as busy while the opener is not idle or the router still holds pending paths,
// so refusals from one batch of files wait and are told together.
AppNotificationDelegate::AppNotificationDelegate(PTDataModel& model, PTUndoManager& undoManager,
                                                 DocumentOpenRouter* router, QObject* parent)
    : AppDelegate(model, undoManager, parent)
    , m_router(router)
    , m_opener(model)
    , m_refusals(mainWindow(), [this] { return !m_opener.isIdle() || (m_router && !m_router->pendingPaths().isEmpty()); })
{
    connect(&m_opener, &ProjectFileOpener::opened, this, &AppNotificationDelegate::fileOpened);
    // What files that opened held that could not be used as it was; those added together in one alert.
    connect(&m_opener, &ProjectFileOpener::looked, this, [this](const QStringList& told) {
        // An empty list means every opened file was usable as it was, and no alert is shown.
        if (!told.isEmpty())
            alert(OpenedProjectReport::combined(told), QStringLiteral("OpenedDamagedTitle"));
    });
    // The first page of a file being opened is shown on the desk if the editor exists, until
    // fileOpened ends it.
    connect(&m_opener, &ProjectFileOpener::openingPageRead, this, [this](const QImage& page, const QString& name) {
        if (DesktopViewController* desk = deskViewController())
            desk->showOpeningPage(page, name);
    });
}

AppNotificationDelegate::~AppNotificationDelegate()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

void AppNotificationDelegate::applicationDidFinishLaunching()
{
    // The base's launch runs first, binding the project and showing the editor's window, before
    // any of these handlers can be reached.
    AppDelegate::applicationDidFinishLaunching();
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(kDocumentOpenNotification, this,
                       [this](const Notification& notice) { addURL(notice); });
    center.addObserver(kShowFileManagerNotification, this,
                       [this](const Notification&) { changeFileManager(); });
    center.addObserver(kShowPicManagerNotification, this, [this](const Notification&) { changePicManager(); });
    center.addObserver(kMainwindowDidZoomNotification, this,
                       [this](const Notification&) { windowDidZoom(); });
    center.addObserver(kShowYoutubeManagerNotification, this,
                       [this](const Notification&) { changeYoutubeManager(); });
    if (m_router) {
        // A later start of the program brings this one's window forward.
        connect(m_router, &DocumentOpenRouter::activationRequested, this, [this] {
            mainWindow()->raise();
            mainWindow()->activateWindow();
        });
        // Delivery starts only now, with every observer registered, so a queued file is not posted
        // before anyone listens for it.
        m_router->startDelivering();
    }
}

void AppNotificationDelegate::addURL(const Notification& notice)
{
    // A notice without a "url" entry yields an empty QUrl, which is passed to the opener as it is.
    m_opener.open(notice.userInfo.value(QStringLiteral("url")).toUrl());
}

void AppNotificationDelegate::fileOpened(const ProjectFileOpener::Result& result)
{
    DesktopViewController* desk = deskViewController();
    // Both outcomes leave the project list as it was; the refusal is collected rather than alerted
    // now, so it can join others from the same batch.
    if (result.outcome == ProjectFileOpener::Outcome::RefusedName ||
        result.outcome == ProjectFileOpener::Outcome::Failed) {
        // The project that was current before is shown again, as it was.
        if (desk)
            desk->endOpeningPage();
        m_refusals.add({result});
        return;
    }
    // The canvas comes back, and the editor stores its pending change and binds the project that is now
    // current, before anything is painted again.
    if (desk)
        desk->endOpeningPage();
    NotificationCenter::defaultCenter().postNotification(kCurrentDataModelUpdateNotification);
    postFileManagerNeedUpdataNotificaton();
    // A project opened under a changed name is told with the opener's own message.
    if (result.outcome == ProjectFileOpener::Outcome::OpenedRenamed)
        alert(result.message, QStringLiteral("ProjectOpenedAsTitle"));
    // The files refused before this one are told once the last file on its way is handled.
    m_refusals.tellWhenQuiet();
}

void AppNotificationDelegate::postFileManagerNeedUpdataNotificaton()
{
    // Posting through the main thread lets workers call this; the notice carries an empty
    // user-info map.
    MainThread::runOnMain([] {
        NotificationCenter::defaultCenter().postNotification(kFileManagerNeedUpdataNotification,
                                                             nullptr, QVariantMap());
    });
}

void AppNotificationDelegate::changeFileManager()
{
    // The new visibility is the opposite of the session's flag, and the same value goes to the
    // menu.
    const bool show = !deskViewController()->session().fileVisable();
    deskViewController()->setIsFileViewExpression(show);
    NotificationCenter::defaultCenter().postNotification(kUpdateFileManagerMenuNotification,
                                                         nullptr, {{QStringLiteral("visable"), show}});
}

void AppNotificationDelegate::changeYoutubeManager()
{
    const bool shown = deskViewController()->session().youtubeVisable();
    // Made at first use as a child of the main window; the QPointer becomes null if that window is
    // destroyed, and a later call makes it again.
    if (!m_youtubeWindow)
        m_youtubeWindow = new YoutubeWindow(mainWindow());
    m_youtubeWindow->setIsVisible(!shown);
    // Hiding gives the focus back to the editor's window; showing brings the gallery forward and
    // focuses it.
    if (shown) {
        mainWindow()->activateWindow();
    } else {
        m_youtubeWindow->raise();
        m_youtubeWindow->activateWindow();
    }
    NotificationCenter::defaultCenter().postNotification(kUpdateYoutubeManagerMenuNotification, nullptr,
                                                         {{QStringLiteral("visable"), !shown}});
}

void AppNotificationDelegate::changePicManager()
{
    DesktopViewController* desk = deskViewController();
    EditorSession& session = desk->session();
    // While a background is edited and the frame manager is hidden, the notice is ignored and no
    // menu flag is posted.
    if (dataModel().editBackground() && !session.picVisable())
        return;
    const bool show = !session.picVisable();
    // In full screen the desk lays the frame manager out as a strip along the bottom of the screen.
    if (desk->isFullScreen()) {
        desk->setIsPicViewExpression(show);
        // Showing calls saveData, as setIsPicManagerShown stores the pending change before it
        // shows in windowed mode.
        if (show)
            desk->saveData();
    } else {
        setIsPicManagerShown(show);
    }
    NotificationCenter::defaultCenter().postNotification(kUpdatePicManagerMenuNotification, nullptr,
                                                         {{QStringLiteral("visable"), show}});
}

void AppNotificationDelegate::windowDidZoom()
{
    deskViewController()->needUpdateDrawView();
}

void AppNotificationDelegate::alert(const QString& message, const QString& titleKey)
{
    // The alert has only an OK button and no handler; the title is looked up from its key.
    AlertView::alertViewWithTitle(LocalizedString(titleKey), message,
                                  LocalizedString(QStringLiteral("OK")), QString(), nullptr, {})
        ->showOverWindow(mainWindow());
}
