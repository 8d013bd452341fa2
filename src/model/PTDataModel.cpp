// PTDataModel: the shared instance, creation order, the user-defaults keys, saving, the background-editing
// pair and the project list as one guarded value.

#include "model/PTDataModel.h"

#include "model/CustomPhotoGalleryDataModel.h"
#include "model/ExtenDataModel.h"
#include "model/LeftoverSweep.h"
#include "model/PlistValue.h"
#include "model/ProjectDataModel.h"
#include "model/ProjectFolderCheck.h"
#include "model/ProjectsFolder.h"
#include "model/StoreQueue.h"

#include "platform/AppPaths.h"
#include "platform/RenameHook.h"
#include "platform/SafePath.h"
#include "platform/SerialQueue.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <QSet>

#include <algorithm>

namespace {

const QString kDocumentCurrentIndexKey = QStringLiteral("DocumentCurrentIndexKey");
const QString kLayPositionKey = QStringLiteral("LayPositionKey");
const QString kDocumentPathArrayKey = QStringLiteral("DocumentPathArrayKey");
const QString kBackgroundsNameArrayKey = QStringLiteral("BackgroundsNameArrayKey");
const QString kStampNamesKey = QStringLiteral("StampNames");
const QString kProjectsNameArrayKey = QStringLiteral("ProjectsNameArrayKey");
const QString kAppVersionKey = QStringLiteral("AppVersion");
// Ours: the built-in backgrounds' files are not all in place yet.
const QString kBuiltInBackgroundsDueKey = QStringLiteral("BuiltInBackgroundsDue");
// The listed project files found missing and told so (PTDataModel::StartReport).
const QString kMissingFilesToldKey = QStringLiteral("MissingProjectFilesTold");
// The project folders found to be links and told so.
const QString kLinkedFoldersToldKey = QStringLiteral("LinkedProjectFoldersTold");

struct SharedModel {
    QMutex mutex;
    std::unique_ptr<PTDataModel> model;
};

// Never destroyed: a model torn down with the other statics at exit would save through objects already gone.
SharedModel& sharedSlot()
{
    static SharedModel* const slot = new SharedModel;
    return *slot;
}

QStringList strings(const QVariantList& list)
{
    QStringList result;
    result.reserve(list.size());
    for (const QVariant& entry : list)
        result.append(entry.typeId() == QMetaType::QString ? entry.toString() : QString());
    return result;
}

bool isStringList(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantList && value.typeId() != QMetaType::QStringList)
        return false;
    const QVariantList list = value.toList();
    return std::all_of(list.cbegin(), list.cend(),
                       [](const QVariant& entry) { return entry.typeId() == QMetaType::QString; });
}

// This model's keys that hold a value of another kind than it writes there.
QStringList keysOfTheWrongKind(const UserDefaults& defaults)
{
    QStringList keys;
    for (const QString& key :
         {kProjectsNameArrayKey, kDocumentPathArrayKey, kBackgroundsNameArrayKey, kStampNamesKey}) {
        const QVariant value = defaults.objectForKey(key);
        if (value.isValid() && !isStringList(value))
            keys.append(key);
    }
    for (const QString& key : {kDocumentCurrentIndexKey, kLayPositionKey, kAppVersionKey}) {
        const QVariant value = defaults.objectForKey(key);
        if (value.isValid() && !PlistValue::isNumber(value))
            keys.append(key);
    }
    return keys;
}

}  // namespace

const QString PTDataModel::kDefaultProjectName = QStringLiteral("test");

PTDataModel& PTDataModel::sharedModel()
{
    SharedModel& slot = sharedSlot();
    const QMutexLocker lock(&slot.mutex);
    if (!slot.model)
        slot.model = std::make_unique<PTDataModel>();
    return *slot.model;
}

void PTDataModel::setSharedModel(std::unique_ptr<PTDataModel> model)
{
    SharedModel& slot = sharedSlot();
    std::unique_ptr<PTDataModel> previous;
    {
        const QMutexLocker lock(&slot.mutex);
        previous = std::exchange(slot.model, std::move(model));
    }
}

PTDataModel::PTDataModel() : PTDataModel(UserDefaults::standardUserDefaults()) {}

PTDataModel::PTDataModel(UserDefaults& defaults) : m_defaults(defaults)
{
    settleChangesCutShort();
    // The drawing preferences are read (and written back when due) on a worker while the list is read here.
    QFuture<ExtenDataModel*> preferences = QtConcurrent::run([] { return new ExtenDataModel(); });
    readData();
    m_layPosition = 2;
    m_extenDataModel.reset(preferences.result());
    if (const QString setAside = m_extenDataModel->setAsideReport(); !setAside.isEmpty())
        noteSetAside(setAside);
    m_photoGallery = std::make_unique<CustomPhotoGalleryDataModel>();
    updateFromVersion(m_version);
    m_backgrounds.loadBackgrounds();
    startLibraryInstall(m_stamps.loadStampsDeferringShapes());
    m_iconRepair = StoreQueue::shared().async([this] { remakeStaleIcons(); });
    // What the changes still under way need stays; what this run writes is known by its name.
    QStringList kept;
    for (const ProjectJournal::Entry& entry : m_journal.entries())
        kept << entry.staging << entry.files;
    m_sweep = LeftoverSweep::start(kept);
}

PTDataModel::~PTDataModel()
{
    m_changes.waitForIdle();
    m_sweep.waitForFinished();
    waitForProjects();
    StoreQueue::shared().waitFor(m_iconRepair);
    waitForLibraries();
    saveData();
    // The worker's write uses the defaults, which may go with this model.
    StoreQueue::shared().waitFor(m_defaultsWrite);
}

// --- Loading and saving ---

void PTDataModel::readData()
{
    readDataFromPath(QString());
    if (m_projects.names.isEmpty())
        createProject(kDefaultProjectName, std::nullopt);
}

void PTDataModel::readDataFromPath(const QString& path)
{
    if (!path.isNull())
        return;
    // A list the defaults lost (an unreadable file, a value of the wrong kind) is rebuilt from the folders on
    // disk; the file as it was is kept aside before the first save writes over it.
    const bool unreadable = m_defaults.wasUnreadable();
    if (unreadable) {
        const QString copy = m_defaults.unreadableCopy();
        noteSetAside(copy.isEmpty()
                         ? QStringLiteral("The preferences could not be read, and no copy of them could be kept.")
                         : QStringLiteral("The preferences could not be read; they are kept as \u201c%1\u201d.")
                               .arg(QFileInfo(copy).fileName()));
    }
    const QStringList wrongKinds = keysOfTheWrongKind(m_defaults);
    if (!wrongKinds.isEmpty()) {
        const std::optional<QString> copy = m_defaults.keepAsideBeforeWriting(QStringLiteral(".damaged"));
        const QString kept =
            copy ? QStringLiteral("; they are kept as \u201c%1\u201d.").arg(QFileInfo(*copy).fileName()) : QStringLiteral(".");
        noteSetAside(QStringLiteral("The preferences held values of the wrong kind (%1)%2")
                         .arg(wrongKinds.join(QStringLiteral(", ")), kept));
    }
    const auto lost = [&](const QString& key) { return unreadable || wrongKinds.contains(key); };

    Projects list;
    list.current = m_defaults.integerForKey(kDocumentCurrentIndexKey);
    m_layPosition = m_defaults.integerForKey(kLayPositionKey);
    const QStringList paths = strings(m_defaults.arrayForKey(kDocumentPathArrayKey));
    // Written back unchanged, the lists read are the values the defaults hold, which compare with them at once.
    if (!lost(kDocumentPathArrayKey))
        m_pathsValue.seed(paths, m_defaults.objectForKey(kDocumentPathArrayKey));
    if (lost(kBackgroundsNameArrayKey)) {
        m_backgrounds.setBackgroundsNameArray(m_backgrounds.backgroundNamesOnDisk());
        noteRecovered(QStringLiteral("The list of backgrounds was rebuilt from the backgrounds' folders."));
    } else if (const QStringList names = strings(m_defaults.arrayForKey(kBackgroundsNameArrayKey)); !names.isEmpty()) {
        m_backgrounds.setBackgroundsNameArray(names);
    }
    if (lost(kStampNamesKey)) {
        m_stamps.setStamps(m_stamps.stampNamesOnDisk());
        noteRecovered(QStringLiteral("The list of stamp sets was rebuilt from the sets' folders."));
    } else if (const QStringList names = strings(m_defaults.arrayForKey(kStampNamesKey)); !names.isEmpty()) {
        m_stamps.setStamps(names);
    }
    const QStringList names = strings(m_defaults.arrayForKey(kProjectsNameArrayKey));
    if (!lost(kProjectsNameArrayKey))
        m_namesValue.seed(names, m_defaults.objectForKey(kProjectsNameArrayKey));
    const QVariant storedVersion = m_defaults.objectForKey(kAppVersionKey);
    m_version = PlistValue::isNumber(storedVersion) ? m_defaults.integerForKey(kAppVersionKey) : versionOfLibrary();
    m_builtInBackgroundsDue = m_defaults.boolForKey(kBuiltInBackgroundsDueKey);
    // A rebuilt list names the built-in backgrounds; those no longer on disk are installed again.
    if (lost(kBackgroundsNameArrayKey) && m_version >= kCurrentVersion) {
        const QStringList destinations = m_backgrounds.builtInDestinations();
        const auto missing = [](const QString& folder) { return !QFileInfo(folder).isDir(); };
        if (std::any_of(destinations.begin(), destinations.end(), missing))
            m_builtInBackgroundsDue = true;
    }

    // A project stays listed while its working folder or its project file is there. Names that cannot be
    // folder names, and a name listed a second time (two models would write one folder), are dropped. The
    // index keeps designating the same project across the entries dropped before it.
    const qint64 storedCurrent = list.current;
    const QStringList toldBefore = strings(m_defaults.arrayForKey(kMissingFilesToldKey));
    QSet<QString> seen;
    const auto listProject = [&](const QString& name, const QString& file) {
        const std::shared_ptr<ProjectDataModel> model = ProjectDataModel::initWithProjectNameToRead(name);
        if (!model)
            return false;
        seen.insert(name);
        list.names.append(name);
        list.paths.append(file);
        list.models.append(model);
        return true;
    };
    // One reading of Projects serves the whole list: a library of thousands of projects costs the start no
    // look at each of their folders.
    const FoldersOnDisk onDisk = projectFoldersOnDisk();
    // A project folder that is a link is neither opened nor changed; the user hears of it once, not at every
    // start while it stays (ProjectFolderCheck).
    const QStringList linksToldBefore = strings(m_defaults.arrayForKey(kLinkedFoldersToldKey));
    const auto notOpened = [&](const QString& name) {
        if (m_linkedFoldersTold.contains(name))
            return;
        if (!linksToldBefore.contains(name))
            noteNotOpened(ProjectFolderCheck::notOpened(name, QDir(AppPaths::projectsDir()).filePath(name)));
        m_linkedFoldersTold.append(name);
    };
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        const QString file = i < paths.size() ? paths[i] : QString();
        bool listed = false;
        if (SafePath::isSafeComponent(name) && !seen.contains(name) && onDisk.linked.contains(name)) {
            notOpened(name);
        } else if (SafePath::isSafeComponent(name) && !seen.contains(name) && onDisk.notFolders.contains(name)) {
            // Something of the user's stands where the folder would be: no project can be read or saved there,
            // and it is not the program's to move.
            noteSetAside(ProjectFolderCheck::leftTheList(name, QDir(AppPaths::projectsDir()).filePath(name)));
        } else if (SafePath::isSafeComponent(name) && !seen.contains(name)) {
            const bool fileThere = file.isEmpty() || QFileInfo::exists(file);
            if (fileThere || folderTaken(name)) {
                listed = listProject(name, file);
                // Its project file moved, was deleted or lies on a disk not mounted now: the project is what
                // its working folder holds, and a Save writes the file again. Nothing is damaged, and the user
                // hears of it once, not at every start while the file stays away.
                if (listed && !fileThere) {
                    if (!toldBefore.contains(file)) {
                        noteMissingFile(QStringLiteral("\u201c%1\u201d stays in the list from its working folder: its "
                                                       "project file \u201c%2\u201d is not there (moved, deleted, or "
                                                       "on a disk not connected). Saving the project writes the file "
                                                       "again.")
                                            .arg(name, file));
                    }
                    m_missingFilesTold.append(file);
                }
            } else {
                noteSetAside(QStringLiteral("\u201c%1\u201d left the list: its project file \u201c%2\u201d is not "
                                            "there, and nothing else of it is on this computer.").arg(name, file));
            }
        }
        if (!listed && i < storedCurrent)
            --list.current;
    }
    // Every project folder on disk that the list does not name is listed again, whether the list was lost,
    // emptied or cut short: a drawn project never drops out of reach. Not the folders of changes still under
    // way, which their records settle at the next start.
    for (const QString& name : onDisk.linked)
        notOpened(name);
    const QSet<QString> known = seen + namesOfChangesUnderWay();
    QStringList relisted;
    for (const QString& name : onDisk.folders) {
        if (!known.contains(name) && ProjectFolderCheck::holdsProject(QDir(AppPaths::projectsDir()).filePath(name))
            && listProject(name, QString()))
            relisted.append(name);
    }
    if (!relisted.isEmpty())
        noteRecovered(relistedSentence(relisted));
    setProjects(list);
    startReadingProjects(list);
}

void PTDataModel::startReadingProjects(const Projects& list)
{
    waitForProjects();
    m_readAtStart = list.models;
    if (!m_projectReaders) {
        m_projectReaders = std::make_unique<QThreadPool>();
        m_projectReaders->setObjectName(QStringLiteral("Project readers"));
        m_projectReaders->setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 2, 4));
    }
    // The current project first: the editor waits for it.
    QList<std::shared_ptr<ProjectDataModel>> order = list.models;
    if (list.current >= 0 && list.current < order.size())
        order.move(list.current, 0);
    else if (!order.isEmpty())
        order.move(order.size() - 1, 0);
    // A few tasks take the projects in turn: a task and a future for each of thousands would cost the start
    // more than the reading it hands over.
    const auto queue = std::make_shared<const QList<std::shared_ptr<ProjectDataModel>>>(std::move(order));
    const auto next = std::make_shared<std::atomic<qsizetype>>(0);
    QList<QFuture<void>> reads;
    const qsizetype tasks = std::min<qsizetype>(m_projectReaders->maxThreadCount(), queue->size());
    for (qsizetype task = 0; task < tasks; ++task) {
        reads.append(QtConcurrent::run(m_projectReaders.get(), [queue, next] {
            for (qsizetype at = (*next)++; at < queue->size(); at = (*next)++)
                (*queue)[at]->readListed();
        }));
    }
    m_projectsRead = reads.isEmpty() ? QtFuture::makeReadyFuture()
                                     : QtFuture::whenAll(reads.begin(), reads.end()).then([](const QList<QFuture<void>>&) {});
}

void PTDataModel::saveDataToPath(const QString& path)
{
    if (!path.isNull())
        return;
    const Projects list = projects();
    m_defaults.setInteger(kDocumentCurrentIndexKey, list.current);
    m_defaults.setInteger(kLayPositionKey, m_layPosition);
    m_defaults.setObject(kDocumentPathArrayKey, m_pathsValue.of(list.paths));
    m_defaults.setObject(kBackgroundsNameArrayKey, StringListVariant::variants(m_backgrounds.backgroundsNameArray()));
    m_defaults.setObject(kStampNamesKey, StringListVariant::variants(m_stamps.stamps()));
    m_defaults.setObject(kProjectsNameArrayKey, m_namesValue.of(list.names));
    // The model's own version: 140 once the migrations are done, the version found before that.
    m_defaults.setInteger(kAppVersionKey, m_version);
    if (m_builtInBackgroundsDue)
        m_defaults.setBool(kBuiltInBackgroundsDueKey, true);
    else
        m_defaults.removeObjectForKey(kBuiltInBackgroundsDueKey);
    // A file saved again, or whose project left the list, is no longer one that was told missing.
    QStringList told;
    for (const QString& file : m_missingFilesTold) {
        if (list.paths.contains(file) && !QFileInfo::exists(file))
            told.append(file);
    }
    if (told.isEmpty())
        m_defaults.removeObjectForKey(kMissingFilesToldKey);
    else
        m_defaults.setObject(kMissingFilesToldKey, StringListVariant::variants(told));
    // A link replaced by a folder, or removed, is told again should it come back.
    QStringList links;
    for (const QString& name : m_linkedFoldersTold) {
        if (ProjectFolderCheck::stateOf(QDir(AppPaths::projectsDir()).filePath(name)) == ProjectFolderCheck::State::Linked)
            links.append(name);
    }
    if (links.isEmpty())
        m_defaults.removeObjectForKey(kLinkedFoldersToldKey);
    else
        m_defaults.setObject(kLinkedFoldersToldKey, StringListVariant::variants(links));
    m_journal.writeTo(m_defaults);
}

bool PTDataModel::saveData()
{
    const std::lock_guard<std::mutex> saving(m_saveMutex);
    bool saved = true;
    // A save of every project (a quit's) writes next to nothing in a library of thousands: what takes its time is
    // the look at each project's list on disk, which is taken for all of them at once first.
    ProjectsFolder folder(AppPaths::projectsDir());
    const Projects list = projects();
    folder.lookAhead(list.names, ProjectDataModel::listFileName());
    for (const std::shared_ptr<ProjectDataModel>& model : list.models)
        saved = model->saveData(&folder) && saved;
    // Both are missing while the model is being created (the first project is saved before they exist).
    if (m_extenDataModel)
        saved = m_extenDataModel->saveData() && saved;
    if (m_photoGallery)
        saved = m_photoGallery->saveData() && saved;
    saveDataToPath(QString());
    return m_defaults.synchronize() && saved;
}

bool PTDataModel::saveDefaults()
{
    const std::lock_guard<std::mutex> saving(m_saveMutex);
    saveDataToPath(QString());
    return m_defaults.synchronize();
}

bool PTDataModel::commitList()
{
    if (!saveDefaults())
        return false;
    RenameHook::renamed(m_defaults.path());
    return true;
}

void PTDataModel::saveDefaultsSoon()
{
    if (m_defaultsWriteQueued.exchange(true))
        return;  // the write queued takes the keys as they are when it runs
    // The keys are set on the worker too: the lists of a library of thousands take a while to build.
    m_defaultsWrite = StoreQueue::shared().async([this] {
        m_defaultsWriteQueued = false;
        saveDefaults();
    });
}

void PTDataModel::setLayPosition(qint64 position)
{
    // Kept after a kill too, as the project the user works on is.
    if (m_layPosition.exchange(position) != position)
        saveDefaultsSoon();
}

// --- Background editing ---

bool PTDataModel::editBackground() const
{
    const QMutexLocker lock(&m_mutex);
    return m_editBackground;
}

void PTDataModel::setEditBackground(bool edit)
{
    const QMutexLocker lock(&m_mutex);
    m_editBackground = edit;
}

QString PTDataModel::editBackgroundName() const
{
    const QMutexLocker lock(&m_mutex);
    return m_editBackgroundName;
}

void PTDataModel::setEditBackgroundName(const QString& name)
{
    const QMutexLocker lock(&m_mutex);
    m_editBackgroundName = name;
}

PTDataModel::BackgroundEditing PTDataModel::backgroundEditing() const
{
    const QMutexLocker lock(&m_mutex);
    return {m_editBackground, m_editBackgroundName};
}

QString PTDataModel::editedBackgroundName() const
{
    const QMutexLocker lock(&m_mutex);
    return m_editBackground ? m_editBackgroundName : QString();
}

void PTDataModel::beginBackgroundEditing(const QString& name)
{
    const QMutexLocker lock(&m_mutex);
    m_editBackground = true;
    m_editBackgroundName = name;
}

void PTDataModel::libraryDidChange()
{
    saveData();
}

// --- The project list as one value ---

PTDataModel::Projects PTDataModel::projects() const
{
    const QMutexLocker lock(&m_mutex);
    return m_projects;
}

void PTDataModel::setProjects(const Projects& list)
{
    Q_ASSERT(list.names.size() == list.models.size() && list.names.size() == list.paths.size());
    const QMutexLocker lock(&m_mutex);
    m_projects = list;
}

std::shared_ptr<ProjectDataModel> PTDataModel::currentModel(Projects& list)
{
    if (quint64(list.current) >= quint64(list.models.size()))
        list.current = list.models.size() - 1;
    // Read, not written: a list shared with a copy taken elsewhere is not copied for it (thousands of projects).
    return list.current >= 0 ? list.models.at(list.current) : nullptr;
}

void PTDataModel::followCurrent(Projects& list, const std::shared_ptr<ProjectDataModel>& current, qint64 fallback)
{
    const qsizetype index = current ? list.models.indexOf(current) : -1;
    list.current = index >= 0 ? index : fallback;
}

void PTDataModel::removeAt(Projects& list, qsizetype index)
{
    list.names.removeAt(index);
    list.paths.removeAt(index);
    list.models.removeAt(index);
}

bool PTDataModel::folderTaken(const QString& name)
{
    const QFileInfo folder(projectPathWithProjectName(name));
    return !folder.filePath().isEmpty() && (folder.exists() || folder.isSymLink());
}

QString PTDataModel::projectPathWithProjectName(const QString& name)
{
    return SafePath::childPath(AppPaths::projectsDir(), name).value_or(QString());
}
