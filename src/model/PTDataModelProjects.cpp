// PTDataModel: changes of the project list. The list changes on the main thread, on a copy of it stored in one
// step, so readers on other threads see either the old list or the new one. A change that touches folders as
// well records itself with the list on disk (ProjectJournal) before the first step a kill could cut in two,
// working until then where no list looks, so that a start after a kill finishes it or undoes it. Duplicate,
// delete and combine run in the ProjectChangeQueue: their files and the lists they write on the store worker,
// in the same order of steps.

#include "model/PTDataModel.h"

#include "model/FileTree.h"
#include "model/LeftoverSweep.h"
#include "model/ProjectDataModel.h"

#include "platform/AppPaths.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/RenameHook.h"
#include "platform/SafePath.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <variant>

namespace {

// Moves one file of a project's working folder into another's under the same name; a missing file is
// skipped (a lay nobody drew, a duplicate page's shared icon already moved). The error number when a file
// stayed (0 when the system named none).
std::optional<int> moveProjectFile(const QString& fromFolder, const QString& toFolder, const QString& fileName)
{
    const std::optional<QString> from = SafePath::childPath(fromFolder, fileName);
    const std::optional<QString> to = SafePath::childPath(toFolder, fileName);
    if (!from || !to || !QFileInfo::exists(*from))
        return std::nullopt;
    errno = 0;
    if (FileTree::move(*from, *to, fromFolder)) {
        RenameHook::renamed(*to);
        return std::nullopt;
    }
    const int error = errno;
    qWarning("PTDataModel: cannot move %s to %s", qUtf8Printable(*from), qUtf8Printable(*to));
    return error;
}

// The pages of an absorbed project, as the project receiving them will list them.
struct AppendedPages {
    QMap<QString, LayInfo> lays;
    QList<PageInfo> pages;
};

// Gives `from`'s lays and icons fresh names after `to`'s pages and moves their files into `to`'s folder; neither
// list is saved, and `from`'s list on disk keeps naming files that stay in its folder. Answers the records to
// append to `to` (appendPages), or the failure of a file that could not be moved.
std::variant<AppendedPages, PTDataModel::ChangeFailure> movePages(ProjectDataModel& to, qint64 pageStart,
                                                                  ProjectDataModel& from, const QString& subject)
{
    from.renameAllWithPageStart(pageStart);
    const QString toFolder = to.projectDicPath();
    const QString fromFolder = from.projectDicPath();
    AppendedPages appended{from.laysDictionary(), from.imagesArray()};
    QStringList files;
    for (auto it = appended.lays.constBegin(); it != appended.lays.constEnd(); ++it)
        files.append(it.key() + QStringLiteral(".png"));
    for (const PageInfo& page : std::as_const(appended.pages))
        files << page.iconName + QStringLiteral("Icon.png") << page.iconName + QStringLiteral("Snapshot.png");
    for (const QString& file : std::as_const(files)) {
        if (const std::optional<int> error = moveProjectFile(fromFolder, toFolder, file))
            return PTDataModel::ChangeFailure{subject, QDir(fromFolder).filePath(file), AtomicFile::failureOfError(*error),
                                              *error != 0 ? QString::fromLocal8Bit(std::strerror(*error)) : QString()};
    }
    return appended;
}

// Lists the moved pages in `to`, its lay records first, so the pages find their lays' own records rather than
// fresh ones. Neither is saved here.
void appendPages(ProjectDataModel& to, const AppendedPages& appended)
{
    QMap<QString, LayInfo> lays = to.laysDictionary();
    for (auto it = appended.lays.constBegin(); it != appended.lays.constEnd(); ++it)
        lays.insert(it.key(), it.value());
    to.setLaysDictionary(lays);
    to.setImagesArray(to.imagesArray() + appended.pages);
}

// A list of names as a person reads them: “A”, “B” and “C”.
QString quotedNames(const QStringList& names)
{
    QStringList quoted;
    for (const QString& name : names)
        quoted.append(QStringLiteral("\u201c%1\u201d").arg(name));
    if (quoted.size() < 2)
        return quoted.join(QString());
    return quoted.mid(0, quoted.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + quoted.last();
}

// A failure of a write of the atomic writer on this thread, as a failure of the change it was part of. The change
// is told apart from the write by `path`, the folder of the project it is about, which the write already told of
// (the preferences, a project's list) does not name.
PTDataModel::ChangeFailure failedWrite(const QString& subject, const QString& path)
{
    const AtomicFile::LastFailure last = AtomicFile::lastFailureOnThisThread();
    return {subject, path, last.failure == AtomicFile::Failure::None ? AtomicFile::Failure::Other : last.failure,
            last.reason};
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

// --- Changes run in the change queue ---

void PTDataModel::ChangeFailure::tell() const
{
    AtomicFile::tellFailure(path, failure, reason, subject);
}

PTDataModel::ChangeDone PTDataModel::guarded(QObject* context, ChangeDone done)
{
    return [context = QPointer<QObject>(context), guardedContext = context != nullptr, done = std::move(done)](
               const ChangeResult& result) {
        if (done && (!guardedContext || context))
            done(result);
    };
}

bool PTDataModel::waitForChange(const std::function<void(ChangeDone, bool)>& queue)
{
    return onMainThread([&] {
        auto done = std::make_shared<bool>(false);
        queue([done](const ChangeResult& result) { *done = result.done; }, true);
        return *done;
    });
}

void PTDataModel::addChange(QList<ProjectChangeQueue::Step> steps, std::function<void()> ended, bool here)
{
    if (here)
        m_changes.run(std::move(steps), std::move(ended));
    else
        m_changes.add(std::move(steps), std::move(ended));
}

void PTDataModel::reserveName(const QString& name)
{
    const QMutexLocker lock(&m_mutex);
    m_reservedNames.insert(name);
}

void PTDataModel::releaseName(const QString& name)
{
    const QMutexLocker lock(&m_mutex);
    m_reservedNames.remove(name);
}

bool PTDataModel::nameReserved(const QString& name) const
{
    const QMutexLocker lock(&m_mutex);
    return m_reservedNames.contains(name);
}

bool PTDataModel::removeProject(const QString& name)
{
    return waitForChange([&](ChangeDone done, bool here) { queueRemoval(name, std::move(done), here); });
}

void PTDataModel::removeProject(const QString& name, QObject* context, ChangeDone done)
{
    queueRemoval(name, guarded(context, std::move(done)), false);
}

void PTDataModel::queueRemoval(const QString& name, ChangeDone done, bool here)
{
    struct Removal {
        QList<std::pair<qsizetype, std::shared_ptr<ProjectDataModel>>> removed;  // with the places they left
        QString staging;
        quint64 deleting = 0;
        bool listWritten = false;
        ChangeResult result;
    };
    const auto removal = std::make_shared<Removal>();
    const QString subject = QStringLiteral("The deletion of \u201c%1\u201d").arg(name);
    addChange(
        {{ProjectChangeQueue::On::Main,
          [this, removal, name] {
              if (projects().names.contains(name) && refused({name}, ProjectFolderCheck::Change::Delete))
                  return false;
              bool emptied = false;
              {
                  // In place: a copy changed would copy the thousands of entries kept.
                  const QMutexLocker lock(&m_mutex);
                  Projects& list = m_projects;
                  const std::shared_ptr<ProjectDataModel> current = currentModel(list);
                  for (qsizetype i = list.names.size() - 1; i >= 0; --i) {
                      if (list.names[i] == name) {
                          removal->removed.prepend({i, list.models[i]});
                          removeAt(list, i);
                      }
                  }
                  // Removing the current project makes the last one current; any other removal keeps it current.
                  followCurrent(list, current, list.models.size() - 1);
                  emptied = list.names.isEmpty();
              }
              // Only a listed project's folder goes: an unlisted one may hold a project whose file went missing.
              // The list on disk leaves the project first, with a record of the deletion, so that a start after a
              // kill finishes removing the folder rather than list it half emptied.
              if (!removal->removed.isEmpty()) {
                  removal->staging = ProjectJournal::newStagingName(QStringLiteral("delete"));
                  removal->deleting = m_journal.begin(ProjectJournal::Entry::deleting(name, removal->staging));
              }
              // The list is never empty, not even while the folder goes.
              if (emptied)
                  createProject(kDefaultProjectName, QStringLiteral(""));
              return true;
          }},
         {ProjectChangeQueue::On::Worker,
          [this, removal, name, subject] {
              if (removal->removed.isEmpty())
                  return true;
              AtomicFile::forgetLastFailureOnThisThread();
              if (!commitList()) {
                  removal->result.failure = failedWrite(subject, projectPathWithProjectName(name));
                  return true;
              }
              removal->listWritten = true;
              // A write still on its way must not land in the folder, or fail, once the folder is gone.
              for (const auto& [place, model] : std::as_const(removal->removed))
                  model->closeFolder();
              // What could not be removed is removed by the next start.
              if (removeProjectFolder(projectPathWithProjectName(name), removal->staging))
                  m_journal.end(removal->deleting);
              saveDefaults();
              return true;
          }},
         {ProjectChangeQueue::On::Main,
          [this, removal] {
              if (!removal->removed.isEmpty() && !removal->listWritten) {
                  // Nothing goes that the list on disk still names: the project comes back to its place.
                  m_journal.end(removal->deleting);
                  Projects list = projects();
                  const std::shared_ptr<ProjectDataModel> current = currentModel(list);
                  for (const auto& [place, model] : std::as_const(removal->removed)) {
                      const qsizetype at = std::min(place, list.names.size());
                      list.names.insert(at, model->curProjectName());
                      list.paths.insert(at, QStringLiteral(""));
                      list.models.insert(at, model);
                  }
                  followCurrent(list, current, list.current);
                  setProjects(list);
                  return true;
              }
              if (projects().names.isEmpty())
                  createProject(kDefaultProjectName, QStringLiteral(""));
              removal->result.done = true;
              return true;
          }}},
        [removal, done = std::move(done)] {
            if (done)
                done(removal->result);
        },
        here);
}

bool PTDataModel::removeProjects(const QStringList& names)
{
    for (const QString& name : names)
        removeProject(name);
    return true;
}

bool PTDataModel::duplicateProject(const QString& name)
{
    return waitForChange([&](ChangeDone done, bool here) { queueDuplicate(name, std::move(done), here); });
}

void PTDataModel::duplicateProject(const QString& name, QObject* context, ChangeDone done)
{
    queueDuplicate(name, guarded(context, std::move(done)), false);
}

void PTDataModel::queueDuplicate(const QString& name, ChangeDone done, bool here)
{
    struct Duplicate {
        std::shared_ptr<ProjectDataModel> source;
        QString copyName;
        std::shared_ptr<ProjectDataModel> copy;
        quint64 copying = 0;
        // What the folder holds that could not be copied (FIFOs, sockets, devices), by path below it.
        QStringList leftOut;
        ChangeResult result;
    };
    const auto duplicate = std::make_shared<Duplicate>();
    const QString subject = QStringLiteral("The copy of \u201c%1\u201d").arg(name);
    addChange(
        {{ProjectChangeQueue::On::Main,
          [this, duplicate, name] {
              duplicate->source = projectDataModelWithProjectName(name);
              if (!duplicate->source || refused({name}, ProjectFolderCheck::Change::Duplicate))
                  return false;
              // The copy's name is free in the list and on disk, and kept free until the copy is listed, so
              // nothing is written over.
              duplicate->copyName = rightNameWithName(name);
              reserveName(duplicate->copyName);
              return true;
          }},
         {ProjectChangeQueue::On::Worker,
          [this, duplicate, name, subject] {
              const QString source = projectPathWithProjectName(name);
              const QString copy = projectPathWithProjectName(duplicate->copyName);
              const QString staging = ProjectJournal::newStagingName(QStringLiteral("duplicate"));
              const QString aside = ProjectJournal::folderOf(staging);
              if (source.isEmpty() || copy.isEmpty() || aside.isEmpty())
                  return false;
              // The project's newest list, which a write may still be making, goes with the copy.
              duplicate->source->saveDataIfNeeded();
              // Made where no list looks, taking along no temporary file of a write that was cut short.
              int error = 0;
              if (!FileTree::copy(source, aside, &error, &duplicate->leftOut)) {
                  qWarning("PTDataModel: cannot copy the project %s to %s", qUtf8Printable(source), qUtf8Printable(aside));
                  SafePath::removeRecursively(AppPaths::projectsDir(), aside);
                  duplicate->result.failure = ChangeFailure{subject, copy, AtomicFile::failureOfError(error),
                                                            error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : QString()};
                  return false;
              }
              LeftoverSweep::removeScratch(aside);
              RenameHook::renamed(aside);
              // Recorded before it takes its place: a start after a kill puts the whole copy in place and lists it.
              duplicate->copying = m_journal.begin(ProjectJournal::Entry::duplicating(duplicate->copyName, staging));
              AtomicFile::forgetLastFailureOnThisThread();
              if (!commitList()) {
                  duplicate->result.failure = failedWrite(subject, copy);
              } else if (!ProjectJournal::rename(aside, copy)) {
                  const int renameError = errno;
                  duplicate->result.failure = ChangeFailure{subject, copy, AtomicFile::failureOfError(renameError),
                                                            QString::fromLocal8Bit(std::strerror(renameError))};
              }
              if (duplicate->result.failure) {
                  m_journal.end(duplicate->copying);
                  ProjectJournal::removeFolder(aside);
                  saveDefaults();
                  return false;
              }
              // Read here, not on the main thread: a project of hundreds of pages has a long list.
              duplicate->copy = ProjectDataModel::initWithProjectName(duplicate->copyName);
              // Without it the record stays: the next start lists the copy.
              return duplicate->copy != nullptr;
          }},
         {ProjectChangeQueue::On::Main,
          [this, duplicate, name] {
              Projects list = projects();
              list.names.append(duplicate->copyName);
              list.paths.append(QStringLiteral(""));
              list.models.append(duplicate->copy);
              setProjects(list);
              m_journal.end(duplicate->copying);
              saveDefaultsSoon();
              duplicate->result.done = true;
              if (!duplicate->leftOut.isEmpty()) {
                  const QString sentence = ProjectFolderCheck::notCopied(name, duplicate->leftOut);
                  qWarning("PTDataModel: %s", qUtf8Printable(sentence));
                  NotificationCenter::defaultCenter().postNotificationKeptUntilHeard(
                      kProjectCopyLeftOutNotification, nullptr, {{QStringLiteral("Message"), sentence}});
              }
              return true;
          }}},
        [this, duplicate, done = std::move(done)] {
            if (!duplicate->copyName.isEmpty())
                releaseName(duplicate->copyName);
            if (done)
                done(duplicate->result);
        },
        here);
}

bool PTDataModel::combineProjects(const QStringList& names)
{
    return waitForChange([&](ChangeDone done, bool here) { queueCombine(names, std::move(done), here); });
}

void PTDataModel::combineProjects(const QStringList& names, QObject* context, ChangeDone done)
{
    queueCombine(names, guarded(context, std::move(done)), false);
}

void PTDataModel::queueCombine(const QStringList& names, ChangeDone done, bool here)
{
    struct Combine {
        std::shared_ptr<ProjectDataModel> target;
        QList<std::shared_ptr<ProjectDataModel>> absorbed;
        qint64 pages = 0;
        quint64 combining = 0;
        QList<AppendedPages> appended;
        // A step failed: the steps after it undo what was done.
        bool undo = false;
        bool foldersRemoved = false;
        ChangeResult result;
    };
    const auto combine = std::make_shared<Combine>();
    const QString subject = QStringLiteral("The combining of %1").arg(quotedNames(names));
    addChange(
        {{ProjectChangeQueue::On::Main,
          [this, combine, names] {
              const Projects list = projects();
              const QSet<QString> distinct(names.cbegin(), names.cend());
              const bool usable = !names.isEmpty() && distinct.size() == names.size()
                  && std::all_of(names.cbegin(), names.cend(), [&list](const QString& n) { return list.names.contains(n); });
              if (!usable || refused(names, ProjectFolderCheck::Change::Combine))
                  return false;
              combine->target = list.models[list.names.indexOf(names.first())];
              combine->pages = combine->target->imageCount();
              for (qsizetype k = 1; k < names.size(); ++k) {
                  combine->absorbed.append(list.models[list.names.indexOf(names[k])]);
                  combine->pages += combine->absorbed.last()->imageCount();
              }
              // Recorded before any file moves. The receiving project's list on disk then tells a start after a
              // kill whether it took the pages: the combining is finished, or every file it moved goes again.
              combine->combining =
                  m_journal.begin(ProjectJournal::Entry::combining(names.first(), names.mid(1), combine->pages));
              return true;
          }},
         {ProjectChangeQueue::On::Worker,
          [this, combine, subject] {
              AtomicFile::forgetLastFailureOnThisThread();
              // Their newest lists, which the combining starts from.
              bool saved = combine->target->saveData();
              for (const std::shared_ptr<ProjectDataModel>& model : std::as_const(combine->absorbed))
                  saved = model->saveData() && saved;
              if (!saved || !commitList()) {
                  combine->result.failure = failedWrite(subject, combine->target->projectDicPath());
                  m_journal.end(combine->combining);
                  saveDefaults();
                  return false;
              }
              // The absorbed projects write nothing from here on: their lists on disk keep naming their own files.
              for (const std::shared_ptr<ProjectDataModel>& model : std::as_const(combine->absorbed))
                  model->closeFolder();
              qint64 pageStart = combine->target->imageCount();
              for (const std::shared_ptr<ProjectDataModel>& model : std::as_const(combine->absorbed)) {
                  auto moved = movePages(*combine->target, pageStart, *model, subject);
                  if (auto* failure = std::get_if<ChangeFailure>(&moved)) {
                      combine->result.failure = *failure;
                      combine->undo = true;
                      return true;
                  }
                  combine->appended.append(std::get<AppendedPages>(std::move(moved)));
                  pageStart += combine->appended.last().pages.size();
              }
              return true;
          }},
         {ProjectChangeQueue::On::Main,
          [combine] {
              // The pages are listed on the main thread, where the editor changes them too.
              if (!combine->undo) {
                  for (const AppendedPages& appended : std::as_const(combine->appended))
                      appendPages(*combine->target, appended);
              }
              return true;
          }},
         {ProjectChangeQueue::On::Worker,
          [combine, names, subject] {
              if (!combine->undo) {
                  AtomicFile::forgetLastFailureOnThisThread();
                  if (combine->target->imageCount() != combine->pages || !combine->target->saveData()) {
                      combine->result.failure = failedWrite(subject, combine->target->projectDicPath());
                      combine->undo = true;
                  }
              }
              if (combine->undo) {
                  // Undone: each folder holds what its list on disk names.
                  for (const QString& name : names)
                      ProjectJournal::removeUnnamedPictures(name);
              } else {
                  RenameHook::renamed(combine->target->projectDicPath());
              }
              return true;
          }},
         {ProjectChangeQueue::On::Main,
          [this, combine, names] {
              if (combine->undo) {
                  // The projects are read again from their folders.
                  combine->target->setCurProjectName(names.first());
                  for (const std::shared_ptr<ProjectDataModel>& model : std::as_const(combine->absorbed))
                      model->setCurProjectName(model->curProjectName());
                  m_journal.end(combine->combining);
                  saveDefaultsSoon();
                  return false;
              }
              Projects list = projects();
              const std::shared_ptr<ProjectDataModel> current = currentModel(list);
              for (const std::shared_ptr<ProjectDataModel>& model : std::as_const(combine->absorbed)) {
                  if (const qsizetype at = list.models.indexOf(model); at >= 0)
                      removeAt(list, at);
              }
              followCurrent(list, current, list.models.indexOf(combine->target));
              setProjects(list);
              combine->result.done = true;
              return true;
          }},
         {ProjectChangeQueue::On::Worker,
          [this, combine, names] {
              // Until the shorter list is on disk, the record has a start remove the absorbed projects.
              commitList();
              bool removed = true;
              for (const QString& name : names.mid(1)) {
                  removed = removeProjectFolder(projectPathWithProjectName(name),
                                                ProjectJournal::newStagingName(QStringLiteral("delete")))
                      && removed;
              }
              if (removed)
                  m_journal.end(combine->combining);
              saveDefaults();
              return true;
          }}},
        [combine, done = std::move(done)] {
            if (done)
                done(combine->result);
        },
        here);
}

bool PTDataModel::changeProjectName(const QString& newName, const QString& oldName)
{
    return onMainThread([&] {
        // A change under way may be copying or moving the folder that the rename moves.
        m_changes.waitForIdle();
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
        {
            // In place: a copy changed would copy the thousands of entries that stay.
            const QMutexLocker lock(&m_mutex);
            Projects& list = m_projects;
            const qsizetype from = list.names.indexOf(name);
            if (from < 0)
                return false;
            const std::shared_ptr<ProjectDataModel> current = currentModel(list);
            const qsizetype to = std::clamp<qint64>(target, 0, list.names.size() - 1);
            list.names.move(from, to);
            list.models.move(from, to);
            list.paths.move(from, to);
            followCurrent(list, current, list.current);
        }
        // No folder moved: a kill before the write costs the new order only.
        saveDefaultsSoon();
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
