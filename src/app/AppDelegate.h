#pragma once

#include "app/RemoteAppDelegate.h"

#include <chrono>
#include <memory>

class DesktopViewController;
class PTDataModel;
class PTFileManagerViewController;
class PTFileManagerWindow;
class PTPicManagerViewcontroller;
class PTPicManagerWindow;
class PTMainWindow;
class ProjectSaver;
class PTUndoManager;
class QWidget;
class WriteFailureReporter;

// The application delegate's level above remote notifications: it makes the windows (the editor's window
// with its editor, the project manager's panel and the invisible root window that anchors the side
// windows), starts the services library, brings the windows up at launch and saves on the way out. It also
// tells the services library when the application is hidden (its editor window minimised) and when it
// quits, each of which ends an interval of usage time. The levels above add the application-wide observers
// and the menu actions; each level's launch runs its base's first. Main thread only.
class AppDelegate : public RemoteAppDelegate {
    Q_OBJECT
public:
    // The name and the application-store id under which the services library knows the application.
    static constexpr const char* kServicesName = "APP.MAC.PELTRA_MAC";
    static constexpr const char* kServicesAppID = "0";

    // Remote notifications come through NullPushChannel: this desktop has no channel for them.
    AppDelegate(PTDataModel& model, PTUndoManager& undoManager, QObject* parent = nullptr);
    ~AppDelegate() override;

    // Registers the windows in the window registry (main 1, project manager 3, root 0), binds the current
    // project to the editor, shows the editor's window, starts the services library once the window has
    // painted its first frame, and one second later tucks the project strip and the layer panel away (the
    // Window menu's tick follows).
    void applicationDidFinishLaunching() override;
    // The way out (quit, termination signal, end of the desktop session): a save asked for just before is
    // still made, the editor stores its pending change, and the stores and the project files being written are
    // waited for within the way out's limit (what they had not finished by then is named on the standard
    // error, their earlier files kept), then the model saves. Project files are not otherwise written. A write
    // that failed on the way is told before the application goes.
    virtual void applicationWillTerminate();
    // The Quit command, a termination signal and a close of the editor's window: the way out runs while the windows still show, so that the
    // alert of what could not be saved is seen over the window it speaks for, and then the application quits
    // (a quit closes every window first). Asked again while the way out waits for the person to read that
    // alert, the application ends at once, what was not read going to the standard error. The quit's limit
    // holds from its start for everything on the way out (QuitBudget): what the next start does again stops.
    void quitApplication();
    // How long the whole way out may take, from its start, before the program ends whatever still runs and
    // without the person having closed the alert that tells what could not be saved (ten seconds).
    void setQuitWaitLimit(std::chrono::milliseconds limit) { m_quitWaitLimit = limit; }

    PTMainWindow* mainWindow() const { return m_mainWindow.get(); }
    DesktopViewController* deskViewController() const;
    PTFileManagerWindow* fileWindow() const { return m_fileWindow.get(); }
    PTFileManagerViewController* fileViewController() const { return m_fileViewController; }
    PTPicManagerWindow* picWindow() const { return m_picWindow; }
    PTPicManagerViewcontroller* picViewController() const { return m_picViewController; }
    QWidget* rootWindow() const { return m_rootWindow.get(); }
    // Saves projects into project files for the Project menu and the project strip alike.
    ProjectSaver* projectSaver() const { return m_projectSaver; }

    // Shows the frame manager centred along the bottom of the screen that holds the editor's window (the
    // editor's pending change is stored first), or hides it and gives the editor's window the focus.
    void setIsPicManagerShown(bool shown);

protected:
    PTDataModel& dataModel() const { return m_model; }
    WriteFailureReporter& writeFailures() const { return *m_writeFailures; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void launchCollapseSidePanels();
    void startServices();

    PTDataModel& m_model;
    std::unique_ptr<PTMainWindow> m_mainWindow;
    // A tool window kept above the main window, but not among its widgets: the main window walks every widget of
    // its own at each paint of a faded control, and the strip holds a card for each of thousands of projects.
    std::unique_ptr<PTFileManagerWindow> m_fileWindow;
    PTFileManagerViewController* m_fileViewController = nullptr;  // owned by its window
    PTPicManagerWindow* m_picWindow = nullptr;  // a tool window of the main window, which owns it
    PTPicManagerViewcontroller* m_picViewController = nullptr;  // owned by its window
    ProjectSaver* m_projectSaver = nullptr;  // a child of the delegate
    std::unique_ptr<QWidget> m_rootWindow;
    std::unique_ptr<WriteFailureReporter> m_writeFailures;
    std::chrono::milliseconds m_quitWaitLimit;
    bool m_servicesStarted = false;
    // quitApplication has begun the way out, and has ended it.
    bool m_leaving = false;
    bool m_left = false;
};
