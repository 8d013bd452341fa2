#pragma once

#include "app/AppNotificationDelegate.h"
#include "app/ExportMenuActions.h"

#include <QList>
#include <QUrl>

#include <functional>

class QAction;

class QAction;

// The delegate's most derived level, the one the program makes: the main menu's actions. Its launch step
// puts the zoom items at the head of the Window menu. The edit and play items press the editor's matching
// desk buttons, so a menu command and a click are one and the same.
class AppActionDelegate : public AppNotificationDelegate {
    Q_OBJECT
public:
    AppActionDelegate(PTDataModel& model, PTUndoManager& undoManager, DocumentOpenRouter* router,
                      QObject* parent = nullptr);

    void applicationDidFinishLaunching() override;

    // Project menu.
    void openDocument();
    // Lists the project files (without making one current), read on a worker one at a time; the project
    // manager reloads once when the last is in.
    void ansyAddURLs(const QStringList& paths);
    void newDocument();
    void saveDocument();
    void saveAsDocument();
    // Window menu.
    void showFileBar();
    void showPicBar();
    // Shows or hides the gallery.
    void youtube();
    // The sender is a zoom item: the editor's window takes the degree its title names.
    void windowZoom(const QAction* sender);
    // Help menu: the maker's support page in the web browser, and the installed shortcut document in the
    // desktop's viewer for it.
    void showHelp();
    void shortCut();
    // Opens a web page or a file with the desktop's default handler; false when it could not.
    using UrlOpener = std::function<bool(const QUrl&)>;
    void setUrlOpener(UrlOpener opener) { m_urlOpener = std::move(opener); }
    // Export menu.
    ExportMenuActions& exportActions() { return m_exportActions; }

private:
    void connectMenu();
    void buildZoomItems();
    // Goes first on the way out: an export still running is cancelled before the windows and the editor go.
    ExportMenuActions m_exportActions;
    UrlOpener m_urlOpener;
    QList<QAction*> m_zoomItems;
};
