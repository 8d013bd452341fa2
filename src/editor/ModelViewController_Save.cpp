// ModelViewController: storing finished changes. The target of a change is fixed on the main thread when
// the change ends (the page and layer position, or the edited background, by the editor's mode), and the
// store queue writes it there, in order, whatever has been shown since.

#include "editor/ModelViewController.h"

#include "canvas/PressHold.h"
#include "canvas/Quartz2DDrawView.h"
#include "editor/EditorModeTable.h"
#include "model/ImageData.h"
#include "model/PTDataModel.h"
#include "model/PTUndoManager.h"
#include "model/ProjectDataModel.h"
#include "panels/ImageButton.h"
#include "panels/LayType.h"
#include "panels/LayerViewController.h"
#include "panels/PTMenuUpdate.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/QuitBudget.h"

#include <QAction>
#include <QMetaObject>

std::optional<StoreTarget> ModelViewController::currentTarget() const
{
    if (m_state == EditorStateBackground) {
        if (m_curEditBackgroundName.isEmpty())
            return std::nullopt;
        const BackgroundLibrary& library = m_dataModel.backgroundLibrary();
        return StoreTarget::onBackground(m_curEditBackgroundName,
                                         library.backgroundFullPathWithBackgroundName(m_curEditBackgroundName),
                                         library.backgroundIconFullPathWithBackgroundName(m_curEditBackgroundName));
    }
    if (m_cuPage == -1 || !m_prjModel)
        return std::nullopt;
    return StoreTarget::onPage(m_prjModel, m_cuPage, m_dataModel.layPosition());
}

void ModelViewController::drawViewFinishChanging(const FinishedChange& change)
{
    // A loaded image ends a change too, with nothing to store.
    if (!change.isEdit)
        return;
    const std::optional<StoreTarget> target = currentTarget();
    if (!target)
        return;
    storeChange(*target, change.image);
    // Stored as it stands: the re-save before the next page or layer change has nothing left to store,
    // and the history gets no second step for the same drawing.
    m_outlets.drawView->setIsEdit(false);
}

bool ModelViewController::queueChange()
{
    // Whatever comes after this store changes what a press still held on the desk acts on (another page,
    // layer or project, or the project written as it is now): the press ends first, as its release would, so
    // that a stroke is stored whole, with its own step, where it was drawn, and the rest of it draws nothing.
    PressHold::takeWithin(m_view);
    return queueCanvasChange();
}

bool ModelViewController::queueCanvasChange()
{
    if (!m_outlets.drawView->isEdit())
        return false;
    const std::optional<StoreTarget> target = currentTarget();
    if (target)
        storeChange(*target, m_outlets.drawView->image());
    m_outlets.drawView->setIsEdit(false);
    return target.has_value();
}

bool ModelViewController::saveData()
{
    const bool stored = queueChange();
    waitForStores();
    return stored;
}

ChangeStore::StoredWait ModelViewController::saveDataForProjectFile(const std::shared_ptr<ProjectDataModel>& project)
{
    queueChange();
    return m_store.storedWait(project);
}

void ModelViewController::waitForStores()
{
    m_store.waitForIdle();
}

void ModelViewController::applicationWillTerminate()
{
    saveData();
}

QStringList ModelViewController::saveDataBefore(QDeadlineTimer deadline)
{
    queueChange();
    // An import under way stops between two pictures as the program quits; the pages it made stay, and the
    // next start says how far it came. A session that only asks for the data to be saved lets it go on.
    if (QuitBudget::hasBegun()) {
        if (const std::optional<PictureImport::Result> cut = m_pictureImport.cutShortBy(deadline); cut && cut->project)
            m_dataModel.noteImportCutShort(cut->project->curProjectName(), cut->count, cut->pictures);
    }
    return m_store.waitForIdle(deadline) ? QStringList() : m_store.queuedPaths();
}

void ModelViewController::storeChange(const StoreTarget& target, const QImage& image)
{
    m_store.store(target, image, [this, target, image](bool stored) {
        QMetaObject::invokeMethod(
            this,
            [this, target, image, stored] {
                if (stored)
                    postStoreNotice(target, image, false);
                refreshUndoButtons();
            },
            Qt::QueuedConnection);
    });
}

void ModelViewController::postPaperUpdateNotification(bool undo)
{
    // A layer still being read reaches the layer panel through the page's own reads; waiting for it here
    // would hold the window.
    Quartz2DDrawView* canvas = m_outlets.drawView;
    if (const std::optional<StoreTarget> target = currentTarget())
        postStoreNotice(*target, canvas->isLoading() ? QImage() : canvas->image(), undo);
}

void ModelViewController::postStoreNotice(const StoreTarget& target, const QImage& image, bool undo)
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    if (target.isBackground()) {
        // The panel's background row shows the background being edited, not one stored late.
        if (m_state == EditorStateBackground && target.backgroundName == m_curEditBackgroundName)
            m_outlets.fullLayerVC->setLayerImage(ImageData::imageWithContentsOfFile(target.backgroundIconPath),
                                                 LayTypeBackground);
        // The projects that use the background, and their cards, follow each stroke, not only its end.
        backgroundDidFinishEditing(target.backgroundName);
        return;
    }
    if (!target.project)
        return;
    if (!image.isNull() && m_state != EditorStateBackground && target.project == m_prjModel
        && target.page == m_cuPage && target.layPosition == m_dataModel.layPosition()) {
        const bool middle = target.layPosition == LayPositionMiddleGround;
        // A read of the page's files that began before the store would bring the row back to what it was.
        m_pageLoader->supersede(middle ? PageImageLoader::MiddleGroundRow : PageImageLoader::ForegroundRow);
        m_outlets.fullLayerVC->setLayerImage(image, middle ? LayTypeMiddleGround : LayTypeForeground);
    }
    center.postNotification(kProjectDataModelDidChangeNotification, nullptr,
                            {{QStringLiteral("ProjectName"), target.project->curProjectName()},
                             {QStringLiteral("Page"), static_cast<qint32>(target.page)},
                             {QStringLiteral("Type"), QStringLiteral("PageEdit")},
                             {QStringLiteral("Undo"), undo}});
}

void ModelViewController::changeHistoryAfterStores(std::atomic<int>& onTheWay, std::function<void()> change)
{
    ++onTheWay;
    m_store.afterStores([this, &onTheWay, change = std::move(change)] {
        change();
        --onTheWay;
        QMetaObject::invokeMethod(this, [this] { refreshUndoButtons(); }, Qt::QueuedConnection);
    });
}

void ModelViewController::bindHistoryAfterStores(std::shared_ptr<ProjectDataModel> project)
{
    // By the name the project has then, as it may be renamed meanwhile.
    changeHistoryAfterStores(m_resetsOnTheWay, [&undo = m_undoManager, project = std::move(project)] {
        undo.setCurrentJobName(project ? project->curProjectName() : QString(), project);
    });
}

void ModelViewController::refreshUndoButtons()
{
    // What the mode offers, and only what the history holds: an enabled button always does something.
    const EditorModeSettings mode = EditorModeTable::settingsForState(m_state, false);
    // What is on its way to the history is there by the time an undo has waited for the stores: a step,
    // which also empties the redo history, or the fresh history of a project switch.
    const bool fresh = m_resetsOnTheWay > 0;
    const bool canUndo = m_stepsOnTheWay > 0 || (!fresh && m_undoManager.canUndo());
    const bool canRedo = m_stepsOnTheWay == 0 && !fresh && m_undoManager.canRedo();
    m_outlets.undoBtn->setEnabled(mode.undoRedoEnabled && canUndo);
    m_outlets.redoBtn->setEnabled(mode.undoRedoEnabled && canRedo);
    if (QAction* item = PTMenuUpdate::editMenuItemWithTag(1))
        item->setEnabled(mode.undoRedoMenuEnabled && canUndo);
    if (QAction* item = PTMenuUpdate::editMenuItemWithTag(2))
        item->setEnabled(mode.undoRedoMenuEnabled && canRedo);
}
