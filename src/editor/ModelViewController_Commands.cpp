// ModelViewController: the desk's one button action and the commands it runs, the status toast, and the
// delete-or-clear chooser with its confirmations. Every command that changes the page list first waits for
// the store queue, so that its history entry lands after the strokes drawn before it; a page step and a
// layer's visibility switch queue their entries behind the stores instead, and the images a switch or a
// copy leaves to be drawn are drawn there too, so that neither holds the window.

#include "editor/ModelViewController.h"

#include "canvas/BrushType.h"
#include "canvas/Quartz2DDrawView.h"
#include "editor/BrushKnobPanel.h"
#include "editor/EditorToast.h"
#include "media/PTPlayView.h"
#include "model/PTDataModel.h"
#include "model/PTUndoManager.h"
#include "model/ProjectDataModel.h"
#include "panels/AlertView.h"
#include "panels/DeleteAlertView.h"
#include "panels/ImageButton.h"
#include "panels/SheetWindow.h"
#include "platform/LocalizedString.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/SpecGeometry.h"

#include <QMetaObject>
#include <QSignalBlocker>

// One row of the button action: the outlet, whether it waits while a background is edited, and what it
// does (the sender is the outlet, already in its state after the press).
struct ModelViewController::CommandRow {
    ImageButton* (*outlet)(const ModelViewController& editor);
    bool onlyWithoutBackground;
    void (*command)(ModelViewController& editor, ImageButton* sender);
};

namespace {

template <ImageButton* ModelViewOutlets::*Outlet>
ImageButton* outlet(const ModelViewController& editor)
{
    return editor.outlets().*Outlet;
}

// The change notice of a page of a project.
void postChangeNotice(const ProjectDataModel& project, qint64 page, const QString& type)
{
    const QVariantMap info = {{QStringLiteral("ProjectName"), project.curProjectName()},
                              {QStringLiteral("Page"), static_cast<qint32>(page)},
                              {QStringLiteral("Type"), type}};
    NotificationCenter::defaultCenter().postNotification(kProjectDataModelDidChangeNotification, nullptr, info);
}

// The store worker's drawing of a page's snapshot and icon from its layers (ProjectDataModel::redrawPageImages),
// after the stores before it, and the save of the change that asked for it, with them or alone when there
// was nothing to draw. The page's notice follows on the editor's thread once the images are there (with
// `onlyWhenDrawn`, only when there were any to draw).
std::function<void()> pageImagesJob(ModelViewController* editor, std::shared_ptr<ProjectDataModel> project, qint64 page,
                                    bool onlyWhenStale, bool onlyWhenDrawn)
{
    return [editor, project = std::move(project), page, onlyWhenStale, onlyWhenDrawn] {
        const bool drawn = project->redrawPageImages(page, onlyWhenStale);
        project->saveDataInBackground();
        if (!drawn && onlyWhenDrawn)
            return;
        QMetaObject::invokeMethod(
            editor, [project, page] { postChangeNotice(*project, page, QStringLiteral("PageEdit")); },
            Qt::QueuedConnection);
    };
}

}  // namespace

const std::vector<ModelViewController::CommandRow>& ModelViewController::commandRows()
{
    using O = ModelViewOutlets;
    using E = ModelViewController;
    // The order decides: the first equal outlet wins.
    static const std::vector<CommandRow> rows = {
        {outlet<&O::safeFrameBtn>, false, [](E& e, ImageButton*) { e.setNeedSafeFrame(!e.needSafeFrame()); }},
        {outlet<&O::fullNavigatorBtn>, false,
         [](E& e, ImageButton*) { e.setIsNavigatorExpression(!e.isNavigatorExpression()); }},
        {outlet<&O::displayABtn>, true, [](E& e, ImageButton*) { e.showDisplayState(DisplayStateA); }},
        {outlet<&O::displayBBtn>, true, [](E& e, ImageButton*) { e.showDisplayState(DisplayStateB); }},
        {outlet<&O::displayCBtn>, true, [](E& e, ImageButton*) { e.showDisplayState(DisplayStateC); }},
        {outlet<&O::undoBtn>, false, [](E& e, ImageButton*) { e.undoRedo(true); }},
        {outlet<&O::redoBtn>, false, [](E& e, ImageButton*) { e.undoRedo(false); }},
        {outlet<&O::firstFrameBtn>, true, [](E& e, ImageButton*) { e.stepPage(PageStep::First); }},
        {outlet<&O::stepBackward>, true, [](E& e, ImageButton*) { e.stepPage(PageStep::Previous); }},
        {outlet<&O::reseveBtn>, true, [](E& e, ImageButton* b) { e.playButtonPressed(b, true); }},
        {outlet<&O::loopBtn>, true, [](E& e, ImageButton*) { e.loopPressed(); }},
        {outlet<&O::playBtn>, true, [](E& e, ImageButton* b) { e.playButtonPressed(b, false); }},
        {outlet<&O::stepForward>, true, [](E& e, ImageButton*) { e.stepPage(PageStep::Next); }},
        {outlet<&O::lastFrameBtn>, true, [](E& e, ImageButton*) { e.stepPage(PageStep::Last); }},
        {outlet<&O::eraseBtn>, false, [](E& e, ImageButton*) { e.brushSelected(BrushTypeEraser); }},
        {outlet<&O::penBtn>, false, [](E& e, ImageButton*) { e.brushSelected(BrushTypePen); }},
        {outlet<&O::brush1Btn>, false, [](E& e, ImageButton*) { e.brushSelected(BrushTypeBrush1); }},
        {outlet<&O::brush2Btn>, false, [](E& e, ImageButton*) { e.brushSelected(BrushTypeBrush2); }},
        {outlet<&O::brush3Btn>, false, [](E& e, ImageButton*) { e.brushSelected(BrushTypeBrush3); }},
        {outlet<&O::brush4Btn>, false, [](E& e, ImageButton*) { e.brushSelected(BrushTypeBrush4); }},
        {outlet<&O::brush5Btn>, false, [](E& e, ImageButton*) { e.brushSelected(BrushTypeBrush5); }},
        {outlet<&O::fillToolBtn>, false, [](E& e, ImageButton*) { e.brushSelected(BrushTypeFill); }},
        {outlet<&O::openBackgroundBtn>, true, [](E& e, ImageButton* b) { e.switchBackground(b->isChecked()); }},
        // Unlike the desk, the layer panel can press the lay switches while a background is edited; they
        // wait then, or the canvas that stands for the background would load a page's layer.
        {outlet<&O::openMiddleGroundBtn>, true,
         [](E& e, ImageButton* b) { e.switchLay(LayPositionMiddleGround, b->isChecked()); }},
        {outlet<&O::openForeGroundBtn>, true,
         [](E& e, ImageButton* b) { e.switchLay(LayPositionForeground, b->isChecked()); }},
        {outlet<&O::frameNewBtn>, false, [](E& e, ImageButton*) { e.newPage(); }},
        {outlet<&O::frameAddBtn>, false, [](E& e, ImageButton*) { e.loadFrames(); }},
        {outlet<&O::frameCopyBtn>, false, [](E& e, ImageButton*) { e.duplicatePage(); }},
        {outlet<&O::frameDeleteBtn>, false, [](E& e, ImageButton*) { e.openDeleteChooser(DeleteAlertActionDelete); }},
        {outlet<&O::frameClearBtn>, false, [](E& e, ImageButton*) { e.openDeleteChooser(DeleteAlertActionClear); }},
        {outlet<&O::middlegroundBtn>, false, [](E& e, ImageButton*) { e.setLayPosition(LayPositionMiddleGround); }},
        {outlet<&O::foregroundBtn>, false, [](E& e, ImageButton*) { e.setLayPosition(LayPositionForeground); }},
        {[](const E& e) { return e.brushKnobs()->ecPressureBtn(); }, false,
         [](E& e, ImageButton* b) { e.m_session.setSizeEnablePressure(b->isChecked()); }},
        {[](const E& e) { return e.brushKnobs()->eoPressureBtn(); }, false,
         [](E& e, ImageButton* b) { e.m_session.setOpacityEnablePressure(b->isChecked()); }},
    };
    return rows;
}

void ModelViewController::connectCommandButtons()
{
    for (const CommandRow& row : commandRows()) {
        ImageButton* button = row.outlet(*this);
        connect(button, &QAbstractButton::clicked, this, [this, button] { buttonPressed(button); });
    }
}

void ModelViewController::buttonPressed(QObject* sender)
{
    const bool editingBackground = m_dataModel.editBackground();
    for (const CommandRow& row : commandRows()) {
        ImageButton* button = row.outlet(*this);
        if (sender != button)
            continue;
        if (row.onlyWithoutBackground && editingBackground) {
            // Nothing happens, and a switch the press turned shows so: it turns back.
            if (button->isCheckable()) {
                const QSignalBlocker quiet(button);
                button->setChecked(!button->isChecked());
            }
            return;
        }
        row.command(*this, button);
        return;
    }
}

// --- Commands ---

void ModelViewController::beginStep()
{
    // A stroke still held is stored before the step, and comes before it in the history.
    saveData();
    // The history moves its page by what it records; it starts from the page the user is on, so that an
    // undo shows the page the step concerns.
    m_undoManager.setCuPage(m_cuPage);
}

bool ModelViewController::pageListEditable() const
{
    // While a background is edited the canvas stands for it: a page change would load a page's layer into
    // it, and the next store would write that layer over the background. The desk disables these
    // commands then; code that presses them directly gets nothing either.
    return m_prjModel && m_state != EditorStateBackground;
}

void ModelViewController::stepPage(PageStep step)
{
    if (!m_prjModel)
        return;
    // A stroke still held is stored on the page it was drawn on, and its step comes before the page's.
    queueChange();
    ProjectDataModel& project = *m_prjModel;
    const qint64 count = project.imageCount();
    // dup(p): the repeat count of the run that holds p, 0 for page 0.
    const auto dup = [&project](qint64 page) { return project.keyFrameDupCountWithPage(page); };
    const struct {
        qint64 target;
        const char* toastKey;
    } steps[] = {
        {1, "FirstFrameAlert"},
        {m_cuPage - dup(m_cuPage - 1), "PreViousFrameAlert"},
        {m_cuPage + dup(m_cuPage), "NextFrameAlert"},
        {count - dup(count) + 1, "LastFrameAlert"},
    };
    const auto& chosen = steps[static_cast<int>(step)];
    // Recorded behind the stores still under way, whose entries come first, instead of waiting for them.
    changeHistoryAfterStores(m_stepsOnTheWay, [&undo = m_undoManager, from = m_cuPage, to = chosen.target] {
        undo.setCuPage(from);
        undo.addTempWithPageSet(from, to);
    });
    saveAndGotoPage(chosen.target);
    refreshUndoButtons();
    showAlertWithTitle(LocalizedString(QString::fromLatin1(chosen.toastKey)));
}

void ModelViewController::playButtonPressed(ImageButton* button, bool reverse)
{
    playPressed(reverse);
    // On, and offering to stop, exactly while the player plays in the button's direction.
    const PTPlayView* player = m_outlets.playView;
    button->setChecked(player->isPlaying() && player->isReserve() == reverse);
}

void ModelViewController::switchBackground(bool open)
{
    // The layer panel's eye presses the switch whatever it shows: a project without a background has
    // nothing to switch, and no step to record.
    if (!hasBackground()) {
        const QSignalBlocker quiet(m_outlets.openBackgroundBtn);
        m_outlets.openBackgroundBtn->setChecked(m_prjModel && m_prjModel->isOpenOfBackground());
        return;
    }
    beginStep();
    m_undoManager.addTempWithBackgroundOpen(open);
    m_prjModel->setBackgroundOpen(open);
    m_prjModel->saveDataInBackground();
    updateBGImageWithPage(m_cuPage);
    applyBackgroundTagsByVisibility(open);
    postModelChange(QStringLiteral("ModelEdit"));
}

void ModelViewController::switchLay(qint64 position, bool open)
{
    if (!m_prjModel)
        return;
    const std::shared_ptr<ProjectDataModel> project = m_prjModel;
    const qint64 page = m_cuPage;
    // Recorded behind the stores still under way, whose entries come first, instead of waiting for them.
    changeHistoryAfterStores(m_stepsOnTheWay, [&undo = m_undoManager, page, position, open] {
        undo.setCuPage(page);
        undo.addTempWithLayposition(position, open, page);
    });
    project->setLayOpenAtPage(page, position, open);
    // Redrawing and writing the page's snapshot and icon is the store worker's, after the stores before it;
    // it saves the project with them (a switch kept in memory alone would be lost with a crash). The panels
    // hear of the switch once its images are there to show.
    m_store.afterStores(pageImagesJob(this, project, page, true, false));
    updateLaysWithPage(m_cuPage);
    refreshUndoButtons();
}

void ModelViewController::newPage()
{
    if (!pageListEditable())
        return;
    beginStep();
    const qint64 page = m_cuPage + m_prjModel->keyFrameDupCountWithPage(m_cuPage);
    m_undoManager.addTempWithPageNew(page);
    m_prjModel->createImageAtPage(page);
    saveAndGotoPage(page);
    showAlertWithTitle(LocalizedString(QStringLiteral("NewFrameAlert")));
    postModelChange(QStringLiteral("ModelEdit"));
}

void ModelViewController::duplicatePage()
{
    if (!pageListEditable())
        return;
    saveData();
    beginStep();
    const qint64 runEnd = m_cuPage + m_prjModel->keyFrameDupCountWithPage(m_cuPage) - 1;
    m_undoManager.addTempWithPagesCopy({runEnd});
    bool imagesLeft = false;
    m_prjModel->copyImageAtPage(runEnd, &imagesLeft);
    if (imagesLeft) {
        // The copy's snapshot and icon are drawn by the store worker; its thumbnails follow once they are.
        m_store.afterStores(pageImagesJob(this, m_prjModel, runEnd + 1, false, true));
    }
    gotoPage(runEnd + 1);
    showAlertWithTitle(LocalizedString(QStringLiteral("DuplicateAlert")));
    postModelChange(QStringLiteral("ModelEdit"));
}

void ModelViewController::deleteCurPaper()
{
    if (!pageListEditable())
        return;
    saveData();
    beginStep();
    m_undoManager.addTempWithPagesDelete({m_cuPage}, {});
    m_prjModel->deleteImageAtPage(m_cuPage, false);
    gotoPage(m_cuPage - m_prjModel->keyFrameDupCountWithPage(m_cuPage - 1));
    showAlertWithTitle(QStringLiteral("Delete Paper"));
    postModelChange(QStringLiteral("ModelEdit"));
}

void ModelViewController::postModelChange(const QString& type)
{
    // Each command that posts it has recorded a step, which the undo button offers at once, and its redo
    // shows the page the command went to.
    m_undoManager.setCuPageAfterStep(m_cuPage);
    refreshUndoButtons();
    postChangeNotice(*m_prjModel, m_cuPage, type);
}

// --- Toast ---

EditorToast& ModelViewController::toast()
{
    if (!m_toast)
        m_toast = new EditorToast(m_outlets.drawContentView);
    return *m_toast;
}

void ModelViewController::showAlertWithTitle(const QString& title)
{
    toast().showAlertWithTitle(title);
}

void ModelViewController::beginAlertWithTitle(const QString& title)
{
    toast().beginAlertWithTitle(title);
}

void ModelViewController::stopAlert()
{
    toast().stopAlert();
}

// --- Delete or clear ---

void ModelViewController::openDeleteChooser(DeleteAlertAction preferred)
{
    if (m_deleteChooser)
        return;
    // The chooser lies over the desk's overlay in a window of its own, modal to the desk's: nothing on the
    // desk, in its side windows or in the menus changes the page while it asks. That window shows the desk as
    // it was when asked, beneath the chooser's panel.
    QWidget* desk = m_view->window();
    QWidget* overlay = m_outlets.outView;
    auto* sheet = new SheetWindow(SheetWindow::ownerFor(desk));
    sheet->setObjectName(QStringLiteral("deleteChooserWindow"));
    sheet->setGeometry(QRect(overlay->mapToGlobal(QPoint(0, 0)), overlay->size()));
    sheet->setBackdrop(desk->grab(QRect(overlay->mapTo(desk, QPoint(0, 0)), overlay->size())).toImage());
    m_deleteSheet = sheet;
    // It asks about the project shown: opening another one takes the question away.
    sheet->setAbout(m_prjModel.get());
    // Closed by the window manager, the chooser is cancelled and can be opened again.
    connect(sheet, &SheetWindow::cancelRequested, this, &ModelViewController::closeDeleteChooser);
    m_deleteChooser =
        DeleteAlertView::deleteAlertViewWithFrame(QRectF(QPointF(0, 0), QSizeF(overlay->size())), sheet);
    m_deleteChooser->setDelegate(this);
    m_deleteChooser->deleteBtn()->setEnabled(m_state != EditorStateBackground);
    m_deleteChooser->setDefaultAction(preferred);
    m_deleteChooser->setFocus();
    sheet->present();
}

void ModelViewController::closeDeleteChooser()
{
    if (m_deleteChooser) {
        m_deleteChooser->setDelegate(nullptr);
        m_deleteChooser->removeFromSuperview();
        m_deleteChooser = nullptr;
    }
    // The chooser usually asks from inside one of its own events, so its window goes once that is done.
    if (SheetWindow* sheet = m_deleteSheet) {
        sheet->dismiss();
        sheet->deleteLater();
        m_deleteSheet = nullptr;
    }
}

PageQuestion ModelViewController::questionNow() const
{
    return {m_prjModel, m_cuPage, m_dataModel.layPosition(), m_state, m_curEditBackgroundName};
}

void ModelViewController::deleteAlertViewDidCancel(DeleteAlertView*)
{
    closeDeleteChooser();
}

void ModelViewController::deleteAlertViewDidSelectAction(DeleteAlertView*, DeleteAlertAction action)
{
    closeDeleteChooser();
    QWidget* desk = m_view->window();
    const PageQuestion question = questionNow();
    if (action == DeleteAlertActionClear) {
        const std::shared_ptr<AlertView> alert = AlertView::alertViewWithTitle(
            LocalizedString(QStringLiteral("Warning")), LocalizedString(QStringLiteral("ClearAlert")),
            LocalizedString(QStringLiteral("Cancel")), LocalizedString(QStringLiteral("Clear")), m_outlets.drawView,
            [editor = QPointer<ModelViewController>(this), question](AlertView& shown) {
                auto* canvas = qobject_cast<Quartz2DDrawView*>(shown.delegate());
                if (canvas && editor && question.isAbout(editor->questionNow()))
                    canvas->clear();
            });
        alert->setAbout(m_prjModel.get());
        alert->showOverWindow(desk);
        return;
    }
    if (action != DeleteAlertActionDelete || m_state == EditorStateBackground)
        return;
    m_deleteQuestion = question;
    if (!m_deleteAlertView) {
        m_deleteAlertView = AlertView::alertViewWithTitle(
            LocalizedString(QStringLiteral("Warning")), LocalizedString(QStringLiteral("DeleteAlert")),
            LocalizedString(QStringLiteral("Cancel")), LocalizedString(QStringLiteral("Delete")), this,
            [](AlertView& shown) {
                auto* editor = qobject_cast<ModelViewController*>(shown.delegate());
                if (editor && editor->m_deleteQuestion.isAbout(editor->questionNow()))
                    editor->deleteCurPaper();
            });
    }
    m_deleteAlertView->setAbout(m_prjModel.get());
    m_deleteAlertView->showOverWindow(desk);
}
