// ModelViewController: page changes, the two layers of the page shown, and undo and redo. Every load waits
// for the store queue first, so that a page shown again right after a stroke shows that stroke.

#include "editor/ModelViewController.h"

#include "canvas/Quartz2DDrawView.h"
#include "editor/PageMath.h"
#include "editor/PageSlider.h"
#include "editor/ViewAlpha.h"
#include "model/ImageData.h"
#include "model/MyTools.h"
#include "model/PTDataModel.h"
#include "model/PTUndoManager.h"
#include "model/ProjectDataModel.h"
#include "panels/ImageButton.h"
#include "panels/ImageView.h"
#include "panels/LayerViewController.h"
#include "panels/NavigatorViewController.h"
#include "panels/RollView.h"
#include "platform/SpecGeometry.h"

#include <QLabel>

QImage ModelViewController::layImage(qint64 page, qint64 position) const
{
    const QString path = m_prjModel ? m_prjModel->layFullPathAtPage(page, false, position) : QString();
    return path.isEmpty() ? QImage() : ImageData::imageWithContentsOfFile(path);
}

void ModelViewController::gotoPage(qint64 page)
{
    if (!m_prjModel)
        return;
    m_cuPage = m_prjModel->keyFramePageWithPage(PageMath::clampedPage(page, m_toPage));
    m_dataModel.setCuPage(static_cast<int>(m_cuPage));
    m_dataModel.setToPage(static_cast<int>(m_toPage));
    waitForStores();
    updateEditLayWithPage(m_cuPage);
    updateOtherLayWithPage(m_cuPage);

    const ModelViewOutlets& o = m_outlets;
    o.pageMark->setText(PageMath::pageMarkText(m_cuPage, m_toPage));
    const qreal parentHeight = m_view->height();
    const QRectF border = SpecGeometry::fromQt(QRectF(o.fullBorderView->geometry()), parentHeight);
    const PageSliderTrack track = PageSlider::track(m_isFullScreen, border, m_view->width());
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
}

void ModelViewController::saveAndGotoPage(qint64 page)
{
    saveData();
    gotoPage(page);
}

void ModelViewController::updateEditLayWithPage(qint64 page)
{
    if (!m_prjModel)
        return;
    const qint64 position = m_dataModel.layPosition();
    const bool shown = m_prjModel->isOpenWithPage(page, position);
    // The page's own layer is loaded also while it is hidden, so that nothing can store another page's
    // drawing into it.
    QImage image = layImage(page, position);
    if (image.isNull())
        image = MyTools::createContext(QSizeF(gDrawingSize));
    m_outlets.drawView->setImage(image);
    ViewAlpha::setAlpha(m_outlets.drawView, shown ? 1.0 : 0.0);
    m_outlets.drawView->setEnabled(shown);
}

void ModelViewController::updateOtherLayWithPage(qint64 page)
{
    if (!m_prjModel)
        return;
    const qint64 other = m_dataModel.layPosition() == LayPositionMiddleGround ? LayPositionForeground
                                                                                : LayPositionMiddleGround;
    if (m_prjModel->isOpenWithPage(page, other)) {
        ViewAlpha::setAlpha(m_outlets.otherLay, 1.0);
        m_outlets.otherLay->setImage(layImage(page, other));
    } else {
        ViewAlpha::setAlpha(m_outlets.otherLay, 0.0);
    }
}

void ModelViewController::undoRedo(bool undo)
{
    // A step must never overtake a store still on its way: it would undo the change before it.
    waitForStores();
    if (!(undo ? m_undoManager.canUndo() : m_undoManager.canRedo()))
        return;
    if (!(undo ? m_undoManager.undo() : m_undoManager.redo()))
        return;
    if (m_state == EditorStateBackground) {
        loadBackgroundIntoCanvas();
    } else if (const std::shared_ptr<ProjectDataModel> current = m_dataModel.currentProjectDataModel()) {
        m_toPage = current->imageCount();
        m_cuPage = m_undoManager.cuPage();
        gotoPage(m_cuPage);
    }
    postPaperUpdateNotification(true);
    refreshUndoButtons();
}

void ModelViewController::loadBackgroundIntoCanvas()
{
    QImage image = ImageData::imageWithContentsOfFile(
        m_dataModel.backgroundFullPathWithBackgroundName(m_curEditBackgroundName));
    if (image.isNull())
        image = MyTools::createContext(QSizeF(gDrawingSize));
    m_outlets.drawView->setImage(image);
    ViewAlpha::setAlpha(m_outlets.drawView, 1.0);
    m_outlets.drawView->setEnabled(true);
}
