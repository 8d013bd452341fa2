// The working folder of ProjectDataModel: its name, "Project.plist" read and written, the paths of the
// page, lay and background files, fresh file names, and the files that wait for the next save to go.

#include "model/PageLays.h"
#include "model/PlistValue.h"
#include "model/ProjectDataModel.h"
#include "model/ProjectPlistBounds.h"
#include "model/ProjectPlistCheck.h"
#include "model/ProjectsFolder.h"

#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "platform/CopyAside.h"
#include "platform/PropertyList.h"
#include "platform/SafePath.h"
#include "platform/UniqueName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>

namespace {

const QString kPlistName = QStringLiteral("Project.plist");
const QString kDamagedSuffix = QStringLiteral(".damaged");
const QString kPng = QStringLiteral(".png");
const QString kIconSuffix = QStringLiteral("Icon.png");
const QString kSnapshotSuffix = QStringLiteral("Snapshot.png");

const QString kAppVersionKey = QStringLiteral("AppVersion");
const QString kFrameLayCountKey = QStringLiteral("FrameLayCount");
const QString kAnimationSpeedKey = QStringLiteral("AnimationSpeed");
const QString kImagesArrayKey = QStringLiteral("ImagesArray");
const QString kTemporarysArrayKey = QStringLiteral("temporarysArray");
const QString kLaysDictionaryKey = QStringLiteral("LaysDictionary");
const QString kAudioNameKey = QStringLiteral("AudioName");
const QString kBackgroundNameKey = QStringLiteral("BackgroundName");
const QString kBackgroundColorKey = QStringLiteral("BackgroundColor");
const QString kBackgroundTypeKey = QStringLiteral("BackgroundType");
const QString kDescriptionKey = QStringLiteral("Description");
const QString kProjectDataVersionKey = QStringLiteral("ProjectDataVersion");
const QString kDataTypeKey = QStringLiteral("DataType");
const QString kIsBackgroundOpenKey = QStringLiteral("isBackgroundOpen");

constexpr qint64 kAppVersion = 140;
constexpr qint64 kDataVersion = 200;
constexpr int kFrameLayCount = PageLays::kPerPage;
// The speed slider runs from 1 to 24 frames per second; the speed is that divided by 12.
constexpr double kMinAnimationSpeed = 1.0 / 12.0;
constexpr double kMaxAnimationSpeed = 2.0;
constexpr int kBackgroundTypeColor = 7;

// The file that holds a background of the type, for the types whose picture lies in the project folder.
QString backgroundFileWithType(qint64 type)
{
    if (type == kBackgroundTypeColor)
        return QStringLiteral("BCBackgroundColor.png");
    if (type >= 0 && type <= 2)
        return QStringLiteral("background.png");
    return {};
}

std::optional<QString> optionalString(const QVariantMap& plist, const QString& key)
{
    const auto it = plist.constFind(key);
    if (it == plist.constEnd() || it->typeId() != QMetaType::QString)
        return std::nullopt;
    return it->toString();
}

QList<PageInfo> pagesFromPlist(const QVariant& value)
{
    QList<PageInfo> pages;
    for (const QVariant& entry : value.toList()) {
        if (entry.typeId() == QMetaType::QVariantMap)
            pages.append(PageInfo::fromPlist(entry.toMap()));
    }
    return pages;
}

}  // namespace

// --- Name and loading ---

ProjectDataModel::LoadResult ProjectDataModel::setCurProjectName(const QString& name)
{
    if (!SafePath::isSafeComponent(name))
        return LoadResult::Refused;
    {
        const EditScope scope(*this);
        setNameLocked(name);
        m_saveBlocked = false;
        m_filesToRemove.clear();
        m_recovery.reset();
        // Nothing of this folder's list is known to be on disk until it is read.
        m_storedPlist.reset();
    }
    switch (readData()) {
    case ReadResult::Read:
        return LoadResult::Read;
    case ReadResult::Damaged:
        createData();
        adoptLayPictures({}, true);
        return LoadResult::Damaged;
    case ReadResult::Missing:
        break;
    }
    if (!createData())
        return LoadResult::NoFolder;
    // A folder without its list may still hold the pictures of every page drawn.
    if (adoptLayPictures({}, true) == 0)
        return LoadResult::Created;
    const Lock lock(m_mutex);
    m_recovery->listLost = true;
    return LoadResult::Rebuilt;
}

bool ProjectDataModel::changeNameToString(const QString& name)
{
    if (!SafePath::isSafeComponent(name))
        return false;
    const EditScope scope(*this);
    setNameLocked(name);
    return true;
}

void ProjectDataModel::setNameLocked(const QString& name)
{
    const std::lock_guard lock(m_nameMutex);
    m_curProjectName = name;
}

bool ProjectDataModel::createData()
{
    const EditScope scope(*this);
    const QString folder = projectDicPath();
    const bool made = !folder.isEmpty() && QDir().mkpath(folder);
    // Built even without a folder: every caller goes on to use page 1.
    buildNewProjectLocked();
    return made;
}

void ProjectDataModel::resetLocked()
{
    m_plist.frameLayCount = kFrameLayCount;
    m_plist.animationSpeed = 1.0f;
    m_plist.imagesArray.clear();
    m_plist.pageIds.clear();
    m_plist.markShift = 0;
    m_plist.temporarysArray.clear();
    m_plist.laysDictionary.clear();
    m_plist.audioName.reset();
    m_plist.curBackgroundName.reset();
    m_plist.curBackgroundColor.reset();
    m_plist.backgroundType = 0;
    m_plist.description.reset();
    m_plist.dataVersion = kDataVersion;
    m_plist.dataType = currectDeviceType();
    m_plist.backgroundEnabled = true;
    m_plist.extraKeys.clear();
}

void ProjectDataModel::buildNewProjectLocked()
{
    resetLocked();
    // The first name is the foreground lay, the second the middle ground; the page lists the middle
    // ground first.
    const QString foreground = createLay(freshLayNameLocked(), 2);
    const QString middleGround = createLay(freshLayNameLocked(), 1);
    PageInfo page;
    page.laysArray = {middleGround, foreground};
    page.iconName = freshIconNameLocked();
    m_plist.imagesArray = {page};
    recomputeMarksLocked();
    m_plist.description = QString();
    m_plist.backgroundEnabled = false;
}

ProjectDataModel::ReadResult ProjectDataModel::readData()
{
    const QString path = plistFilePath();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return ReadResult::Missing;
    // A list that holds more than a project can is refused as a damaged one is: kept aside, and the pages
    // rebuilt from the lay pictures the folder holds.
    const ProjectPlistBounds::Reading reading = ProjectPlistBounds::read(path);
    if (!reading.plist) {
        qWarning("Cannot read %s: %s", qUtf8Printable(path), qUtf8Printable(reading.problem));
        const QString kept = keepDamagedPlist(path);
        const Lock lock(m_mutex);
        m_recovery = Recovery{kept, {}, true, 0, kept.isEmpty(), reading.beyondBounds ? reading.problem : QString()};
        return ReadResult::Damaged;
    }
    const QVariantMap& plist = *reading.plist;
    // Values of the wrong kind are read as the defaults say, texts longer than a project keeps come cut, and
    // the next save writes the repaired list: the list as it was is kept first, and the lay pictures its
    // damaged pages no longer name come back.
    const QStringList damaged = ProjectPlistCheck::damagedKeys(plist);
    const bool repaired = !damaged.isEmpty() || reading.textsCut > 0;
    QString kept = repaired ? keepDamagedPlist(path) : QString();
    {
        const EditScope scope(*this);
        // A page that names more lays than a page has is cut to size, and a name that cannot name its files is
        // replaced, which the next save writes: the list as it was is kept first here too.
        const Repairs repairs = applyPlistLocked(plist);
        const bool changed = repairs.pagesCut > 0 || !repairs.namesReplaced.isEmpty();
        if (changed && !repaired)
            kept = keepDamagedPlist(path);
        if (changed)
            requestSaveLocked();
        if (repaired || changed) {
            m_recovery = Recovery{kept, damaged, false, 0, kept.isEmpty(), {}, reading.textsCut, repairs.pagesCut,
                                  repairs.namesReplaced};
        } else {
            m_storedPlist = m_plist;
        }
    }
    if (!damaged.isEmpty()) {
        QMap<QString, LayInfo> records;
        const QVariantMap lays = plist.value(kLaysDictionaryKey).toMap();
        for (auto it = lays.cbegin(); it != lays.cend(); ++it) {
            if (it->typeId() == QMetaType::QVariantMap)
                records.insert(it.key(), LayInfo::fromPlist(it->toMap()));
        }
        adoptLayPictures(records, pagesFromPlist(plist.value(kImagesArrayKey)).isEmpty());
    }
    return ReadResult::Read;
}

std::optional<ProjectDataModel::Recovery> ProjectDataModel::recovery() const
{
    const Lock lock(m_mutex);
    return m_recovery;
}

QString ProjectDataModel::keepDamagedPlist(const QString& path)
{
    if (const std::optional<QString> kept = CopyAside::keep(path, kDamagedSuffix))
        return *kept;
    // What cannot be kept must not be written over either.
    qWarning("Cannot keep a copy of %s; the project will not be saved over it", qUtf8Printable(path));
    const EditScope scope(*this);
    m_saveBlocked = true;
    return {};
}

ProjectDataModel::Repairs ProjectDataModel::applyPlistLocked(const QVariantMap& plist)
{
    resetLocked();
    m_plist.extraKeys = plist;
    for (const QString& key :
         {kAppVersionKey, kFrameLayCountKey, kAnimationSpeedKey, kImagesArrayKey, kTemporarysArrayKey,
          kLaysDictionaryKey, kAudioNameKey, kBackgroundNameKey, kBackgroundColorKey, kBackgroundTypeKey,
          kDescriptionKey, kProjectDataVersionKey, kDataTypeKey, kIsBackgroundOpenKey})
        m_plist.extraKeys.remove(key);

    // Pages always have two lays; other counts come only from damaged files.
    m_plist.frameLayCount = kFrameLayCount;
    const double speed = PlistValue::doubleValue(plist.value(kAnimationSpeedKey));
    m_plist.animationSpeed = static_cast<float>(speed > 0 ? std::clamp(speed, kMinAnimationSpeed, kMaxAnimationSpeed) : 1.0);
    m_plist.imagesArray = pagesFromPlist(plist.value(kImagesArrayKey));
    m_plist.temporarysArray = pagesFromPlist(plist.value(kTemporarysArrayKey));
    const QVariantMap lays = plist.value(kLaysDictionaryKey).toMap();
    for (auto it = lays.cbegin(); it != lays.cend(); ++it)
        m_plist.laysDictionary.insert(it.key(), LayInfo::fromPlist(it->toMap()));
    m_plist.audioName = optionalString(plist, kAudioNameKey);

    // The background keys act in this order: the name sets a type from its prefix and clears the colour;
    // without a name a stored colour becomes the colour (and its file); the stored type then wins.
    const std::optional<QString> backgroundName = optionalString(plist, kBackgroundNameKey);
    if (backgroundName && SafePath::isSafeComponent(*backgroundName)) {
        m_plist.curBackgroundName = backgroundName;
        m_plist.backgroundType = backgroundTypeWithBackgroundName(*backgroundName);
    }
    const QVariantList color = plist.value(kBackgroundColorKey).toList();
    if (!m_plist.curBackgroundName && color.size() > 3) {
        auto component = [&color](int i) { return std::clamp(PlistValue::doubleValue(color[i]), 0.0, 1.0); };
        m_plist.curBackgroundColor = QColor::fromRgbF(component(0), component(1), component(2), component(3));
        m_plist.backgroundType = kBackgroundTypeColor;
    }

    m_plist.description = optionalString(plist, kDescriptionKey);
    m_plist.dataVersion = kDataVersion;
    const qint64 dataType = PlistValue::integerValue(plist.value(kDataTypeKey));
    m_plist.dataType = dataType != 0 ? dataType : currectDeviceType();
    m_plist.backgroundEnabled = !plist.contains(kIsBackgroundOpenKey) || PlistValue::boolValue(plist.value(kIsBackgroundOpenKey));
    // The colour's file is written once no lay is named after it any more (a drawing there goes with its lay),
    // while the colour is the type; not at all while a drawing could not go with its lay, and is still only
    // there (the list is then never written over either).
    Repairs repairs = repairLocked();
    if (m_plist.curBackgroundColor && !m_saveBlocked)
        writeBackgroundColorFileLocked();
    m_plist.backgroundType = static_cast<int>(PlistValue::integerValue(plist.value(kBackgroundTypeKey)));
    return repairs;
}

ProjectDataModel::PlistState ProjectDataModel::plistStateLocked() const
{
    // Every container is shared, not copied: the copy costs the same for any number of pages.
    return m_plist;
}

bool ProjectDataModel::sameState(const PlistState& a, const PlistState& b)
{
    // Containers the two states still share compare at once. Lists of numbers element by element, unless shared
    // (a quit compares the states of thousands of projects): Qt 6.4 compares an empty one with memcmp on a null
    // pointer.
    const auto sameIds = [](const QList<qint64>& x, const QList<qint64>& y) {
        return x.size() == y.size() && (x.constData() == y.constData() || std::equal(x.cbegin(), x.cend(), y.cbegin()));
    };
    return a.frameLayCount == b.frameLayCount && a.animationSpeed == b.animationSpeed && a.imagesArray == b.imagesArray
        && sameIds(a.pageIds, b.pageIds)
        && a.markShift == b.markShift && a.temporarysArray == b.temporarysArray
        && a.laysDictionary == b.laysDictionary && a.audioName == b.audioName
        && a.curBackgroundName == b.curBackgroundName && a.curBackgroundColor == b.curBackgroundColor
        && a.backgroundType == b.backgroundType && a.description == b.description && a.dataVersion == b.dataVersion
        && a.dataType == b.dataType && a.backgroundEnabled == b.backgroundEnabled && a.extraKeys == b.extraKeys;
}

bool ProjectDataModel::isStateStoredLocked(const ProjectsFolder* projects) const
{
    if (!m_storedPlist || !sameState(m_plist, *m_storedPlist))
        return false;
    // A list taken away from under the model (deleted, or something else put in its place) holds nothing. A
    // plain file where the list belongs is the list at one look, which a quit takes for every project of a
    // library of thousands (a folder that became a link then is written nothing through either); anything else
    // (a link, nothing) is looked at as a write would find it.
    if (projects) {
        if (projects->holdsFile(curProjectName(), kPlistName))
            return true;
    } else if (const QString folder = projectDicPath(); !folder.isEmpty()) {
        struct stat entry {};
        if (::lstat(QFile::encodeName(folder + QLatin1Char('/') + kPlistName).constData(), &entry) == 0
            && S_ISREG(entry.st_mode))
            return true;
    }
    return QFileInfo(plistFilePath()).isFile();
}

bool ProjectDataModel::writePlist(const QString& path, const PlistState& state)
{
    // The page lists and the lays go to the file a record at a time: built whole first, as one value and
    // then as one text, a list of thousands of pages took several times the file's size in memory at every
    // save, which the save's thread then kept.
    constexpr qsizetype kChunk = 64 * 1024;
    QVariantMap plist = state.extraKeys;
    plist.insert(kAppVersionKey, kAppVersion);
    plist.insert(kFrameLayCountKey, qint64(state.frameLayCount));
    plist.insert(kAnimationSpeedKey, double(state.animationSpeed));
    plist.insert(kImagesArrayKey, QVariant());
    plist.insert(kTemporarysArrayKey, QVariant());
    plist.insert(kLaysDictionaryKey, QVariant());
    if (state.audioName)
        plist.insert(kAudioNameKey, *state.audioName);
    if (state.curBackgroundName)
        plist.insert(kBackgroundNameKey, *state.curBackgroundName);
    const QColor color = state.curBackgroundColor.value_or(QColor(0, 0, 0, 0));
    plist.insert(kBackgroundColorKey, QVariantList{color.redF(), color.greenF(), color.blueF(), color.alphaF()});
    plist.insert(kBackgroundTypeKey, qint64(state.backgroundType));
    if (state.description)
        plist.insert(kDescriptionKey, *state.description);
    plist.insert(kProjectDataVersionKey, state.dataVersion);
    plist.insert(kDataTypeKey, state.dataType);
    plist.insert(kIsBackgroundOpenKey, state.backgroundEnabled);

    AtomicFile file(path);
    if (!file.open())
        return false;
    PropertyList::XmlWriter writer;
    bool written = true;
    const auto record = [&](const QVariant& value) {
        writer.value(value);
        if (written && writer.pendingSize() >= kChunk)
            written = file.write(writer.take());
    };
    const auto writePages = [&](const QList<PageInfo>& pages) {
        writer.beginArray();
        for (const PageInfo& page : pages)
            record(page.toPlist());
        writer.end();
    };
    // The keys in the order of the map's, as every property list writes a dictionary.
    writer.beginDict();
    for (auto it = plist.cbegin(); it != plist.cend() && written; ++it) {
        writer.key(it.key());
        if (it.key() == kImagesArrayKey) {
            writePages(state.imagesArray);
        } else if (it.key() == kTemporarysArrayKey) {
            writePages(state.temporarysArray);
        } else if (it.key() == kLaysDictionaryKey) {
            const QHash<qint64, qint64> numbers = pageNumbers(state.pageIds);
            writer.beginDict();
            for (const QString& name : state.laysDictionary.keys()) {
                writer.key(name);
                record(withMarkNumbers(*state.laysDictionary.constFind(name), numbers, state.markShift).toPlist());
            }
            writer.end();
        } else {
            writer.value(it.value());
        }
    }
    writer.end();
    QString error;
    const QByteArray rest = writer.finish(&error);
    if (rest.isEmpty() && written)
        qWarning("ProjectDataModel: cannot write the project list: %s", qUtf8Printable(error));
    // Not committed, the file's sibling goes and the earlier list stays.
    written = written && !rest.isEmpty() && file.write(rest) && file.commit();
    if (!written && !file.errorString().isEmpty())
        qWarning("Cannot write %s: %s", qUtf8Printable(path), qUtf8Printable(file.errorString()));
    return written;
}

void ProjectDataModel::requestSaveLocked()
{
    Q_ASSERT(m_editDepth > 0);
    m_savePending = true;
}

// --- Files waiting for the next save ---

void ProjectDataModel::removeFileLaterLocked(const QString& fileName)
{
    // A file queued again takes its new turn: a write of a state that named it since must not remove it.
    if (SafePath::isSafeComponent(fileName))
        m_filesToRemove.insert(fileName, ++m_removalsQueued);
}

void ProjectDataModel::removeFileLaterForIconLocked(const QString& iconName)
{
    if (iconName.isEmpty())
        return;
    removeFileLaterLocked(iconName + kIconSuffix);
    removeFileLaterLocked(iconName + kSnapshotSuffix);
}

bool ProjectDataModel::isNamedLocked(const QString& fileName) const
{
    return isNamedIn(fileName, m_plist.imagesArray, m_plist.temporarysArray, m_plist.laysDictionary);
}

bool ProjectDataModel::isNamedIn(const QString& fileName, const QList<PageInfo>& pages,
                                 const QList<PageInfo>& temporary, const LayTable& lays)
{
    // Every file a page names ends in ".png": a lay's is its name plus ".png", an icon's and a snapshot's
    // the icon name plus "Icon.png" or "Snapshot.png". Compared in place: this runs for every fresh name
    // and every file that waits to go, against every page.
    if (!fileName.endsWith(kPng))
        return false;
    const QStringView base = QStringView(fileName).chopped(kPng.size());
    std::optional<QStringView> icon;
    if (base.endsWith(u"Icon"))
        icon = base.chopped(4);
    else if (base.endsWith(u"Snapshot"))
        icon = base.chopped(8);
    auto namesFile = [&](const PageInfo& page) {
        return (icon && page.iconName == *icon)
            || std::any_of(page.laysArray.cbegin(), page.laysArray.cend(), [&base](const QString& lay) { return lay == base; });
    };
    return lays.contains(base.toString()) || std::any_of(pages.cbegin(), pages.cend(), namesFile)
        || std::any_of(temporary.cbegin(), temporary.cend(), namesFile);
}

void ProjectDataModel::removeUnusedFilesLocked(quint64 queuedUpTo, const PlistState& written)
{
    for (auto it = m_filesToRemove.begin(); it != m_filesToRemove.end();) {
        // Files queued after the state was taken wait for a write that knows of their change.
        if (it.value() > queuedUpTo) {
            ++it;
            continue;
        }
        const QString& fileName = it.key();
        const bool named = isNamedLocked(fileName);
        // A file the written list still names (a change let go of it again while the list was written, by a
        // way that queues nothing) goes after the next write.
        if (!named && isNamedIn(fileName, written.imagesArray, written.temporarysArray, written.laysDictionary)) {
            ++it;
            continue;
        }
        const QString path = fileInFolderLocked(fileName);
        if (!named && !path.isEmpty())
            QFile::remove(path);
        it = m_filesToRemove.erase(it);
    }
}

void ProjectDataModel::keepFiles(const QStringList& fileNames)
{
    const Lock lock(m_mutex);
    for (const QString& fileName : fileNames)
        m_filesToRemove.remove(fileName);
}

void ProjectDataModel::noteNameLocked(const QString& name)
{
    if (name > m_greatestName)
        m_greatestName = name;
}

void ProjectDataModel::notePageNamesLocked(const PageInfo& page)
{
    noteNameLocked(page.iconName);
    for (const QString& lay : page.laysArray)
        noteNameLocked(lay);
}

QString ProjectDataModel::freshLayNameLocked() const
{
    for (;;) {
        const QString name = UniqueName::next();
        const QString path = fileInFolderLocked(name + kPng);
        if (!m_plist.laysDictionary.contains(name) && (name > m_greatestName || !isNamedLocked(name + kPng))
            && !QFileInfo::exists(path))
            return name;
    }
}

QString ProjectDataModel::freshIconNameLocked() const
{
    for (;;) {
        const QString name = UniqueName::next();
        const QString icon = fileInFolderLocked(name + kIconSuffix);
        const QString snapshot = fileInFolderLocked(name + kSnapshotSuffix);
        if ((name > m_greatestName || !isNamedLocked(name + kIconSuffix)) && !QFileInfo::exists(icon)
            && !QFileInfo::exists(snapshot))
            return name;
    }
}

// --- Paths ---

QString ProjectDataModel::projectDicPath() const
{
    const QString name = curProjectName();
    return name.isEmpty() ? QString() : SafePath::childPath(AppPaths::projectsDir(), name).value_or(QString());
}

QString ProjectDataModel::fileInFolderLocked(const QString& name) const
{
    const QString folder = projectDicPath();
    return folder.isEmpty() ? QString() : SafePath::childPath(folder, name).value_or(QString());
}

QString ProjectDataModel::listFileName()
{
    return kPlistName;
}

QString ProjectDataModel::plistFilePath() const
{
    const Lock lock(m_mutex);
    return fileInFolderLocked(kPlistName);
}

QString ProjectDataModel::iconAtPage(qint64 page, bool mark) const
{
    const Lock lock(m_mutex);
    const PageInfo* info = pageLocked(page, mark);
    return info && !info->iconName.isEmpty() ? info->iconName + QStringLiteral("Icon") : QString();
}

QString ProjectDataModel::iconFullPathAtPage(qint64 page, bool mark) const
{
    const Lock lock(m_mutex);
    const PageInfo* info = pageLocked(page, mark);
    return info && !info->iconName.isEmpty() ? fileInFolderLocked(info->iconName + kIconSuffix) : QString();
}

QString ProjectDataModel::snapshotNameAtPage(qint64 page, bool mark) const
{
    const Lock lock(m_mutex);
    const PageInfo* info = pageLocked(page, mark);
    return info && !info->iconName.isEmpty() ? info->iconName + QStringLiteral("Snapshot") : QString();
}

QString ProjectDataModel::snapshotFullPathAtPage(qint64 page, bool mark) const
{
    const Lock lock(m_mutex);
    const PageInfo* info = pageLocked(page, mark);
    return info && !info->iconName.isEmpty() ? fileInFolderLocked(info->iconName + kSnapshotSuffix) : QString();
}

QString ProjectDataModel::layFullPathAtPage(qint64 page, bool mark, qint64 position) const
{
    const Lock lock(m_mutex);
    const PageInfo* info = pageLocked(page, mark);
    if (!info || position < 1 || position > info->laysArray.size() || info->laysArray[position - 1].isEmpty())
        return {};
    return fileInFolderLocked(info->laysArray[position - 1] + kPng);
}

QString ProjectDataModel::backgroundFullPath() const
{
    const Lock lock(m_mutex);
    const QString file = backgroundFileWithType(m_plist.backgroundType);
    return file.isEmpty() ? QString() : fileInFolderLocked(file);
}

QString ProjectDataModel::backgroundIconFullPath() const
{
    const Lock lock(m_mutex);
    if (m_plist.backgroundType == kBackgroundTypeColor)
        return fileInFolderLocked(QStringLiteral("BCBackgroundColor.png"));
    if (m_plist.backgroundType >= 0 && m_plist.backgroundType <= 2)
        return fileInFolderLocked(QStringLiteral("backgroundIcon.png"));
    return {};
}

std::pair<QString, QString> ProjectDataModel::backgroundPathsWithName(const QString& name) const
{
    const int type = name.isEmpty() ? 0 : backgroundTypeWithBackgroundName(name);
    const Lock lock(m_mutex);
    const QString file = backgroundFileWithType(type);
    return {file.isEmpty() ? QString() : fileInFolderLocked(file),
            type >= 0 && type <= 2 ? fileInFolderLocked(QStringLiteral("backgroundIcon.png")) : QString()};
}

QString ProjectDataModel::audioPath() const
{
    const Lock lock(m_mutex);
    for (const char* name : {"audio.caf", "audio.CAF", "audio.wav", "audio.WAV", "audio.aif", "audio.AIF"}) {
        const QString path = fileInFolderLocked(QLatin1String(name));
        if (!path.isEmpty() && QFileInfo(path).isFile())
            return path;
    }
    return {};
}

// --- Background choice ---

int ProjectDataModel::backgroundTypeWithBackgroundName(const QString& name)
{
    static const QStringList prefixes = {QStringLiteral("SS"), QStringLiteral("US"), QStringLiteral("SD"),
                                         QStringLiteral("UD"), QStringLiteral("SC"), QStringLiteral("UC")};
    return name.size() < 2 ? 0 : static_cast<int>(prefixes.indexOf(name.left(2)) + 1);
}

bool ProjectDataModel::setCurBackgroundName(const std::optional<QString>& name)
{
    // An empty name is no name; any other must be usable as a file name.
    const std::optional<QString> chosen = name && !name->isEmpty() ? name : std::nullopt;
    if (chosen && !SafePath::isSafeComponent(*chosen))
        return false;
    const EditScope scope(*this);
    m_plist.curBackgroundName = chosen;
    m_plist.curBackgroundColor.reset();
    m_plist.backgroundType = chosen ? backgroundTypeWithBackgroundName(*chosen) : 0;
    return true;
}

bool ProjectDataModel::setCurBackgroundColor(const std::optional<QColor>& color)
{
    const EditScope scope(*this);
    m_plist.curBackgroundColor = color;
    m_plist.curBackgroundName.reset();
    m_plist.backgroundType = color ? kBackgroundTypeColor : 0;
    return !color || writeBackgroundColorFileLocked();
}

QStringList ProjectDataModel::openingPageFilesWithPlist(const QVariantMap& plist)
{
    QStringList files;
    const bool backgroundShown =
        !plist.contains(kIsBackgroundOpenKey) || PlistValue::boolValue(plist.value(kIsBackgroundOpenKey));
    if (const QString background = backgroundFileWithType(PlistValue::integerValue(plist.value(kBackgroundTypeKey)));
        backgroundShown && !background.isEmpty())
        files.append(background);
    const QList<PageInfo> pages = pagesFromPlist(plist.value(kImagesArrayKey));
    if (pages.isEmpty())
        return files;
    const QVariantMap lays = plist.value(kLaysDictionaryKey).toMap();
    for (const QString& lay : PageLays::drawn(pages.last().laysArray)) {
        const auto info = lays.constFind(lay);
        const bool shown = info == lays.cend() || LayInfo::fromPlist(info->toMap()).isLayOpen.value_or(true);
        if (shown && SafePath::isSafeComponent(lay + kPng))
            files.append(lay + kPng);
    }
    return files;
}
