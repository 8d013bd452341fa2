// PTDataModel: changes of the project list. Each one runs on the main thread, works on a copy of the list
// and its folders, and stores the new list in one step, so readers on other threads see either the old list
// or the new one. A change that touches folders as well records itself with the list on disk (ProjectJournal)
// before the first step a kill could cut in two, working until then where no list looks, so that a start
// after a kill finishes it or undoes it.

#include "model/PTDataModel.h"

#include "model/FileTree.h"
#include "model/LeftoverSweep.h"
#include "model/ProjectDataModel.h"

#include "platform/AppPaths.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/RenameHook.h"
#include "platform/SafePath.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

// Moves one file of a project's working folder into another's under the same name; a missing file is
// skipped (a lay nobody drew, a duplicate page's shared icon already moved). False when a file stayed.
bool moveProjectFile(const QString& fromFolder, const QString& toFolder, const QString& fileName)
{
    const std::optional<QString> from = SafePath::childPath(fromFolder, fileName);
    const std::optional<QString> to = SafePath::childPath(toFolder, fileName);
    if (!from || !to || !QFileInfo::exists(*from))
        return true;
    if (FileTree::move(*from, *to, fromFolder)) {
        RenameHook::renamed(*to);
        return true;
    }
    qWarning("PTDataModel: cannot move %s to %s", qUtf8Printable(*from), qUtf8Printable(*to));
    return false;
}

// Appends the pages of `from` to `to`: fresh names for `from`'s lays and icons, their files moved into
// `to`'s folder, the lay records and page records added. Neither is saved here, and `from`'s list on disk
// keeps naming files that stay in its folder. False, with no record added, when a file could not be moved.
bool appendPages(ProjectDataModel& to, ProjectDataModel& from)
{
    bool moved = true;
    from.renameAllWithPageStart(to.imageCount());
    const QString toFolder = to.projectDicPath();
    const QString fromFolder = from.projectDicPath();

    QMap<QString, LayInfo> lays = to.laysDictionary();
    const QMap<QString, LayInfo> added = from.laysDictionary();
    for (auto it = added.constBegin(); it != added.constEnd(); ++it) {
        moved = moveProjectFile(fromFolder, toFolder, it.key() + QStringLiteral(".png")) && moved;
        lays.insert(it.key(), it.value());
    }
    QList<PageInfo> pages = to.imagesArray();
    for (const PageInfo& page : from.imagesArray()) {
        pages.append(page);
        moved = moveProjectFile(fromFolder, toFolder, page.iconName + QStringLiteral("Icon.png")) && moved;
        moved = moveProjectFile(fromFolder, toFolder, page.iconName + QStringLiteral("Snapshot.png")) && moved;
    }
    if (!moved)
        return false;
    // Records first, so the pages find their lays' own records rather than fresh ones.
    to.setLaysDictionary(lays);
    to.setImagesArray(pages);
    return moved;
}

// Takes a project's folder out of its place in one step, then removes it file by file: however the removal
// ends, nothing is left under the project's name. True when nothing of it is left.
bool removeProjectFolder(const QString& folder, const QString& staging)
{
    if (folder.isEmpty() || !(QFileInfo::exists(folder) || QFileInfo(folder).isSymLink()))
        return true;
    const QString aside = ProjectJournal::folderOf(staging);
    if (!aside.isEmpty() && ProjectJournal::rename(folder, aside))
        return ProjectJournal::removeFolder(aside);
    return ProjectJournal::removeFolder(folder);
}

}  // namespace

bool PTDataModel::projectFolderIsUsable(const QString& name) const
{
    return !SafePath::isSafeComponent(name)
        || ProjectFolderCheck::stateOf(QDir(AppPaths::projectsDir()).filePath(name)) == ProjectFolderCheck::State::Usable;
}

bool PTDataModel::refused(const QStringList& names, ProjectFolderCheck::Change change)
{
    for (const QString& name : names) {
        if (!SafePath::isSafeComponent(name))
            continue;
        const QString sentence = ProjectFolderCheck::refusal(name, QDir(AppPaths::projectsDir()).filePath(name), change);
        if (sentence.isEmpty())
            continue;
        qWarning("PTDataModel: %s", qUtf8Printable(sentence));
        NotificationCenter::defaultCenter().postNotificationKeptUntilHeard(
            kProjectChangeRefusedNotification, nullptr, {{QStringLiteral("Message"), sentence}});
        return true;
    }
    return false;
}

bool PTDataModel::createProject(const QString& name, const std::optional<QString>& description)
{
    return onMainThread([&] {
        const QString unique = rightNameWithName(name);
        if (!SafePath::isSafeComponent(unique))
            return false;
        // The folder is made before the list names it: a start after a kill in between removes it. A record
        // that cannot be written (a full disk) does not keep the user from a new project; it only risks a
        // folder left over.
        const quint64 adding = m_journal.begin(ProjectJournal::Entry::adding(unique));
        commitList();
        const std::shared_ptr<ProjectDataModel> model = ProjectDataModel::initWithProjectName(unique);
        if (!model) {
            m_journal.end(adding);
            return false;
        }
        model->setDescription(description);
        Projects list = projects();
        list.names.append(unique);
        list.paths.append(QStringLiteral(""));
        list.models.append(model);
        list.current = list.models.size() - 1;
        setProjects(list);
        m_journal.end(adding);
        saveData();
        return true;
    });
}

bool PTDataModel::removeProject(const QString& name)
{
    return onMainThread([&] {
        const Projects before = projects();
        if (before.names.contains(name) && refused({name}, ProjectFolderCheck::Change::Delete))
            return false;
        Projects list = before;
        const std::shared_ptr<ProjectDataModel> current = currentModel(list);
        QList<std::shared_ptr<ProjectDataModel>> removed;
        for (qsizetype i = list.names.size() - 1; i >= 0; --i) {
            if (list.names[i] == name) {
                removed.append(list.models[i]);
                removeAt(list, i);
            }
        }
        // Removing the current project makes the last one current; any other removal keeps it current.
        followCurrent(list, current, list.models.size() - 1);
        setProjects(list);
        // Only a listed project's folder goes: an unlisted one may hold a project whose file went missing. The
        // list on disk leaves the project first, with a record of the deletion, so that a start after a kill
        // finishes removing the folder rather than list it half emptied.
        if (!removed.isEmpty()) {
            const QString staging = ProjectJournal::newStagingName(QStringLiteral("delete"));
            const quint64 deleting =
                m_journal.begin(ProjectJournal::Entry::deleting(name, staging));
            if (!commitList()) {
                // Nothing goes that the list on disk still names.
                m_journal.end(deleting);
                setProjects(before);
                return false;
            }
            // A write still on its way must not land in the folder, or fail, once the folder is gone.
            for (const std::shared_ptr<ProjectDataModel>& model : std::as_const(removed))
                model->closeFolder();
            // What could not be removed is removed by the next start.
            if (removeProjectFolder(projectPathWithProjectName(name), staging))
                m_journal.end(deleting);
        }
        if (list.names.isEmpty())
            createProject(kDefaultProjectName, QStringLiteral(""));
        saveData();
        return true;
    });
}

bool PTDataModel::removeProjects(const QStringList& names)
{
    for (const QString& name : names)
        removeProject(name);
    return true;
}

bool PTDataModel::duplicateProject(const QString& name)
{
    return onMainThread([&] {
        saveData();
        if (!projectsNameArray().contains(name) || refused({name}, ProjectFolderCheck::Change::Duplicate))
            return false;
        // The copy's name is free in the list and on disk, so nothing is written over.
        const QString copyName = rightNameWithName(name);
        const QString source = projectPathWithProjectName(name);
        const QString copy = projectPathWithProjectName(copyName);
        const QString staging = ProjectJournal::newStagingName(QStringLiteral("duplicate"));
        const QString aside = ProjectJournal::folderOf(staging);
        if (source.isEmpty() || copy.isEmpty() || aside.isEmpty())
            return false;
        // Made where no list looks, taking along no temporary file of a write that was cut short.
        if (!FileTree::copy(source, aside)) {
            qWarning("PTDataModel: cannot copy the project %s to %s", qUtf8Printable(source), qUtf8Printable(aside));
            SafePath::removeRecursively(AppPaths::projectsDir(), aside);
            return false;
        }
        LeftoverSweep::removeScratch(aside);
        RenameHook::renamed(aside);
        // Recorded before it takes its place: a start after a kill puts the whole copy in place and lists it.
        const quint64 copying =
            m_journal.begin(ProjectJournal::Entry::duplicating(copyName, staging));
        if (!commitList() || !ProjectJournal::rename(aside, copy)) {
            m_journal.end(copying);
            ProjectJournal::removeFolder(aside);
            saveDefaultsSoon();
            return false;
        }
        const std::shared_ptr<ProjectDataModel> model = ProjectDataModel::initWithProjectName(copyName);
        if (!model)
            return false;  // the record stays: the next start lists the copy
        Projects list = projects();
        list.names.append(copyName);
        list.paths.append(QStringLiteral(""));
        list.models.append(model);
        setProjects(list);
        m_journal.end(copying);
        saveDefaultsSoon();
        return true;
    });
}

bool PTDataModel::combineProjects(const QStringList& names)
{
    return onMainThread([&] {
        Projects list = projects();
        const QSet<QString> distinct(names.cbegin(), names.cend());
        const bool usable = !names.isEmpty() && distinct.size() == names.size()
            && std::all_of(names.cbegin(), names.cend(), [&list](const QString& n) { return list.names.contains(n); });
        if (!usable || refused(names, ProjectFolderCheck::Change::Combine))
            return false;
        saveData();

        const std::shared_ptr<ProjectDataModel> target = list.models[list.names.indexOf(names.first())];
        QList<std::shared_ptr<ProjectDataModel>> absorbed;
        qint64 pages = target->imageCount();
        for (qsizetype k = 1; k < names.size(); ++k) {
            absorbed.append(list.models[list.names.indexOf(names[k])]);
            pages += absorbed.last()->imageCount();
        }
        // Recorded before any file moves. The receiving project's list on disk then tells a start after a kill
        // whether it took the pages: the combining is finished, or every file it moved goes again.
        const quint64 combining = m_journal.begin(ProjectJournal::Entry::combining(names.first(), names.mid(1), pages));
        if (!commitList()) {
            m_journal.end(combining);
            return false;
        }
        // The absorbed projects write nothing from here on: their lists on disk keep naming their own files.
        for (const std::shared_ptr<ProjectDataModel>& model : std::as_const(absorbed))
            model->closeFolder();
        bool combined = true;
        for (const std::shared_ptr<ProjectDataModel>& model : std::as_const(absorbed))
            combined = combined && appendPages(*target, *model);
        combined = combined && target->imageCount() == pages && target->saveData();
        if (!combined) {
            // Undone: each folder holds what its list on disk names, and the projects are read from it again.
            for (const QString& name : names)
                ProjectJournal::removeUnnamedPictures(name);
            target->setCurProjectName(names.first());
            for (const std::shared_ptr<ProjectDataModel>& model : std::as_const(absorbed))
                model->setCurProjectName(model->curProjectName());
            m_journal.end(combining);
            saveDefaultsSoon();
            return false;
        }
        RenameHook::renamed(target->projectDicPath());

        const std::shared_ptr<ProjectDataModel> current = currentModel(list);
        for (const std::shared_ptr<ProjectDataModel>& model : std::as_const(absorbed))
            removeAt(list, list.models.indexOf(model));
        followCurrent(list, current, list.models.indexOf(target));
        setProjects(list);
        // Until the shorter list is on disk, the record has a start remove the absorbed projects.
        commitList();
        bool removed = true;
        for (const QString& name : names.mid(1)) {
            removed = removeProjectFolder(projectPathWithProjectName(name), ProjectJournal::newStagingName(QStringLiteral("delete")))
                && removed;
        }
        if (removed)
            m_journal.end(combining);
        saveData();
        return true;
    });
}

bool PTDataModel::changeProjectName(const QString& newName, const QString& oldName)
{
    return onMainThread([&] {
        const Projects before = projects();
        Projects list = before;
        const qsizetype index = list.names.indexOf(oldName);
        // Also a project no longer current may still have its list on the way to the old folder.
        if (index >= 0)
            list.models[index]->saveData();
        if (list.names.contains(newName))
            return false;
        if (index < 0)
            return true;
        if (refused({oldName}, ProjectFolderCheck::Change::Rename))
            return false;
        const QString target = projectPathWithProjectName(newName);
        if (target.isEmpty() || folderTaken(newName))
            return false;
        const QString source = projectPathWithProjectName(oldName);
        for (QString& name : list.names) {
            if (name == oldName)
                name = newName;
        }
        // The list on disk names the project by its new name, with a record of the rename, before the folder
        // moves: a start after a kill in between moves it.
        const quint64 renaming =
            m_journal.begin(ProjectJournal::Entry::renaming(newName, oldName));
        setProjects(list);
        bool moved = commitList();
        if (moved && QFileInfo::exists(source)) {
            moved = FileTree::move(source, target, AppPaths::projectsDir());
            if (moved)
                RenameHook::renamed(target);
        }
        if (!moved) {
            m_journal.end(renaming);
            setProjects(before);
            commitList();
            return false;
        }
        // The model follows its folder at once, so a save in between cannot write the old place.
        for (const std::shared_ptr<ProjectDataModel>& model : std::as_const(list.models)) {
            if (model->curProjectName() == oldName)
                model->changeNameToString(newName);
        }
        m_journal.end(renaming);
        saveDefaultsSoon();
        return true;
    });
}

bool PTDataModel::moveProject(const QString& name, qint64 target)
{
    return onMainThread([&] {
        Projects list = projects();
        const qsizetype from = list.names.indexOf(name);
        if (from < 0)
            return false;
        const std::shared_ptr<ProjectDataModel> current = currentModel(list);
        const qsizetype to = std::clamp<qint64>(target, 0, list.names.size() - 1);
        list.names.move(from, to);
        list.models.move(from, to);
        list.paths.move(from, to);
        followCurrent(list, current, list.current);
        setProjects(list);
        saveData();
        return true;
    });
}

bool PTDataModel::moveProjectBack(const std::shared_ptr<ProjectDataModel>& model)
{
    const qint64 index = indexWithProjectModel(model);
    return index != kNotFound && index > 0 && moveProject(projectNameWithIndex(index), index - 1);
}

bool PTDataModel::moveProjectForward(const std::shared_ptr<ProjectDataModel>& model)
{
    const qint64 index = indexWithProjectModel(model);
    return index != kNotFound && index + 1 < projectModelArray().size()
        && moveProject(projectNameWithIndex(index), index + 1);
}

bool PTDataModel::appendProject(const std::shared_ptr<ProjectDataModel>& model, const QString& ptFilePath)
{
    return onMainThread([&] {
        if (!model)
            return false;
        const QString name = model->curProjectName();
        Projects list = projects();
        if (!SafePath::isSafeComponent(name) || list.names.contains(name))
            return false;
        list.names.append(name);
        list.paths.append(ptFilePath.isEmpty() ? QStringLiteral("") : QFileInfo(ptFilePath).absoluteFilePath());
        list.models.append(model);
        setProjects(list);
        endAdding(name);
        saveDefaultsSoon();
        return true;
    });
}

bool PTDataModel::beginAddingProject(const QString& name, const QString& ptFilePath)
{
    if (!SafePath::isSafeComponent(name))
        return false;
    const quint64 adding = m_journal.begin(
        ProjectJournal::Entry::adding(name, ptFilePath.isEmpty() ? QString() : QFileInfo(ptFilePath).absoluteFilePath()));
    {
        const QMutexLocker lock(&m_addingMutex);
        m_adding.insert(name, adding);
    }
    if (commitList())
        return true;
    endAdding(name);
    return false;
}

void PTDataModel::abandonAddingProject(const QString& name)
{
    onMainThread([&] {
        const QString folder = projectPathWithProjectName(name);
        // What could not be removed is removed by the next start.
        if (projectsNameArray().contains(name) || !QFileInfo::exists(folder) || ProjectJournal::removeFolder(folder))
            endAdding(name);
        saveDefaultsSoon();
        return true;
    });
}

void PTDataModel::endAdding(const QString& name)
{
    quint64 adding = 0;
    {
        const QMutexLocker lock(&m_addingMutex);
        adding = m_adding.take(name);
    }
    if (adding != 0)
        m_journal.end(adding);
}

bool PTDataModel::setPtFilePathWithIndex(qint64 index, const QString& ptFilePath)
{
    return onMainThread([&] {
        Projects list = projects();
        if (index < 0 || index >= list.paths.size())
            return false;
        list.paths[index] = ptFilePath.isEmpty() ? QStringLiteral("") : QFileInfo(ptFilePath).absoluteFilePath();
        setProjects(list);
        // The project is the file's from now on, also after a kill.
        saveDefaultsSoon();
        return true;
    });
}
