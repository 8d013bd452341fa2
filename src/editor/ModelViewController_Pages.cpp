// ModelViewController: page changes, the loaders of the views of the page shown, the onion skin, and undo
// and redo. A page change never waits for the stores in the window: a layer whose store is under way shows
// the store's image, so that a page shown again right after a stroke shows that stroke, and every file is
// read by the page-image loader, which drops what a later page change has superseded. The canvas holds
// input until its own layer has arrived, so a stroke always goes into the page's own picture.

#include "editor/ModelViewController.h"

#include "canvas/Quartz2DDrawView.h"
#include "editor/EditorModeTable.h"
#include "editor/OnionSkin.h"
#include "editor/PageMath.h"
#include "editor/DeskLayout.h"
#include "editor/PageSlider.h"
#include "editor/ViewAlpha.h"
#include "model/ImageData.h"
#include "model/MyTools.h"
#include "model/PTDataModel.h"
#include "model/PTUndoManager.h"
#include "model/ProjectDataModel.h"
#include "panels/ImageButton.h"
#include "panels/ImageView.h"
#include "panels/LayType.h"
#include "panels/LayerViewController.h"
#include "panels/NavigatorViewController.h"
#include "panels/RollView.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"

#include <QLabel>

namespace {

constexpr int kBackgroundTypeColor = 7;

bool isAnimatedBackground(int type)
{
    return type >= 3 && type <= 6;
}

}  // namespace

void ModelViewController::gotoPage(qint64 page)
{
    if (!m_prjModel)
        return;
    // Read again at every change, so that the count never drifts from the project's.
    m_toPage = m_prjModel->imageCount();
    m_cuPage = m_prjModel->keyFramePageWithPage(PageMath::clampedPage(page, m_toPage));
    m_session.setCuPage(static_cast<int>(m_cuPage));
    m_session.setToPage(static_cast<int>(m_toPage));
    updateEditLayWithPage(m_cuPage);
    ansySetImage(m_cuPage);

    const ModelViewOutlets& o = m_outlets;
    o.pageMark->setText(PageMath::pageMarkText(m_cuPage, m_toPage));
    const QSizeF desk(m_view->size());
    const PageSliderTrack track = PageSlider::track(m_isFullScreen, DeskLayout::fullBoard(desk).page, desk);
    o.slideBar->move(qRound(PageSlider::knobX(m_cuPage, m_toPage, o.slideBar->width(), track)), o.slideBar->y());
    if (NavigatorViewController* navigator = m_navigatorVC.data())
        navigator->setPage(m_cuPage);
    updateOpenMarkBtnState();
    const auto page64 = static_cast<quint64>(m_cuPage);
    const auto count64 = static_cast<quint64>(m_toPage);
    o.fullLayerVC->setCurFrame(page64);
    o.fullLayerVC->setMaxFrame(count64);
    for (RollView* roller : {o.rollView, o.fullRollView}) {
        roller->setMaxFrame(count64);
        roller->setCurFrame(page64);
    }
    NotificationCenter::defaultCenter().postNotification(kEditorPageDidChangeNotification);
}

void ModelViewController::rollViewDidRoll(RollView*, RollStatus status, quint64 pageCount)
{
    if (pageCount == 0)
        return;
    ImageButton* step = status == RollStatusForward ? m_outlets.stepForward
                        : status == RollStatusBack  ? m_outlets.stepBackward
                                                    : nullptr;
    // As a click: a step button that the mode disables (while playing) takes none.
    if (step && step->isEnabled())
        buttonPressed(step);
}

void ModelViewController::saveAndGotoPage(qint64 page)
{
    queueChange();
    gotoPage(page);
}

bool ModelViewController::paging(bool forward)
{
    saveAndGotoPage(forward ? std::min(m_cuPage + 1, m_toPage) : std::max<qint64>(m_cuPage - 1, 1));
    return true;
}

void ModelViewController::ansySetImage(qint64 page)
{
    updateBGImageWithPage(page);
    updateOtherLayWithPage(page);
    const int type = m_prjModel->backgroundType();
    const QString backgroundName = m_prjModel->curBackgroundName().value_or(QString());
    PageImageLoader::Request rows;
    requestLay(rows, PageImageLoader::BackgroundRow,
               type == kBackgroundTypeColor
                   ? m_prjModel->backgroundIconFullPath()
                   : m_dataModel.backgroundLibrary().dynamicBackgroundIconFullPathWithBackgroundName(backgroundName,
                                                                                                       m_cuPage));
    // The panel shows both lays, hidden or not.
    requestLay(rows, PageImageLoader::ForegroundRow,
               m_prjModel->layFullPathAtPage(m_cuPage, false, LayPositionForeground));
    requestLay(rows, PageImageLoader::MiddleGroundRow,
               m_prjModel->layFullPathAtPage(m_cuPage, false, LayPositionMiddleGround));
    m_pageLoader->load(rows);
    if (m_displayState != DisplayStateOff)
        updateOthersFrameWithPage(page);
}

bool ModelViewController::holdsAlready(const QString& held, const QString& path) const
{
    return m_drawingsKept && !path.isEmpty() && path == held;
}

void ModelViewController::requestLay(PageImageLoader::Request& request, PageImageLoader::Slot slot,
                                     const QString& path)
{
    if (holdsAlready(m_slotPaths[slot], path))
        return;
    m_slotPaths[slot] = path;
    const QImage queued = m_store.queuedImage(path);
    if (queued.isNull()) {
        request[slot] = path;
        return;
    }
    m_pageLoader->supersede(slot);
    deliverPageImage(slot, queued);
}

void ModelViewController::deliverPageImage(PageImageLoader::Slot slot, const QImage& image)
{
    const ModelViewOutlets& o = m_outlets;
    switch (slot) {
    case PageImageLoader::OtherLay:
        o.otherLay->setImage(image);
        break;
    case PageImageLoader::BackgroundFrame:
        o.backgroundImageView->setImage(image);
        break;
    case PageImageLoader::BackgroundRow:
        o.fullLayerVC->setLayerImage(image, LayTypeBackground);
        break;
    case PageImageLoader::ForegroundRow:
        o.fullLayerVC->setLayerImage(image, LayTypeForeground);
        break;
    case PageImageLoader::MiddleGroundRow:
        o.fullLayerVC->setLayerImage(image, LayTypeMiddleGround);
        break;
    case PageImageLoader::BackFrame:
        o.backFrame->setImage(image);
        break;
    case PageImageLoader::NextFrame:
        o.nextFrame->setImage(image);
        break;
    case PageImageLoader::SlotCount:
        break;
    }
}

void ModelViewController::updateBGImageWithPage(qint64 page)
{
    if (!m_prjModel)
        return;
    const bool open = m_prjModel->isOpenOfBackground();
    m_outlets.backgroundImageView->setHidden(EditorModeTable::settingsForState(m_state, open).backgroundImageHidden);
    // Still backgrounds keep the picture the binding gave them.
    if (!open || !isAnimatedBackground(m_prjModel->backgroundType()))
        return;
    PageImageLoader::Request frame;
    const QString name = m_prjModel->curBackgroundName().value_or(QString());
    requestLay(frame, PageImageLoader::BackgroundFrame,
               m_dataModel.backgroundLibrary().dynamicBackgroundFullPathWithBackgroundName(name, page));
    m_pageLoader->load(frame);
}

void ModelViewController::updateEditLayWithPage(qint64 page)
{
    if (!m_prjModel)
        return;
    const qint64 position = m_dataModel.layPosition();
    const bool shown = m_prjModel->isOpenWithPage(page, position);
    // The page's own layer is loaded also while it is hidden, so that nothing can store another page's
    // drawing into it.
    const QString path = m_prjModel->layFullPathAtPage(page, false, position);
    if (!holdsAlready(m_editLayPath, path)) {
        const QImage queued = m_store.queuedImage(path);
        if (queued.isNull())
            m_outlets.drawView->setImage(m_pageLoader->readLay(path));
        else
            m_outlets.drawView->setImage(queued);
        m_editLayPath = path;
    }
    ViewAlpha::setAlpha(m_outlets.drawView, shown ? 1.0 : 0.0);
    m_outlets.drawView->setEnabled(shown);
}

void ModelViewController::updateOtherLayWithPage(qint64 page)
{
    if (!m_prjModel)
        return;
    const qint64 other = m_dataModel.layPosition() == LayPositionMiddleGround ? LayPositionForeground
                                                                                : LayPositionMiddleGround;
    const bool shown = m_prjModel->isOpenWithPage(page, other);
    ViewAlpha::setAlpha(m_outlets.otherLay, shown ? 1.0 : 0.0);
    if (!shown)
        return;
    PageImageLoader::Request lay;
    requestLay(lay, PageImageLoader::OtherLay, m_prjModel->layFullPathAtPage(page, false, other));
    m_pageLoader->load(lay);
}

void ModelViewController::updateLaysWithPage(qint64 page)
{
    updateEditLayWithPage(page);
    updateOtherLayWithPage(page);
}

void ModelViewController::updateOthersFrameWithPage(qint64 page)
{
    const OnionSkin::Pages pages = OnionSkin::pagesFor(m_displayState, page);
    PageImageLoader::Request frames;
    frames[PageImageLoader::BackFrame] = QString();
    frames[PageImageLoader::NextFrame] = QString();
    // The snapshots are named only once the stores queued so far are over: a redraw among them (a layer's
    // visibility switched) writes a page's images under a new name and lets the old files go.
    m_pageLoader->load(frames, [storesOver = m_store.idleWait(), project = m_prjModel,
                                pages](PageImageLoader::Request& request) {
        storesOver();
        const auto snapshot = [&project](qint64 shown) {
            return project && shown >= 1 ? project->snapshotFullPathAtPage(shown, false) : QString();
        };
        request[PageImageLoader::BackFrame] = snapshot(pages.back);
        request[PageImageLoader::NextFrame] = snapshot(pages.next);
    });
}

void ModelViewController::showDisplayState(qint64 displayState)
{
    m_displayState = OnionSkin::stateAfterChoosing(m_displayState, displayState);
    showOnionButtons();
    updateOthersFrameWithPage(m_cuPage);
}

void ModelViewController::showOnionButtons()
{
    const ModelViewOutlets& o = m_outlets;
    const struct {
        ImageButton* button;
        qint64 state;
    } buttons[] = {{o.displayABtn, DisplayStateA}, {o.displayBBtn, DisplayStateB}, {o.displayCBtn, DisplayStateC}};
    for (const auto& entry : buttons) {
        const bool on = m_displayState == entry.state;
        entry.button->setChecked(on);
        ViewAlpha::setAlpha(entry.button, on ? 1.0 : 0.5);
    }
}

void ModelViewController::needUpdateDrawView()
{
    if (NavigatorViewController* navigator = m_navigatorVC.data())
        navigator->needUpdateSelected();
}

void ModelViewController::undoRedo(bool undo)
{
    // A step must never overtake a store still on its way: it would undo the change before it. A stroke still
    // held is the newest change.
    saveData();
    if (!(undo ? m_undoManager.canUndo() : m_undoManager.canRedo()))
        return;
    if (!(undo ? m_undoManager.undo() : m_undoManager.redo()))
        return;
    if (m_state == EditorStateBackground) {
        loadBackgroundIntoCanvas();
    } else if (m_dataModel.currentProjectDataModel()) {
        gotoPage(m_undoManager.cuPage());
    }
    postPaperUpdateNotification(true);
    refreshUndoButtons();
}

void ModelViewController::loadBackgroundIntoCanvas()
{
    QImage image = ImageData::imageWithContentsOfFile(
        m_dataModel.backgroundLibrary().backgroundFullPathWithBackgroundName(m_curEditBackgroundName));
    if (image.isNull())
        image = MyTools::createContext(QSizeF(gDrawingSize));
    m_outlets.drawView->setImage(image);
    m_editLayPath.clear();
    ViewAlpha::setAlpha(m_outlets.drawView, 1.0);
    m_outlets.drawView->setEnabled(true);
}
