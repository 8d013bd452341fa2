// ModelViewController: binding a project, the mode, the layer buttons and masks, the layer switch, the zoom
// tool, the safe frame and the page slider.

#include "editor/ModelViewController.h"

#include "canvas/CanvasGeometry.h"
#include "canvas/PTZoomView.h"
#include "canvas/Quartz2DDrawView.h"
#include "editor/EditorModeTable.h"
#include "editor/LayerChoice.h"
#include "editor/DeskLayout.h"
#include "editor/PageSlider.h"
#include "editor/PlaybackSpeed.h"
#include "editor/ViewAlpha.h"
#include "media/PTPlayView.h"
#include "media/PTPreView.h"
#include "model/ExtenDataModel.h"
#include "model/ImageData.h"
#include "model/PTDataModel.h"
#include "model/ProjectDataModel.h"
#include "panels/AlertQueue.h"
#include "panels/ImageButton.h"
#include "panels/ImageView.h"
#include "panels/LayType.h"
#include "panels/LayerViewController.h"
#include "panels/PTMenuUpdate.h"
#include "panels/RollView.h"
#include "panels/Slider.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/QuitBudget.h"
#include "platform/Resources.h"
#include "platform/SpecGeometry.h"

#include <QAction>
#include <QLabel>

namespace {

// The values of the project's backgroundType that this file tells apart: 0 is a project without a
// background, 1 takes its picture from the background library by name, and 7 is the one type
// besides a library name that enables the background toggle in updateOpenMarkBtnState.
constexpr int kBackgroundTypeNone = 0;
constexpr int kBackgroundTypeStatic = 1;
constexpr int kBackgroundTypeColor = 7;
// Offsets of the page preview from the slider knob in desk (y-up) units: with the knob centre at x
// = 200, the preview's origin lands at x = 177.
constexpr qreal kPreviewOffsetX = 23;
constexpr qreal kPreviewOffsetY = 7;

void enable(QAction* item, bool enabled)
{
    // Menu items are looked up by tag and may be absent, so a missing one is skipped.
    if (item)
        item->setEnabled(enabled);
}

bool isAnimatedBackground(int type)
{
    // Types 3 through 6, inclusive, load no single picture in setPrjModel, so the background view
    // gets an empty image for them.
    return type >= 3 && type <= 6;
}

// Moves a view of the desk to a y-up origin, keeping its size.
void moveTo(QWidget* view, QPointF origin)
{
    // A view without a parent is converted against a height of 0.
    const qreal parentHeight = view->parentWidget() ? view->parentWidget()->height() : 0;
    const QRectF frame(origin, QSizeF(view->size()));
    view->move(SpecGeometry::toQt(frame, parentHeight).topLeft().toPoint());
}

}  // namespace

// Order matters: the old project's alerts and redraw are stopped before the pointer changes, and
// the player is rebound even when the new project is null.
void ModelViewController::setPrjModel(std::shared_ptr<ProjectDataModel> project)
{
    // A question about a page of the project left would act on nothing the user sees any more.
    if (m_prjModel && m_prjModel != project && m_view)
        AlertQueue::of(m_view->window()).cancelAbout(m_prjModel.get());
    // The redraw of the project's stale page images stops at its next page when another project is shown or
    // the program quits, so that neither waits for it: what it left is drawn when the project shows again.
    if (m_redrawStopped)
        *m_redrawStopped = true;
    m_prjModel = std::move(project);
    // Until gotoPage runs, -1 makes currentTarget return nothing, so no store can be aimed at a
    // page of the new project that is not shown yet.
    m_cuPage = -1;
    // The desk opens on the page numbered by the image count: a project with 5 images goes to page
    // 5.
    m_toPage = m_prjModel ? m_prjModel->imageCount() : 0;
    m_outlets.playView->setDataModel(m_prjModel);
    m_outlets.playView->setDelegate(this);
    // With no project the player is already cleared; the desk keeps whatever else it showed.
    if (!m_prjModel)
        return;
    // Images a crash left half-changed (a visibility switch or a copy whose images were still to be drawn)
    // and those a file opened without are drawn anew on the store worker. A page that a command changes
    // meanwhile keeps its own images, which the redraw leaves alone; it is waited for as a store is, since it
    // renames the images it draws.
    m_redrawStopped = std::make_shared<std::atomic<bool>>(false);
    // Queued behind the pending stores, so it runs after them; the lambda holds the project,
    // keeping it alive while it runs.
    m_store.afterStores([project = m_prjModel, stopped = m_redrawStopped] {
        // The redraw ends at its next page once the project is left or the program begins to quit.
        project->redrawStalePageImages([&stopped] { return stopped->load() || QuitBudget::hasBegun(); });
    });
    gotoPage(m_toPage);

    const int type = m_prjModel->backgroundType();
    // This is the first enabled state; setState and updateOpenMarkBtnState may set it again later.
    m_outlets.openBackgroundBtn->setEnabled(type != kBackgroundTypeNone);
    QString backgroundPath;
    // A project without a background name looks up an empty name.
    const QString backgroundName = m_prjModel->curBackgroundName().value_or(QString());
    // A library background is read by name, animated types read nothing, and every other type
    // (none and colour included) reads the project's own background path; an empty path gives an
    // empty image.
    if (type == kBackgroundTypeStatic)
        backgroundPath = m_dataModel.backgroundLibrary().backgroundFullPathWithBackgroundName(backgroundName);
    else if (!isAnimatedBackground(type))
        backgroundPath = m_prjModel->backgroundFullPath();
    m_outlets.backgroundImageView->setImage(backgroundPath.isEmpty() ? QImage()
                                                                     : ImageData::imageWithContentsOfFile(backgroundPath));

    // The zoom degree is the canvas width over the drawing width: a canvas twice as wide as
    // kDrawingWidth gives 2.
    m_session.setDrawViewZoomDegree(
        static_cast<float>(m_outlets.drawView->frame().width() / CanvasGeometry::kDrawingWidth));
    m_outlets.jobNameTF->setText(m_prjModel->curProjectName());
    const float speed = m_prjModel->animationSpeed();
    // The bar and the label are both taken from the stored speed, so they agree from the first
    // show.
    m_outlets.fpsSliderBar->setValue(PlaybackSpeed::barValueFor(speed));
    m_outlets.fpsMark->setText(PlaybackSpeed::label(speed));
    // The brush is restored only when preferences exist.
    if (const ExtenDataModel* preferences = m_dataModel.extenDataModel())
        brushSelected(preferences->curBrushType());
    // The tags depend on the new project's background name.
    applyBackgroundTagsByMode();
}

void ModelViewController::setState(int state)
{
    // Stored first, as refreshUndoButtons and applyBackgroundTagsByMode below read m_state.
    m_state = state;
    const EditorModeSettings s =
        EditorModeTable::settingsForState(state, m_prjModel && m_prjModel->isOpenOfBackground());
    const ModelViewOutlets& o = m_outlets;

    if (s.clearsPageTexts) {
        o.pageMark->setText(QString());
        o.fpsMark->setText(QString());
    }
    // Undo and redo combine the mode's settings with what the history holds, so they are not set
    // from the table alone.
    refreshUndoButtons();
    for (ImageButton* button : {o.displayABtn, o.displayBBtn, o.displayCBtn})
        button->setEnabled(s.onionButtonsEnabled);
    for (ImageButton* button : o.transportButtons())
        button->setEnabled(s.transportEnabled);
    // The rollers turn pages through the step buttons, so they look as those buttons are.
    for (RollView* roller : {o.rollView, o.fullRollView})
        roller->setEnabled(s.transportEnabled);
    o.backgroundImageView->setHidden(s.backgroundImageHidden);
    o.playView->setHidden(s.playViewHidden);
    o.backFrame->setHidden(s.onionViewsHidden);
    o.nextFrame->setHidden(s.onionViewsHidden);
    o.drawView->setHidden(s.drawViewHidden);
    o.otherLay->setHidden(s.otherLayHidden);
    for (ImageButton* button : {o.frameCopyBtn, o.frameNewBtn, o.frameDeleteBtn})
        button->setEnabled(s.copyNewDeleteEnabled);
    o.frameClearBtn->setEnabled(s.clearEnabled);
    o.frameAddBtn->setEnabled(s.addFramesEnabled);
    for (ImageButton* button : o.toolButtons())
        button->setEnabled(s.toolsEnabled);
    for (ImageButton* button : {o.openMiddleGroundBtn, o.openForeGroundBtn, o.openBackgroundBtn})
        button->setEnabled(s.visibilityTogglesEnabled);
    // A project without a background has none to switch.
    o.openBackgroundBtn->setEnabled(s.visibilityTogglesEnabled && hasBackground());
    // An unset value leaves the toggles' checks as they were.
    if (s.layVisibilityTogglesOn) {
        o.openMiddleGroundBtn->setChecked(*s.layVisibilityTogglesOn);
        o.openForeGroundBtn->setChecked(*s.layVisibilityTogglesOn);
    }
    o.fpsSliderBar->setEnabled(s.speedSliderEnabled);

    // Tags 1–4 of the project menu, 3–6 of the edit menu (1 and 2 are undo and redo, set by
    // refreshUndoButtons) and 1–7 of the play menu follow the mode.
    for (qint64 tag = 1; tag <= 4; ++tag)
        enable(PTMenuUpdate::projectMenuItemWithTag(tag), s.projectMenuEnabled);
    for (qint64 tag = 3; tag <= 6; ++tag)
        enable(PTMenuUpdate::editMenuItemWithTag(tag), s.pageMenuEnabled);
    for (qint64 tag = 1; tag <= 7; ++tag)
        enable(PTMenuUpdate::playMenuItemWithTag(tag), s.playMenuEnabled);
    // While playing, only the item of the direction being played is marked; any other state clears
    // both.
    if (state == EditorStatePlaying) {
        if (o.playView->isReserve())
            PTMenuUpdate::updatePlayDirection(true);
        else
            PTMenuUpdate::updatePlayState(true);
    } else {
        PTMenuUpdate::updatePlayState(false);
        PTMenuUpdate::updatePlayDirection(false);
    }
    enable(PTMenuUpdate::windowMenuItemWithTag(102), s.frameManagerMenuEnabled);

    for (ImageButton* button : {o.middlegroundBtn, o.foregroundBtn, o.backgroundBtn})
        button->setHidden(s.layerButtonsHidden);
    o.backgroundBtn->setEnabled(s.backgroundButtonEnabled);
    // Unset means the middle and foreground buttons keep their enabled state and check.
    if (s.layButtonsEnabled) {
        o.middlegroundBtn->setEnabled(*s.layButtonsEnabled);
        o.foregroundBtn->setEnabled(*s.layButtonsEnabled);
    }
    if (s.tagsByMode)
        applyBackgroundTagsByMode();
    if (s.layButtonsOn) {
        o.middlegroundBtn->setChecked(*s.layButtonsOn);
        o.foregroundBtn->setChecked(*s.layButtonsOn);
    }
    o.backgroundBtn->setChecked(s.backgroundButtonOn);
}

// Only the type is checked, not whether a background name exists.
bool ModelViewController::hasBackground() const
{
    return m_prjModel && m_prjModel->backgroundType() != kBackgroundTypeNone;
}

void ModelViewController::updateOpenMarkBtnState()
{
    if (!m_prjModel)
        return;
    const ModelViewOutlets& o = m_outlets;
    // Unlike hasBackground, a type without a name enables the toggle only when it is a colour.
    o.openBackgroundBtn->setEnabled(m_prjModel->curBackgroundName().has_value()
                                    || m_prjModel->backgroundType() == kBackgroundTypeColor);
    o.openBackgroundBtn->setChecked(m_prjModel->isOpenOfBackground());
    // The layer toggles show the current page's visibility; with m_cuPage at -1 the project
    // answers for that value.
    o.openMiddleGroundBtn->setChecked(m_prjModel->isOpenWithPage(m_cuPage, LayPositionMiddleGround));
    o.openForeGroundBtn->setChecked(m_prjModel->isOpenWithPage(m_cuPage, LayPositionForeground));
    // The layer panel's eyes follow the same toggles, page by page.
    o.fullLayerVC->setVisableType(visabledLayerType());
}

void ModelViewController::applyBackgroundTagsByMode()
{
    // Shown while the background is edited, or while pages are edited with a library background;
    // hidden in every other state.
    const bool shown = m_state == EditorStateBackground
                       || (m_state == EditorStateEditing && m_prjModel && m_prjModel->curBackgroundName().has_value());
    const bool editing = m_state == EditorStateBackground;
    // The image name is padded to two digits: background_tag02.png while the background is edited,
    // background_tag01.png otherwise.
    const QImage tag = Resources::image(QString::asprintf("background_tag%02d.png", editing ? 2 : 1));
    const QString meaning = editing ? tr("Drawing the background: choose a layer to go back to the pages")
                                    : tr("This project's background comes from the background library");
    for (ImageView* mark : {m_outlets.bgStateMark, m_outlets.fullBGStateMark}) {
        mark->setHidden(!shown);
        mark->setImage(tag);
        mark->setToolTip(meaning);
        mark->setAccessibleName(meaning);
    }
}

void ModelViewController::applyBackgroundTagsByVisibility(bool backgroundOn)
{
    // Outside background editing the tags hide when the background is switched off, there is no
    // project, the type is none or no background name is set; while the background is edited they
    // stay shown.
    const bool hidden = m_state != EditorStateBackground
                        && (!backgroundOn || !m_prjModel || m_prjModel->backgroundType() == kBackgroundTypeNone
                            || !m_prjModel->curBackgroundName().has_value());
    m_outlets.bgStateMark->setHidden(hidden);
    m_outlets.fullBGStateMark->setHidden(hidden);
}

// --- Layers ---

int ModelViewController::selectLayerType() const
{
    // The selected layer is derived from the three layer buttons, not stored on its own.
    return LayerChoice::selectLayerType(m_outlets.backgroundBtn->isChecked(), m_outlets.middlegroundBtn->isChecked(),
                                        m_outlets.foregroundBtn->isChecked());
}

void ModelViewController::setSelectLayerType(int layType)
{
    m_outlets.fullLayerVC->setSelectType(layType);
    // Each button is checked by its own bit of the mask, so more than one can be on.
    m_outlets.backgroundBtn->setChecked(layType & LayTypeBackground);
    m_outlets.middlegroundBtn->setChecked(layType & LayTypeMiddleGround);
    m_outlets.foregroundBtn->setChecked(layType & LayTypeForeground);
}

int ModelViewController::visabledLayerType() const
{
    // The visible-layer mask is the OR of the three toggles' bits.
    return (m_outlets.openBackgroundBtn->isChecked() ? LayTypeBackground : 0)
           | (m_outlets.openMiddleGroundBtn->isChecked() ? LayTypeMiddleGround : 0)
           | (m_outlets.openForeGroundBtn->isChecked() ? LayTypeForeground : 0);
}

void ModelViewController::setVisabledLayerType(int mask)
{
    // The buttons are set before the panel and tags, which read the same mask.
    m_outlets.openForeGroundBtn->setChecked(mask & LayTypeForeground);
    m_outlets.openMiddleGroundBtn->setChecked(mask & LayTypeMiddleGround);
    m_outlets.openBackgroundBtn->setChecked(mask & LayTypeBackground);
    m_outlets.fullLayerVC->setVisableType(mask);
    applyBackgroundTagsByVisibility(mask & LayTypeBackground);
}

void ModelViewController::layerViewControllerDidReceivedUpdateHiddenAction(LayerViewController*)
{
    setIsLayerExpression(!m_isLayerExpression);
}

void ModelViewController::layerViewControllerDidUpdateVisableStatus(LayerViewController*, bool, int layType)
{
    const ModelViewOutlets& o = m_outlets;
    ImageButton* toggle = layType == LayTypeForeground     ? o.openForeGroundBtn
                          : layType == LayTypeMiddleGround ? o.openMiddleGroundBtn
                          : layType == LayTypeBackground   ? o.openBackgroundBtn
                                                           : nullptr;
    // While a background is edited the canvas stands for it, and a layer switched on would load a page's
    // layer into it: the click changes nothing, and the panel shows the marks as they stay.
    if (toggle && !m_dataModel.editBackground()) {
        // The check flips before buttonPressed, so that handler sees the new state.
        toggle->setChecked(!toggle->isChecked());
        buttonPressed(toggle);
    }
    // Read back from the buttons, so the panel matches them even when the click changed nothing.
    setVisabledLayerType(visabledLayerType());
    setSelectLayerType(selectLayerType());
}

bool ModelViewController::layerViewControllerShouldUpdateSelectStatus(LayerViewController*, bool, int)
{
    return true;
}

void ModelViewController::layerViewControllerDidUpdateSelectStatus(LayerViewController*, bool, int layType)
{
    // Only middle ground and foreground change the layer; any other type leaves it as it is.
    if (layType == LayTypeMiddleGround)
        setLayPosition(LayPositionMiddleGround);
    else if (layType == LayTypeForeground)
        setLayPosition(LayPositionForeground);
}

std::optional<int> ModelViewController::layerViewControllerSelectType(LayerViewController*)
{
    return selectLayerType();
}

void ModelViewController::updateLayState(bool middleGround)
{
    const LayerButtonStates states = LayerChoice::statesFor(middleGround, m_dataModel.editBackground());
    m_outlets.foregroundBtn->setEnabled(states.foregroundEnabled);
    m_outlets.middlegroundBtn->setEnabled(states.middleGroundEnabled);
    // The background button stays enabled whatever the layer states are.
    m_outlets.backgroundBtn->setEnabled(true);
    m_outlets.foregroundBtn->setChecked(states.foregroundOn);
    m_outlets.middlegroundBtn->setChecked(states.middleGroundOn);
    m_outlets.backgroundBtn->setChecked(states.backgroundOn);
    setSelectLayerType(selectLayerType());
}

void ModelViewController::setLayPosition(qint64 position)
{
    // The notice, restack and frame refresh run even for a position that is then refused.
    NotificationCenter::defaultCenter().postNotification(kDesktopBaseViewDidTouchNotification);
    restackCanvas();
    drawViewDidSetFrameTo(m_outlets.drawView->frame());
    // Without a project the highest position allowed is LayPositionForeground.
    const qint64 layCount = m_prjModel ? m_prjModel->frameLayCount() : LayPositionForeground;
    if (position < 1 || position > layCount)
        return;
    if (m_dataModel.editBackground()) {
        // The last background change is stored as the background's before background editing ends; the
        // notice's handler gives it to the projects that use the background.
        saveData();
        // Stored before edit mode ends, so currentTarget still points at the background; leaving
        // background editing does not reload a page here.
        m_dataModel.setLayPosition(position);
        restackCanvas();
        m_dataModel.setEditBackground(false);
        m_dataModel.setEditBackgroundName(QString());
        updateLayState(position != LayPositionForeground);
        PTMenuUpdate::updateForgroundItem(position == LayPositionForeground);
        NotificationCenter::defaultCenter().postNotification(kCurrentDataModelUpdateNotification);
        return;
    }
    // Choosing the current layer again stores nothing and reloads nothing.
    if (position == m_dataModel.layPosition())
        return;
    // The unsaved drawing is stored under the old layer, since currentTarget reads the layer
    // position.
    saveData();
    m_dataModel.setLayPosition(position);
    restackCanvas();
    updateLayState(m_dataModel.layPosition() != LayPositionForeground);
    // Reloads the same page so the canvas shows the newly chosen layer.
    gotoPage(m_cuPage);
    PTMenuUpdate::updateForgroundItem(m_dataModel.layPosition() == LayPositionForeground);
}

// --- Views ---

void ModelViewController::setZoomState(int zoomState)
{
    // Pressing the active zoom tool again turns zoom off: state 2 pressed twice gives 0.
    m_session.setZoomState(zoomState == m_session.zoomState() ? 0 : zoomState);
    // The zoom view is made once, hidden, and reused by later calls.
    if (!m_zoomView) {
        m_zoomView = new PTZoomView(m_outlets.drawView->frame(), m_outlets.drawRectView, m_canvasPreferences);
        m_zoomView->setTurn(m_outlets.drawView->turn());
        m_zoomView->setDelegate(this);
        m_zoomView->hide();
    }
    // Its frame follows the canvas on each call.
    m_zoomView->setFrame(m_outlets.drawView->frame());
    if (m_session.zoomState() != 0) {
        m_zoomView->updateState();
        m_zoomView->show();
        m_zoomView->raise();
    } else {
        m_zoomView->removeFromSuperview();
    }
}

void ModelViewController::setNeedSafeFrame(bool needSafeFrame)
{
    m_needSafeFrame = needSafeFrame;
    ViewAlpha::setAlpha(m_outlets.safeFrameBtn, needSafeFrame ? 1.0 : 0.5);
    // The picture is read when the frame is first shown, not while the window is built.
    if (needSafeFrame && m_outlets.safeFrameView->image().isNull())
        m_outlets.safeFrameView->setImage(Resources::image(QStringLiteral("safe_frame.png")));
    m_outlets.safeFrameView->setHidden(!needSafeFrame);
}

void ModelViewController::setPreSliderBarPosition(QPointF point, bool end)
{
    const ModelViewOutlets& o = m_outlets;
    const QSizeF desk(m_view->size());
    // The track depends on full screen and the desk's size; without a project one page is assumed.
    const PageSliderTrack track = PageSlider::track(m_isFullScreen, DeskLayout::fullBoard(desk).page, desk);
    const std::shared_ptr<ProjectDataModel> current = m_dataModel.currentProjectDataModel();
    const qint64 pageCount = current ? current->imageCount() : 1;
    const PageSliderPosition position = PageSlider::positionFor(point.x(), o.slideBar->width(), track, pageCount);
    o.preView->setPage(position.page);
    moveTo(o.preView, {position.knobCenter - kPreviewOffsetX, track.y - o.preView->height() + kPreviewOffsetY});
    // The preview shows while dragging and hides on release; only the release changes the page,
    // saving first.
    o.preView->setHidden(end);
    // Over whatever of the desk it crosses: the transport buttons, the counter and the colours.
    if (!end)
        o.preView->raise();
    moveTo(o.slideBar, {position.knobCenter - o.slideBar->width() / 2.0, track.y});
    if (end)
        saveAndGotoPage(position.page);
}

void ModelViewController::zoomMax()
{
    // Full screen is toggled on the desk's top-level window; without a view nothing happens.
    QWidget* window = m_view ? m_view->window() : nullptr;
    if (!window)
        return;
    if (window->isFullScreen())
        window->showNormal();
    else
        window->showFullScreen();
}
