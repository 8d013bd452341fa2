// PTDataModel: the background operations that touch the listed projects.

#include "model/PTDataModel.h"

#include "model/ProjectDataModel.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"

#include <QFileInfo>

// --- Backgrounds of the listed projects ---

void PTDataModel::updateProjectsWithBGName(const QString& name)
{
    if (BackgroundLibrary::backgroundTypeWithBackgroundName(name) != BackgroundLibrary::kUserStatic)
        return;
    for (const std::shared_ptr<ProjectDataModel>& project : projectModelArray()) {
        if (project->curBackgroundName() == name)
            m_backgrounds.replaceProjectCopies(name, project->backgroundFullPath(), project->backgroundIconFullPath());
    }
}

void PTDataModel::setBackground(const QString& name, const QList<std::shared_ptr<ProjectDataModel>>& projects)
{
    for (const std::shared_ptr<ProjectDataModel>& project : projects) {
        if (!project)
            continue;
        const QString copy = project->backgroundFullPath();
        if (project->curBackgroundName() == name && !copy.isEmpty() && QFileInfo::exists(copy))
            continue;
        // A name that cannot be a file name is refused by the project, and then nothing is copied for it.
        const ProjectDataModel::BackgroundChoice before = project->backgroundChoice();
        if (!project->setCurBackgroundName(name))
            continue;
        // A copy that cannot be written (a full disk) leaves the project with the background it had, whole;
        // the writer has told the user.
        if (!m_backgrounds.replaceProjectCopies(name, project->backgroundFullPath(), project->backgroundIconFullPath()))
            project->restoreBackgroundChoice(before);
    }
    saveData();
}

void PTDataModel::remakeStaleIcons()
{
    QStringList remade = m_backgrounds.remakeStaleIcons();
    for (const std::shared_ptr<ProjectDataModel>& project : projectModelArray()) {
        const std::optional<QString> name = project->curBackgroundName();
        if (BackgroundLibrary::remakeStaleIcon(project->backgroundFullPath(), project->backgroundIconFullPath())
            && name && !remade.contains(*name))
            remade.append(*name);
    }
    // Whatever shows them may have read the icons before they were made again.
    for (const QString& name : std::as_const(remade)) {
        NotificationCenter::defaultCenter().postNotification(kBackgroundFinishEditNotification, nullptr,
                                                             {{QStringLiteral("BackgroundName"), name}});
    }
}
