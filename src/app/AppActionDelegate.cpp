#include "app/AppActionDelegate.h"

#include "app/PTMainWindow.h"
#include "app/ProjectFileDialog.h"
#include "app/ZoomMenuItems.h"
#include "editor/DesktopViewController.h"
#include "model/PTDataModel.h"
#include "model/ProjectDataModel.h"
#include "panels/ActivityView.h"
#include "panels/ImageButton.h"
#include "panels/PTMenuUpdate.h"
#include "platform/LocalizedString.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>

#include <utility>

namespace {

// The busy indicator shows before a save starts, so it is on screen while the project is zipped.
constexpr int kSaveDelayMs = 100;

void onTriggered(QAction* item, QObject* context, const std::function<void()>& action)
{
    if (item)
        QObject::connect(item, &QAction::triggered, context, action);
}

// A menu item does what a click on the matching desk button does.
void pressing(QAction* item, ImageButton* button)
{
    if (item && button)
        QObject::connect(item, &QAction::triggered, button, &ImageButton::click);
}

QString recordedFile(const QString& recorded)
{
    return recorded.startsWith(QStringLiteral("file:")) ? QUrl(recorded).toLocalFile() : recorded;
}

}  // namespace

AppActionDelegate::AppActionDelegate(PTDataModel& model, PTUndoManager& undoManager, DocumentOpenRouter* router,
                                     QObject* parent)
    : AppNotificationDelegate(model, undoManager, router, parent)
    , m_exportActions(model, deskViewController(), fileViewController(), mainWindow())
{
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(kSaveDelayMs);
    connect(&m_saveTimer, &QTimer::timeout, this, &AppActionDelegate::runPendingSave);
    connectMenu();
}

void AppActionDelegate::applicationDidFinishLaunching()
{
    AppNotificationDelegate::applicationDidFinishLaunching();
    buildZoomItems();
}

void AppActionDelegate::connectMenu()
{
    onTriggered(PTMenuUpdate::menuItemWithTag(MenuTagApp, 0), this,
                [] { QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection); });
    onTriggered(PTMenuUpdate::projectMenuItemWithTag(1), this, [this] { openDocument(); });
    onTriggered(PTMenuUpdate::projectMenuItemWithTag(2), this, [this] { newDocument(); });
    onTriggered(PTMenuUpdate::projectMenuItemWithTag(3), this, [this] { saveDocument(); });
    onTriggered(PTMenuUpdate::projectMenuItemWithTag(4), this, [this] { saveAsDocument(); });

    const ModelViewOutlets& o = deskViewController()->outlets();
    const std::pair<qint64, ImageButton*> editItems[] = {
        {1, o.undoBtn}, {2, o.redoBtn}, {3, o.frameNewBtn}, {4, o.frameCopyBtn}, {5, o.frameDeleteBtn},
        {6, o.frameAddBtn}};
    for (const auto& [tag, button] : editItems)
        pressing(PTMenuUpdate::editMenuItemWithTag(tag), button);
    // The layer item offers the layer not being drawn on.
    onTriggered(PTMenuUpdate::editMenuItemWithTag(7), this, [this] {
        const ModelViewOutlets& outlets = deskViewController()->outlets();
        const bool foreground = dataModel().layPosition() == LayPositionForeground;
        (foreground ? outlets.middlegroundBtn : outlets.foregroundBtn)->click();
    });
    const std::pair<qint64, ImageButton*> playItems[] = {
        {1, o.playBtn}, {2, o.reseveBtn}, {3, o.loopBtn}, {4, o.stepForward}, {5, o.stepBackward},
        {6, o.firstFrameBtn}, {7, o.lastFrameBtn}};
    for (const auto& [tag, button] : playItems)
        pressing(PTMenuUpdate::playMenuItemWithTag(tag), button);

    // The ticks follow the windows, not the clicks: the window's answer to the toggle sets them.
    QAction* fileItem = PTMenuUpdate::windowMenuItemWithTag(101);
    onTriggered(fileItem, this, [this, fileItem] {
        fileItem->setChecked(deskViewController()->session().fileVisable());
        showFileBar();
    });
    QAction* picItem = PTMenuUpdate::windowMenuItemWithTag(102);
    onTriggered(picItem, this, [this, picItem] {
        picItem->setChecked(deskViewController()->session().picVisable());
        showPicBar();
    });
    onTriggered(PTMenuUpdate::windowMenuItemWithTag(103), this, [this] { deskViewController()->selectBackground(); });

    onTriggered(PTMenuUpdate::menuItemWithTag(MenuTagExport, 1), this, [this] { m_exportActions.exportVideoTo(); });
}

void AppActionDelegate::buildZoomItems()
{
    QMenu* menu = PTMenuUpdate::menuWithTag(MenuTagWindow);
    if (!menu)
        return;
    const EditorSession::Zoom zoom = deskViewController()->session().zoom();
    const QStringList titles = ZoomMenuItems::titles(zoom.min, zoom.max);
    if (titles.isEmpty()) {
        // One zoom only: the separator that would divide the zoom items from the rest goes as well.
        if (!menu->actions().isEmpty())
            menu->removeAction(menu->actions().constFirst());
        return;
    }
    for (qsizetype i = 0; i < titles.size(); ++i) {
        auto* item = new QAction(titles.at(i), menu);
        connect(item, &QAction::triggered, this, [this, item] { windowZoom(item); });
        menu->insertAction(menu->actions().value(i), item);
    }
}

void AppActionDelegate::windowZoom(const QAction* sender)
{
    const EditorSession::Zoom zoom = deskViewController()->session().zoom();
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

void AppActionDelegate::openDocument()
{
    const std::unique_ptr<QFileDialog> dialog = ProjectFileDialog::openDialog(mainWindow());
    if (dialog->exec() != QDialog::Accepted)
        return;
    mainWindow()->show();
    // One at a time, in the panel's order: of two new files with one name the first is listed and the second
    // then skipped like any listed name.
    for (const QString& path : dialog->selectedFiles()) {
        const ProjectFileOpener::Result result = opener().append(path);
        if (result.outcome == ProjectFileOpener::Outcome::RefusedName ||
            result.outcome == ProjectFileOpener::Outcome::Failed)
            alert(result.message);
    }
    postFileManagerNeedUpdataNotificaton();
}

void AppActionDelegate::newDocument()
{
    mainWindow()->show();
    dataModel().createProject(QStringLiteral("untiled"), std::nullopt);
    postFileManagerNeedUpdataNotificaton();
    dataModel().setEditBackground(false);
    NotificationCenter::defaultCenter().postNotification(kCurrentDataModelUpdateNotification);
}

void AppActionDelegate::saveDocument()
{
    if (dataModel().documentCurrentIndex() == -1)
        return;
    ActivityView::beginAnimationWithTitle(LocalizedString(QStringLiteral("Save...")));
    scheduleSave([this] { ansySaveToFile(); });
}

void AppActionDelegate::saveAsDocument()
{
    const PTDataModel::CurrentProject current = dataModel().currentProject();
    if (current.index == -1)
        return;
    const QString file = recordedFile(current.ptFilePath);
    const std::unique_ptr<QFileDialog> dialog =
        ProjectFileDialog::saveDialog(mainWindow(), file.isEmpty() ? QString() : QFileInfo(file).absolutePath(),
                                      file.isEmpty() ? current.name : QFileInfo(file).fileName());
    if (dialog->exec() != QDialog::Accepted || dialog->selectedUrls().isEmpty())
        return;
    const QUrl url = dialog->selectedUrls().constFirst();
    ActivityView::beginAnimationWithTitle(LocalizedString(QStringLiteral("Save...")));
    scheduleSave([this, url] { ansySaveToFileWithUrl(url); });
}

void AppActionDelegate::scheduleSave(std::function<void()> save)
{
    m_pendingSave = std::move(save);
    m_saveTimer.start();
}

void AppActionDelegate::runPendingSave()
{
    m_saveTimer.stop();
    if (const std::function<void()> save = std::exchange(m_pendingSave, nullptr))
        save();
}

void AppActionDelegate::applicationWillTerminate()
{
    runPendingSave();
    AppNotificationDelegate::applicationWillTerminate();
}

void AppActionDelegate::flushCurrentProject()
{
    deskViewController()->saveData();
    if (const std::shared_ptr<ProjectDataModel> project = dataModel().currentProjectDataModel())
        project->saveData();
}

void AppActionDelegate::ansySaveToFile()
{
    flushCurrentProject();
    QString error;
    QString file = recordedFile(dataModel().cuttentPTFilePath());
    if (!file.isEmpty()) {
        dataModel().saveToPtFile(&error);
    } else {
        // The project has no file yet.
        const std::unique_ptr<QFileDialog> dialog =
            ProjectFileDialog::saveDialog(mainWindow(), QString(), QStringLiteral("untilted"));
        if (dialog->exec() == QDialog::Accepted && !dialog->selectedUrls().isEmpty()) {
            file = dialog->selectedUrls().constFirst().toLocalFile();
            dataModel().saveToPtFileWithURL(dialog->selectedUrls().constFirst(), &error);
        }
    }
    ActivityView::stopAnimation();
    if (!error.isEmpty())
        saveFailed(file, error);
}

void AppActionDelegate::ansySaveToFileWithUrl(const QUrl& url)
{
    flushCurrentProject();
    QString error;
    dataModel().saveToPtFileWithURL(url, &error);
    ActivityView::stopAnimation();
    if (!error.isEmpty())
        saveFailed(url.toLocalFile(), error);
}

void AppActionDelegate::saveFailed(const QString& path, const QString& error)
{
    alert(QStringLiteral("\"%1\" could not be saved. %2").arg(QFileInfo(path).fileName(), error));
}
