// PTDataModel: the background operations that touch the listed projects.

#include "model/PTDataModel.h"

#include "model/ProjectDataModel.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/RenameHook.h"
#include "platform/SafePath.h"

#include <QFile>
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
        if (!name.isEmpty() && !SafePath::isSafeComponent(name))
            continue;
        giveBackground(*project, name);
    }
    saveData();
}

bool PTDataModel::giveBackground(ProjectDataModel& project, const QString& name)
{
    // The copies are written whole beside their places, and recorded, before the project's list names the
    // background: a start after a kill gives them their places when the list names it, and throws them away
    // when it does not, so the list and the pictures never name two backgrounds. A copy that cannot be
    // written (a full disk) leaves the project with the background it had, whole; the writer has told the user.
    const auto [picture, icon] = project.backgroundPathsWithName(name);
    const std::optional<BackgroundLibrary::StagedCopies> copies = m_backgrounds.stageProjectCopies(name, picture, icon);
    if (!copies)
        return false;
    QStringList staged;
    for (const auto& [file, place] : copies->staged) {
        RenameHook::renamed(file);
        staged.append(QFileInfo(file).fileName());
    }
    const auto throwAway = [&copies] {
        for (const auto& [file, place] : copies->staged)
            QFile::remove(file);
    };
    const quint64 giving = m_journal.begin(ProjectJournal::Entry::givingBackground(project.curProjectName(), name, staged));
    if (!commitList()) {
        m_journal.end(giving);
        throwAway();
        return false;
    }
    const ProjectDataModel::BackgroundChoice before = project.backgroundChoice();
    project.setCurBackgroundName(name.isEmpty() ? std::nullopt : std::optional<QString>(name));
    if (!project.saveData()) {
        project.restoreBackgroundChoice(before);
        m_journal.end(giving);
        throwAway();
        saveDefaultsSoon();
        return false;
    }
    RenameHook::renamed(project.projectDicPath());
    // The picture takes its place before its icon: cut short between the two, the icon is made again from
    // the picture (DerivedFiles). What is not renamed now is renamed by the next start.
    bool placed = true;
    for (const auto& [file, place] : copies->staged)
        placed = ProjectJournal::rename(file, place) && placed;
    for (const QString& place : copies->removals)
        ProjectJournal::remove(place);
    if (placed)
        m_journal.end(giving);
    return true;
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
