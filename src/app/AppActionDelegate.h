#pragma once

#include "app/AppNotificationDelegate.h"
#include "app/ExportMenuActions.h"

#include <QTimer>

#include <functional>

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
    // A save asked for just before quitting still happens, before the base stores and saves.
    void applicationWillTerminate() override;

    // Project menu.
    void openDocument();
    void newDocument();
    void saveDocument();
    void saveAsDocument();
    // Window menu.
    void showFileBar();
    void showPicBar();
    // The sender is a zoom item: the editor's window takes the degree its title names.
    void windowZoom(const QAction* sender);
    // Export menu.
    ExportMenuActions& exportActions() { return m_exportActions; }

private:
    void connectMenu();
    void buildZoomItems();
    // The editor's pending change and the project's property list go to disk before a project file is made.
    void flushCurrentProject();
    // Saves to the project's recorded file, or asks for one when it has none; the busy indicator stops.
    void ansySaveToFile();
    void ansySaveToFileWithUrl(const QUrl& url);
    // A failed save is told; the file as it was before stays.
    void saveFailed(const QString& path, const QString& error);
    // The busy indicator shows a moment before a save runs; the save waits here until then.
    void scheduleSave(std::function<void()> save);
    void runPendingSave();

    QTimer m_saveTimer;
    std::function<void()> m_pendingSave;
    // Goes first on the way out: an export still running is cancelled before the windows and the editor go.
    ExportMenuActions m_exportActions;
};
