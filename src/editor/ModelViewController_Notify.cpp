// ModelViewController: what the editor does when another project becomes current, when background editing
// begins or ends, when the project's background changes, and before and after the frame manager changes
// pages.

#include "editor/ModelViewController.h"

#include "editor/PageMath.h"
#include "editor/PicManagerUpdateMath.h"
#include "media/PTPlayView.h"
#include "model/ImageData.h"
#include "model/PTDataModel.h"
#include "model/PTUndoManager.h"
#include "model/ProjectDataModel.h"
#include "panels/ImageButton.h"
#include "panels/ImageView.h"
#include "panels/LayType.h"
#include "panels/LayerViewController.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"

#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QScopedValueRollback>

namespace {

constexpr int kBackgroundTypeNone = 0;
constexpr int kBackgroundTypeStatic = 1;
constexpr int kBackgroundTypeFirstAnimated = 3;
constexpr int kBackgroundTypeLastAnimated = 6;

}  // namespace

void ModelViewController::currentDataModelUpdataNotification()
{
    // Playback ends on the project it plays, before another project or the background takes the desk: the
    // player, the desk's buttons, the menus and the counter then all say "editing" of what comes next.
    if (PTPlayView* player = m_outlets.playView; player->isPlaying())
        player->stop();
    // Stored where it was drawn: the target follows the editor's mode, not the flag that has already
    // changed. A page's store goes on behind the switch (its target holds its project); a background being
    // left is read back at once by the projects that use it.
    const bool leavingBackground = m_state == EditorStateBackground && !m_curEditBackgroundName.isEmpty();
    if (leavingBackground)
        saveData();
    else
        queueChange();
    // A background left by whichever road (a layer button, a project card, the menus) is what the projects
    // that use it show from now on, before the project now current is shown.
    if (leavingBackground)
        backgroundDidFinishEditing(m_curEditBackgroundName);
    QString jobName;
    std::shared_ptr<ProjectDataModel> jobProject;
    if (const PTDataModel::BackgroundEditing editing = m_dataModel.backgroundEditing(); editing.editing) {
        setState(EditorStateBackground);
        setSelectLayerType(selectLayerType());
        m_curEditBackgroundName = editing.name;
        m_outlets.jobNameTF->setText(backgroundTitle());
        loadBackgroundIntoCanvas();
        jobName = m_curEditBackgroundName;
    } else {
        setState(EditorStateEditing);
        // The lay buttons come back from background editing with the edited layer chosen.
        updateLayState(m_dataModel.layPosition() != LayPositionForeground);
        const PTDataModel::CurrentProject current = m_dataModel.currentProject();
        setPrjModel(current.model);
        gotoPage(m_cuPage);
        jobName = current.name;
        jobProject = m_prjModel;
    }
    // Behind the stores, whose entries belong to the history being left; by the name the project has then,
    // as it may be renamed meanwhile.
    changeHistoryAfterStores(m_resetsOnTheWay, [&undo = m_undoManager, jobName, jobProject] {
        undo.resetWithJobName(jobProject ? jobProject->curProjectName() : jobName, jobProject);
    });
    refreshUndoButtons();
}

void ModelViewController::backgroundDidFinishEditing(const QString& name)
{
    m_dataModel.updateProjectsWithBGName(name);
    NotificationCenter::defaultCenter().postNotification(kBackgroundFinishEditNotification, nullptr,
                                                         {{QStringLiteral("BackgroundName"), name}});
}

QString ModelViewController::backgroundTitle() const
{
    // The background's name is its folder's, "US" and a time stamp: the person is told whose it is.
    if (m_prjModel && m_prjModel->curBackgroundName() == m_curEditBackgroundName)
        return tr("Background of %1").arg(m_prjModel->curProjectName());
    const QDateTime made =
        QDateTime::fromString(m_curEditBackgroundName.mid(2), QStringLiteral("yyyyMMddHHmmsszzz"));
    if (!made.isValid())
        return tr("Background");
    return tr("Background of %1").arg(QLocale().toString(made, QLocale::ShortFormat));
}

void ModelViewController::picManagerNeedUpdateNotification()
{
    if (!m_dataModel.editBackground())
        saveData();
}

void ModelViewController::projectDataModelDidChangeNotification(const QVariantMap& info)
{
    if (info.value(QStringLiteral("Type")).toString() != QLatin1String("Rename") || !m_prjModel
        || m_dataModel.editBackground())
        return;
    const QString name = m_prjModel->curProjectName();
    if (info.value(QStringLiteral("ProjectName")).toString() != name)
        return;
    m_outlets.jobNameTF->setText(name);
    m_undoManager.setCurrentJobName(name, m_prjModel);
}

void ModelViewController::backgroundNeedUpdateNotification()
{
    if (!m_prjModel)
        return;
    const int type = m_prjModel->backgroundType();
    m_outlets.openBackgroundBtn->setEnabled(type != kBackgroundTypeNone);
    const QString name = m_prjModel->curBackgroundName().value_or(QString());
    QString path;
    if (type == kBackgroundTypeStatic)
        path = m_dataModel.backgroundLibrary().backgroundFullPathWithBackgroundName(name);
    else if (type >= kBackgroundTypeFirstAnimated && type <= kBackgroundTypeLastAnimated)
        path = m_dataModel.backgroundLibrary().dynamicBackgroundFullPathWithBackgroundName(name, m_cuPage);
    else
        path = m_prjModel->backgroundFullPath();
    const QImage image = path.isEmpty() ? QImage() : ImageData::imageWithContentsOfFile(path);
    m_outlets.backgroundImageView->setImage(image);
    m_outlets.fullLayerVC->setLayerImage(image, LayTypeBackground);
    // A background chosen, coloured or made in the manager is switched on in the project: the canvas, the
    // eye and the layer panel show it at once, not after the next page change.
    if (m_state != EditorStateBackground) {
        updateOpenMarkBtnState();
        updateBGImageWithPage(m_cuPage);
    }
    applyBackgroundTagsByMode();
}

void ModelViewController::picManagerDidUpdateNotification(const QVariantMap& info)
{
    // Background editing catches up with the pages when it ends.
    if (m_dataModel.editBackground())
        return;
    const std::shared_ptr<ProjectDataModel> current = m_dataModel.currentProjectDataModel();
    if (!current || current != m_prjModel)
        return;
    const qint64 countBefore = m_toPage;
    m_toPage = current->imageCount();
    const PicManagerUpdateMath::PageChange change =
        PicManagerUpdateMath::pageAfterUpdate(info, m_cuPage, countBefore, m_toPage);
    m_cuPage = change.page;
    if (change.openedPage) {
        beginStep();
        m_undoManager.addTempWithPageSet(m_cuPage, *change.openedPage);
        saveAndGotoPage(*change.openedPage);
    }
    {
        const QScopedValueRollback kept(m_drawingsKept, change.drawingsKept);
        gotoPage(PageMath::clampedPage(m_cuPage, m_toPage));
    }
    current->saveDataInBackground();
    // Every change of the frame manager is a step of the history, which the undo button offers at once.
    refreshUndoButtons();
}
