#pragma once

#include "app/AppDelegate.h"
#include "app/ProjectFileOpener.h"
#include "app/RefusalReport.h"
#include "sharing/YoutubeWindow.h"

#include <QPointer>

class DocumentOpenRouter;
struct Notification;

// The delegate's second level: the application-wide observers. Project files opened from outside arrive
// as "DocumentOpenNotification" (the router holds them back until these observers are in place); the
// Window menu's toggles arrive as "ShowFileManagerNotification"; a zoom of the editor's window as
// "MainwindowDidZoomNotification".
class AppNotificationDelegate : public AppDelegate {
    Q_OBJECT
public:
    // The router may be null (no files from outside); it must outlive the delegate.
    AppNotificationDelegate(PTDataModel& model, PTUndoManager& undoManager, DocumentOpenRouter* router,
                            QObject* parent = nullptr);
    // The observers go before the base tears the windows down: a notice posted while they go must not reach
    // a delegate that is half gone.
    ~AppNotificationDelegate() override;

    // After the base's launch: registers the observers, then lets the router deliver its queue.
    void applicationDidFinishLaunching() override;

    // "DocumentOpenNotification": makes the file's project current, opening it first (on a worker) when the
    // list lacks it; a refused name or a file that does not open is told in an alert, together with the other
    // files refused while more were on their way.
    void addURL(const Notification& notice);
    // Asks the project manager to reload its cards (from any thread).
    static void postFileManagerNeedUpdataNotificaton();
    // "ShowFileManagerNotification": shows or tucks away the project strip and posts the new flag.
    void changeFileManager();
    // "ShowPicManagerNotification": shows or hides the frame manager and posts the new flag; while a background
    // is edited the frame manager only closes.
    void changePicManager();
    // "MainwindowDidZoomNotification": the navigator redraws its mark for the new canvas size.
    void windowDidZoom();
    // "ShowYoutubeManagerNotification": shows or hides the gallery (made at its first showing, so that the
    // keyring is read only when the gallery is wanted) and posts the new flag.
    void changeYoutubeManager();
    // Null until the gallery is first shown.
    YoutubeWindow* youtubeWindow() const { return m_youtubeWindow; }

    // The road every project file takes into the list.
    ProjectFileOpener& opener() { return m_opener; }

protected:
    // Tells the user in the application's alert, over the editor's window.
    void alert(const QString& message, const QString& titleKey = QStringLiteral("Warning"));
    // Where the files that were not opened are told.
    RefusalReport& refusals() { return m_refusals; }

private:
    // A file from outside is handled: the editor binds the project now current, the strip reloads.
    void fileOpened(const ProjectFileOpener::Result& result);

    QPointer<DocumentOpenRouter> m_router;
    QPointer<YoutubeWindow> m_youtubeWindow;  // a tool window of the main window, which owns it
    ProjectFileOpener m_opener;
    RefusalReport m_refusals;
};
