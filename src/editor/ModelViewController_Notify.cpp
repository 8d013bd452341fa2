// ModelViewController: what the editor does when another project becomes current, when background editing
// begins or ends, and before the frame manager changes pages.

#include "editor/ModelViewController.h"

#include "model/PTDataModel.h"
#include "model/PTUndoManager.h"
#include "model/ProjectDataModel.h"
#include "panels/ImageButton.h"

#include <QLabel>

void ModelViewController::currentDataModelUpdataNotification()
{
    // Stored where it was drawn: the target follows the editor's mode, not the flag that has already
    // changed.
    saveData();
    QString jobName;
    std::shared_ptr<ProjectDataModel> jobProject;
    if (m_dataModel.editBackground()) {
        setState(EditorStateBackground);
        setSelectLayerType(selectLayerType());
        m_curEditBackgroundName = m_dataModel.editBackgroundName();
        m_outlets.jobNameTF->setText(m_curEditBackgroundName);
        loadBackgroundIntoCanvas();
        jobName = m_curEditBackgroundName;
    } else {
        setState(EditorStateEditing);
        // The lay buttons come back from background editing with the edited layer chosen.
        updateLayState(m_dataModel.layPosition() != LayPositionForeground);
        setPrjModel(m_dataModel.currentProjectDataModel());
        gotoPage(m_cuPage);
        jobName = m_dataModel.currentProjectName();
        jobProject = m_prjModel;
    }
    m_undoManager.resetWithJobName(jobName, jobProject);
    m_outlets.undoBtn->setEnabled(false);
    m_outlets.redoBtn->setEnabled(false);
}

void ModelViewController::picManagerNeedUpdateNotification()
{
    if (!m_dataModel.editBackground())
        saveData();
}
