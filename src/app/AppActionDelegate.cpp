/*
 * Wires the main menu's items, found by their tags, to the delegate, the editor's desk, the main
 * window and the export actions. The constructor routes export failures to the write-failure
 * reporter, connects the menu, and sends each batch the project opener appends to the refusals
 * list before the file manager is told to update. At launch the zoom items are built at the head
 * of the Window menu, and they are rebuilt whenever the main window's zoom limits change. Help and
 * the shortcut document open through a replaceable opener, which alerts when it reports failure.
 */
#include "app/AppActionDelegate.h"

#include "app/HeldWindowQuit.h"
#include "app/PTMainWindow.h"
#include "app/WriteFailureReporter.h"
#include "app/ZoomMenuItems.h"
#include "editor/DesktopViewController.h"
#include "managers/ProjectFileDialog.h"
#include "managers/ProjectSaver.h"
#include "model/PTDataModel.h"
#include "model/ProjectDataModel.h"
#include "panels/PTMenuUpdate.h"
#include "platform/LocalizedString.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/Resources.h"
#include "platform/Settings.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMenu>

#include <utility>

namespace {

// Read by connectMenu to enable the support item and by showHelp to build the address; an empty
// value disables the item and makes showHelp do nothing.
constexpr const char* kSupportHostSetting = "SupportWebHost";
// The keyboard-shortcut document among the installed resources.
const QString kShortcutDocument = QStringLiteral("Peltra for Mac shortcut.pdf");

// A missing item is skipped quietly; the connection goes away with context.
void onTriggered(QAction* item, QObject* context, const std::function<void()>& action)
{
    if (item)
        QObject::connect(item, &QAction::triggered, context, action);
}

}  // namespace

// The export actions take the controllers and window of the base, which is built first; the
// default opener hands addresses to QDesktopServices until setUrlOpener replaces it.
AppActionDelegate::AppActionDelegate(PTDataModel& model, PTUndoManager& undoManager, DocumentOpenRouter* router,
                                     QObject* parent)
    : AppNotificationDelegate(model, undoManager, router, parent)
    , m_exportActions(model, deskViewController(), fileViewController(), mainWindow())
    , m_urlOpener([](const QUrl& url) { return QDesktopServices::openUrl(url); })
{
    m_exportActions.setFailureAlert([this](const QString& title, const QString& message, const QString& path) {
        writeFailures().tell(title, message, path);
    });
    connectMenu();
    new HeldWindowQuit(PTMenuUpdate::menuItemWithTag(MenuTagApp, 0), this);
    connect(&opener(), &ProjectFileOpener::appended, this, [this](const QList<ProjectFileOpener::Result>& results) {
        refusals().add(results);
        postFileManagerNeedUpdataNotificaton();
    });
}

void AppActionDelegate::applicationDidFinishLaunching()
{
    AppNotificationDelegate::applicationDidFinishLaunching();
    buildZoomItems();
    // UniqueConnection keeps a second launch call from connecting the rebuild twice.
    connect(mainWindow(), &PTMainWindow::zoomLimitsChanged, this, &AppActionDelegate::buildZoomItems,
            Qt::UniqueConnection);
}

void AppActionDelegate::connectMenu()
{
    // Queued, so the quit runs after the trigger handler returns rather than inside the menu's
    // signal.
    onTriggered(PTMenuUpdate::menuItemWithTag(MenuTagApp, 0), this,
                [this] { QMetaObject::invokeMethod(this, &AppDelegate::quitApplication, Qt::QueuedConnection); });
    onTriggered(PTMenuUpdate::projectMenuItemWithTag(1), this, [this] { openDocument(); });
    onTriggered(PTMenuUpdate::projectMenuItemWithTag(2), this, [this] { newDocument(); });
    onTriggered(PTMenuUpdate::projectMenuItemWithTag(3), this, [this] { saveDocument(); });
    onTriggered(PTMenuUpdate::projectMenuItemWithTag(4), this, [this] { saveAsDocument(); });

    // The Edit and Play menus are the desk's: it answers each item by its tag.
    for (qint64 tag = 1; tag <= 7; ++tag) {
        // Tags 1 through 7 of each menu; the item is captured so the desk can tell which one was
        // pressed.
        QAction* editItem = PTMenuUpdate::editMenuItemWithTag(tag);
        onTriggered(editItem, this, [this, editItem] { deskViewController()->editMenuPressed(editItem); });
        QAction* playItem = PTMenuUpdate::playMenuItemWithTag(tag);
        onTriggered(playItem, this, [this, playItem] { deskViewController()->playMenuPressed(playItem); });
    }

    // The ticks follow the windows, not the clicks: the window's answer to the toggle sets them.
    QAction* fileItem = PTMenuUpdate::windowMenuItemWithTag(101);
    onTriggered(fileItem, this, [this, fileItem] {
        // The tick is overwritten with the session's visibility as read before showFileBar posts
        // its notification.
        fileItem->setChecked(deskViewController()->session().fileVisable());
        showFileBar();
    });
    QAction* picItem = PTMenuUpdate::windowMenuItemWithTag(102);
    onTriggered(picItem, this, [this, picItem] {
        picItem->setChecked(deskViewController()->session().picVisable());
        showPicBar();
    });
    onTriggered(PTMenuUpdate::windowMenuItemWithTag(103), this, [this] { deskViewController()->selectBackground(); });
    QAction* galleryItem = PTMenuUpdate::windowMenuItemWithTag(104);
    onTriggered(galleryItem, this, [this, galleryItem] {
        galleryItem->setChecked(deskViewController()->session().youtubeVisable());
        youtube();
    });

    QAction* supportItem = PTMenuUpdate::menuItemWithTag(MenuTagHelp, 1);
    onTriggered(supportItem, this, [this] { showHelp(); });
    // The setting is read once here, so a host set later does not enable the item.
    if (supportItem)
        supportItem->setEnabled(!Settings::string(QString::fromLatin1(kSupportHostSetting)).isEmpty());
    onTriggered(PTMenuUpdate::menuItemWithTag(MenuTagHelp, 2), this, [this] { shortCut(); });

    // Each export item calls its ExportMenuActions operation.
    onTriggered(PTMenuUpdate::menuItemWithTag(MenuTagExport, 1), this, [this] { m_exportActions.exportVideoTo(); });
    onTriggered(PTMenuUpdate::menuItemWithTag(MenuTagExport, 2), this,
                [this] { m_exportActions.exportVideoToFacebook(); });
    onTriggered(PTMenuUpdate::menuItemWithTag(MenuTagExport, 3), this,
                [this] { m_exportActions.exportVideoToYoutube(); });
}

void AppActionDelegate::buildZoomItems()
{
    QMenu* menu = PTMenuUpdate::menuWithTag(MenuTagWindow);
    if (!menu)
        return;
    // Built again when the window learns its frame and with it new limits: the earlier items go first.
    qDeleteAll(std::exchange(m_zoomItems, {}));
    const EditorSession::Zoom zoom = deskViewController()->session().zoom();
    const QStringList titles = ZoomMenuItems::titles(zoom.min, zoom.max);
    const QList<QAction*> rest = menu->actions();
    // Once the old zoom items are gone, a separator at the head is the one an earlier build put
    // between the zoom items and the rest.
    const bool separated = !rest.isEmpty() && rest.constFirst()->isSeparator();
    if (titles.isEmpty()) {
        // One zoom only: the separator that would divide the zoom items from the rest goes as well.
        if (separated)
            menu->removeAction(rest.constFirst());
        return;
    }
    if (!separated)
        menu->insertSeparator(rest.value(0));
    for (qsizetype i = 0; i < titles.size(); ++i) {
        auto* item = new QAction(titles.at(i), menu);
        connect(item, &QAction::triggered, this, [this, item] { windowZoom(item); });
        // Each item goes before position i, so the titles keep their order at the head: with
        // titles A and B over [separator, X], the menu becomes [A, separator, X] and then [A, B,
        // separator, X].
        menu->insertAction(menu->actions().value(i), item);
        m_zoomItems << item;
    }
}

void AppActionDelegate::windowZoom(const QAction* sender)
{
    const EditorSession::Zoom zoom = deskViewController()->session().zoom();
    // The title is mapped back with the current limits, which match the ones the items were built
    // with because a change of limits rebuilds them.
    mainWindow()->setZoomDegree(ZoomMenuItems::degreeForTitle(sender->text(), zoom.min, zoom.max));
}

void AppActionDelegate::showFileBar()
{
    NotificationCenter::defaultCenter().postNotification(kShowFileManagerNotification);
}

void AppActionDelegate::showPicBar()
{
    NotificationCenter::defaultCenter().postNotification(kShowPicManagerNotification);
}

void AppActionDelegate::youtube()
{
    NotificationCenter::defaultCenter().postNotification(kShowYoutubeManagerNotification);
}

void AppActionDelegate::openDocument()
{
    // The dialog is freed on every return; a cancel leaves the window as it was.
    const std::unique_ptr<QFileDialog> dialog = ProjectFileDialog::openDialog(mainWindow());
    if (dialog->exec() != QDialog::Accepted)
        return;
    mainWindow()->show();
    ansyAddURLs(dialog->selectedFiles());
}

void AppActionDelegate::ansyAddURLs(const QStringList& paths)
{
    opener().append(paths);
}

void AppActionDelegate::newDocument()
{
    mainWindow()->show();
    // The file manager is notified after the project exists, and the data-model notification
    // follows once editing of the background is off.
    dataModel().createProject(QStringLiteral("untiled"), std::nullopt);
    postFileManagerNeedUpdataNotificaton();
    dataModel().setEditBackground(false);
    NotificationCenter::defaultCenter().postNotification(kCurrentDataModelUpdateNotification);
}

void AppActionDelegate::saveDocument()
{
    projectSaver()->saveDocument();
}

void AppActionDelegate::saveAsDocument()
{
    projectSaver()->saveAsDocument();
}

void AppActionDelegate::showHelp()
{
    const QString host = Settings::string(QString::fromLatin1(kSupportHostSetting));
    if (host.isEmpty())
        return;
    QUrl page;
    // Only the host comes from the setting; an invalid address or an opener that returns false
    // shows the alert.
    page.setScheme(QStringLiteral("https"));
    page.setHost(host);
    page.setPath(QStringLiteral("/en/peltra/support.html"));
    if (!page.isValid() || !m_urlOpener(page))
        alert(LocalizedString(QStringLiteral("HelpNotOpenedAlert")));
}

void AppActionDelegate::shortCut()
{
    // Opened where it is installed: a copy in the user's documents could open someone else's file of that name.
    const QString document = Resources::path(kShortcutDocument);
    // An empty path, meaning the resource was not found, gives the same alert as an opener that
    // fails.
    if (document.isEmpty() || !m_urlOpener(QUrl::fromLocalFile(document)))
        alert(LocalizedString(QStringLiteral("HelpNotOpenedAlert")));
}
