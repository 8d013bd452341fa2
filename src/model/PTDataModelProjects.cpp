// PTDataModel: changes of the project list. Each one runs on the main thread, works on a copy of the list
// and its folders, and stores the new list in one step, so readers on other threads see either the old list
// or the new one.

#include "model/PTDataModel.h"

#include "model/FileTree.h"
#include "model/ProjectDataModel.h"

#include "platform/AppPaths.h"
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
    if (!from || !to || !QFileInfo::exists(*from) || FileTree::move(*from, *to, fromFolder))
        return true;
    qWarning("PTDataModel: cannot move %s to %s", qUtf8Printable(*from), qUtf8Printable(*to));
    return false;
}

// Appends the pages of `from` to `to`: fresh names for `from`'s lays and icons, their files moved into
// `to`'s folder, the lay records and page records added. `to` is not saved here. False when a file could
// not be moved: `from`'s folder still holds it.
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
    // Records first, so the pages find their lays' own records rather than fresh ones.
    to.setLaysDictionary(lays);
    to.setImagesArray(pages);
    return moved;
}

}  // namespace

bool PTDataModel::createProject(const QString& name, const std::optional<QString>& description)
{
    return onMainThread([&] {
        const QString unique = rightNameWithName(name);
        if (!SafePath::isSafeComponent(unique))
            return false;
        const std::shared_ptr<ProjectDataModel> model = ProjectDataModel::initWithProjectName(unique);
        if (!model)
            return false;
        model->setDescription(description);
        Projects list = projects();
        list.names.append(unique);
        list.paths.append(QStringLiteral(""));
        list.models.append(model);
        list.current = list.models.size() - 1;
        setProjects(list);
        saveData();
        return true;
    });
}

bool PTDataModel::removeProject(const QString& name)
{
    return onMainThread([&] {
        Projects list = projects();
        const std::shared_ptr<ProjectDataModel> current = currentModel(list);
        bool listed = false;
        for (qsizetype i = list.names.size() - 1; i >= 0; --i) {
            if (list.names[i] == name) {
                // A write still on its way must not land in the folder, or fail, once the folder is gone.
                list.models[i]->closeFolder();
                removeAt(list, i);
                listed = true;
            }
        }
        // Removing the current project makes the last one current; any other removal keeps it current.
        followCurrent(list, current, list.models.size() - 1);
        setProjects(list);
        // Only a listed project's folder goes: an unlisted one may hold a project whose file went missing.
        if (listed)
            deleteProjectFolder(name);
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
        if (!projectsNameArray().contains(name))
            return false;
        // The copy's name is free in the list and on disk, so nothing is written over.
        const QString copyName = rightNameWithName(name);
        const QString source = projectPathWithProjectName(name);
        const QString copy = projectPathWithProjectName(copyName);
        if (source.isEmpty() || copy.isEmpty())
            return false;
        if (!FileTree::copy(source, copy)) {
            qWarning("PTDataModel: cannot copy the project %s to %s", qUtf8Printable(source), qUtf8Printable(copy));
            SafePath::removeRecursively(AppPaths::projectsDir(), copy);
            return false;
        }
        const std::shared_ptr<ProjectDataModel> model = ProjectDataModel::initWithProjectName(copyName);
        if (!model)
            return false;
        Projects list = projects();
        list.names.append(copyName);
        list.paths.append(QStringLiteral(""));
        list.models.append(model);
        setProjects(list);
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
        if (!usable)
            return false;
        saveData();

        const std::shared_ptr<ProjectDataModel> target = list.models[list.names.indexOf(names.first())];
        QList<std::shared_ptr<ProjectDataModel>> absorbed;
        QStringList emptied;
        for (qsizetype k = 1; k < names.size(); ++k) {
            absorbed.append(list.models[list.names.indexOf(names[k])]);
            if (appendPages(*target, *absorbed.last()))
                emptied.append(names[k]);
        }
        // The receiving project is on disk with every page before the absorbed folders go; a folder that
        // still holds a file it could not give up stays on disk, unlisted.
        target->saveData();
        for (const std::shared_ptr<ProjectDataModel>& model : absorbed) {
            if (emptied.contains(model->curProjectName()))
                model->closeFolder();
        }
        for (const QString& name : emptied)
            deleteProjectFolder(name);

        const std::shared_ptr<ProjectDataModel> current = currentModel(list);
        for (const std::shared_ptr<ProjectDataModel>& model : absorbed)
            removeAt(list, list.models.indexOf(model));
        followCurrent(list, current, list.models.indexOf(target));
        setProjects(list);
        saveData();
        return true;
    });
}

bool PTDataModel::changeProjectName(const QString& newName, const QString& oldName)
{
    return onMainThread([&] {
        Projects list = projects();
        const qsizetype index = list.names.indexOf(oldName);
        // Also a project no longer current may still have its list on the way to the old folder.
        if (index >= 0)
            list.models[index]->saveData();
        if (list.names.contains(newName))
            return false;
        if (index < 0)
            return true;
        const QString target = projectPathWithProjectName(newName);
        if (target.isEmpty() || folderTaken(newName))
            return false;
        const QString source = projectPathWithProjectName(oldName);
        if (QFileInfo::exists(source) && !FileTree::move(source, target, AppPaths::projectsDir()))
            return false;
        for (qsizetype i = 0; i < list.names.size(); ++i) {
            if (list.names[i] == oldName) {
                list.names[i] = newName;
                // The model follows its folder at once, so a save in between cannot write the old place.
                list.models[i]->changeNameToString(newName);
            }
        }
        setProjects(list);
        // The folder has moved: the list on disk must say so before anything else can go wrong.
        saveDefaults();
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
        saveDefaultsSoon();
        return true;
    });
}

bool PTDataModel::setPtFilePathWithIndex(qint64 index, const QString& ptFilePath)
{
    return onMainThread([&] {
        Projects list = projects();
        if (index < 0 || index >= list.paths.size())
            return false;
        list.paths[index] = ptFilePath.isEmpty() ? QStringLiteral("") : QFileInfo(ptFilePath).absoluteFilePath();
        setProjects(list);
        return true;
    });
}
