// ModelViewController: the import of pictures as new pages. The open panel runs on the main thread; the
// change pending on the canvas is stored before any page is inserted, and the desk's window takes no input
// until the import is over, so that no stroke, command or undo acts on page numbers that the insertion is
// changing. The insertion runs on a worker and reports its progress through the busy indicator; the page
// numbers, the page change and the notices follow on the main thread.

#include "editor/ModelViewController.h"

#include "canvas/Quartz2DDrawView.h"
#include "editor/PictureOpenPanel.h"
#include "model/PTDataModel.h"
#include "model/PTUndoManager.h"
#include "model/ProjectDataModel.h"
#include "panels/ActivityView.h"
#include "panels/AlertView.h"
#include "panels/SelectFramesAccessView.h"
#include "platform/LocalizedString.h"

#include <QApplication>

#include <algorithm>
#include <utility>

void ModelViewController::loadFrames()
{
    ActivityView::beginAnimationWithTitle(LocalizedString(QStringLiteral("Load")) + QStringLiteral("..."));
    // The import itself waits for the stores; the panel does not.
    queueChange();
    if (!m_prjModel || m_state != EditorStateEditing || m_pictureImport.isRunning()) {
        ActivityView::stopAnimation();
        return;
    }
    PictureOpenPanel panel(m_view->window());
    SelectFramesAccessView* accessory = SelectFramesAccessView::selectFramesAccessView(panel);
    accessory->setLayMark(static_cast<quint64>(m_dataModel.layPosition()));
    // By default the pictures follow the current run.
    const qint64 runEnd =
        m_prjModel->keyFramePageWithPage(m_cuPage) + m_prjModel->keyFrameDupCountWithPage(m_cuPage) - 1;
    accessory->setBeginPage(static_cast<quint64>(std::max<qint64>(runEnd, 0)));
    if (panel.exec() != QDialog::Accepted) {
        ActivityView::stopAnimation();
        return;
    }
    creatFrames(panel.selectedFiles(), static_cast<qint64>(accessory->layMark()), accessory->beginPage());
}

void ModelViewController::creatFrames(const QStringList& chosen, qint64 layPosition, quint64 beginPage)
{
    saveData();
    // The history's page follows the import from the page shown now, so that its undo and redo land there.
    m_undoManager.setCuPage(m_cuPage);
    const auto finish = [this](const PictureImport::Result& result) { finishImport(result); };
    const bool started = m_prjModel && m_state == EditorStateEditing
                         && m_pictureImport.start(m_prjModel, m_undoManager, chosen, beginPage, layPosition, finish);
    if (!started) {
        ActivityView::stopAnimation();
        return;
    }
    // Every window of the application waits, not the desk alone: a project chosen in the strip or a page
    // opened elsewhere would meet page numbers that are changing.
    m_importHold.hold(m_view->window());
}

void ModelViewController::finishImport(const PictureImport::Result& result)
{
    m_importHold.release();
    // Cut short by the quit, which is under way: the next start tells how far the import came.
    if (result.cutShort) {
        ActivityView::stopAnimation();
        return;
    }
    // Another project or a background may have come to the canvas meanwhile, from another window; the
    // imported pages then stay where they are, and the editor has nothing to catch up with.
    if (result.project == m_prjModel && m_state != EditorStateBackground) {
        m_toPage = m_prjModel->imageCount();
        if (result.count > 0 && m_cuPage >= result.beginPage)
            m_cuPage += result.count;
        if (result.count > 0)
            showAlertWithTitle(LocalizedString(QStringLiteral("LoadFrameAlert")));
        saveAndGotoPage(m_cuPage);
        if (result.count > 0)
            postModelChange(QStringLiteral("ModelEdit"));
    }
    refreshUndoButtons();
    ActivityView::stopAnimation();
    // Files that were no whole picture made no page: the person who chose them reads which, and why.
    if (!result.skipped.isEmpty()) {
        const QString skipped = LocalizedString(QStringLiteral("PicturesSkippedFormat"))
                                    .replace(QStringLiteral("%@"), result.skipped.join(QLatin1Char('\n')));
        AlertView::alertViewWithTitle(LocalizedString(QStringLiteral("PicturesSkippedTitle")), skipped,
                                      LocalizedString(QStringLiteral("OK")), QString(), nullptr, {})
            ->showOverWindow(m_view->window());
    }
}

void ModelViewController::loadFramesStateChanged(const QVariantMap& info)
{
    updateLoadFrameState(info.value(QString::fromLatin1(kLoadFrameStateStringKey)).toString());
}

void ModelViewController::updateLoadFrameState(const QString& state)
{
    ActivityView::changeAnimationWithTitle(state);
}
