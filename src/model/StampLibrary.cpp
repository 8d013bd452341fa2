/*
 * Keeps the ordered list of stamp set names and a cache of their records, and maps a set name to
 * its folder and the items inside it. Lookups go through stampInfoWithStampName(), which answers
 * the cached record or else reads StampInfo.plist and caches it. loadStampsDeferringShapes()
 * replaces the whole cache at once and prepares the built-in Shapes folder. Names and records
 * share one mutex, held only while the list or cache is read or changed, never across disk work or
 * the owner's callback. Restores stage the new item beside the old one, swap it in, then cache and
 * write the record.
 */
#include "model/StampLibrary.h"

#include "model/FileTree.h"
#include "model/LibraryOwner.h"
#include "platform/AppPaths.h"
#include "platform/MainThread.h"
#include "platform/PropertyList.h"
#include "platform/Resources.h"
#include "platform/SafePath.h"
#include "platform/ScratchName.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>

#include <algorithm>

const QString StampLibrary::kShapesName = QStringLiteral("Shapes");
const QString StampLibrary::kInfoFileName = QStringLiteral("StampInfo.plist");

namespace {

// Upper-case only, because suffixes are upper-cased before the test, so "fish.png" and "FISH.Png"
// both match.
const QStringList kPictureExtensions{QStringLiteral("JPEG"), QStringLiteral("JPG"), QStringLiteral("PNG")};

void assertMainThread()
{
    // Q_ASSERT_X is compiled out when QT_NO_DEBUG is set, so in release builds this check does
    // nothing.
    Q_ASSERT_X(MainThread::isMainThread(), "StampLibrary", "the library changes on the main thread only");
}

// `relative` below `root`, for picture names that may name a file in a sub-folder ("sea/fish.png"): every
// component must be a plain name and the result must stay inside the root.
QString descendantPath(const QString& root, const QString& relative)
{
    // An empty root comes from a rejected set folder, so the empty result carries that rejection
    // through.
    if (root.isEmpty() || relative.isEmpty())
        return {};
    const QStringList components = relative.split(QLatin1Char('/'));
    // Each slash-separated part is checked on its own. The isInside test then checks the joined
    // path as a whole.
    if (!std::all_of(components.begin(), components.end(), SafePath::isSafeComponent))
        return {};
    const QString path = QDir(root).filePath(relative);
    return SafePath::isInside(root, path) ? path : QString();
}

QString child(const QString& folder, const std::optional<QString>& component)
{
    // An absent record field, or a folder that was already rejected, both give the empty "no path"
    // answer.
    if (folder.isEmpty() || !component)
        return {};
    return SafePath::childPath(folder, *component).value_or(QString());
}

}  // namespace

QString StampLibrary::defaultStampRoot()
{
    // The root sits under the platform caches folder given by AppPaths.
    return AppPaths::cachesDir() + QStringLiteral("/UserData/Stamps");
}

StampLibrary::StampLibrary(LibraryOwner& owner) : StampLibrary(owner, defaultStampRoot()) {}

// The root is fixed for the library's lifetime, and every set folder is resolved below it.
StampLibrary::StampLibrary(LibraryOwner& owner, QString stampRoot) : m_owner(owner), m_root(std::move(stampRoot)) {}

QStringList StampLibrary::stamps() const
{
    const QMutexLocker lock(&m_mutex);
    // Answers a copy taken under the lock, so callers on other threads never see the list while it
    // changes.
    return m_names;
}

void StampLibrary::setStamps(const QStringList& names)
{
    assertMainThread();
    // Filtering happens before the lock is taken, so any warnings it logs are not emitted while
    // holding it.
    const QStringList usable = SafePath::safeComponents(names, "Stamp list");
    const QMutexLocker lock(&m_mutex);
    m_names = usable;
}

qint64 StampLibrary::stampCount() const
{
    const QMutexLocker lock(&m_mutex);
    return m_names.size();
}

QString StampLibrary::stampFolder(const QString& name) const
{
    // Empty when SafePath rejects the name as a child of the root.
    return SafePath::childPath(m_root, name).value_or(QString());
}

std::optional<StampInfo> StampLibrary::readRecord(const QString& name) const
{
    // Answers empty when the name gives no usable path, when the file cannot be read, or when its
    // top level is not a dictionary.
    const QString path = stampInfoFilePathWithStampName(name);
    if (path.isEmpty())
        return std::nullopt;
    const std::optional<QVariant> plist = PropertyList::read(path);
    return plist ? StampInfo::fromPlist(*plist) : std::nullopt;
}

QStringList StampLibrary::stampNamesOnDisk() const
{
    QStringList names;
    // entryList already sorts by name. Only the Shapes folder is moved afterwards.
    for (const QString& name : QDir(m_root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const std::optional<QString> folder = SafePath::childPath(m_root, name);
        // A folder counts only when its name is a safe component and it holds a StampInfo.plist
        // file.
        if (folder && SafePath::isSafeComponent(name) && QFileInfo(QDir(*folder).filePath(kInfoFileName)).isFile())
            names.append(name);
    }
    // For example, folders Animals, Shapes and Zoo give Shapes, Animals, Zoo.
    if (names.removeAll(kShapesName) > 0)
        names.prepend(kShapesName);
    return names;
}

void StampLibrary::loadStamps()
{
    if (const std::optional<LibraryInstaller::Folder> shapes = loadStampsDeferringShapes()) {
        // Installs on the calling thread. The set is listed only when install answers a non-empty
        // result.
        if (!LibraryInstaller::install({*shapes}).isEmpty())
            shapesInstalled();
    }
}

std::optional<LibraryInstaller::Folder> StampLibrary::loadStampsDeferringShapes()
{
    assertMainThread();
    // Records are read without the lock and swapped in whole below. Lookups on other threads see
    // the old table or the new one, never a partial one.
    QHash<QString, StampInfo> records;
    const QStringList names = stamps();
    for (const QString& name : names) {
        if (const std::optional<StampInfo> info = readRecord(name))
            records.insert(name, *info);
    }
    {
        const QMutexLocker lock(&m_mutex);
        // Replacing the table drops cached records for sets that are no longer listed or could not
        // be read.
        m_records = records;
    }
    // Listed means installed: a set the user removed from disk is not brought back behind their back.
    if (names.contains(kShapesName) || m_shapesInstallTried)
        return std::nullopt;
    // Set before any install is tried, so a failed install is not repeated by later loads of this
    // library.
    m_shapesInstallTried = true;
    const QString base = stampFolder(kShapesName);
    if (base.isEmpty())
        return std::nullopt;
    const StampInfo info = shapesRecord();
    // The record goes in as ready-made data, and the pictures as resource paths.
    LibraryInstaller::Folder folder{base, {{kInfoFileName, {}, PropertyList::toData(info.toPlist())}}};
    // Builds shape_01.png to shape_09.png: the number is padded to two digits with '0'. A picture
    // missing from the resources is skipped.
    for (int i = 1; i <= 9; ++i) {
        const QString fileName = QStringLiteral("shape_%1.png").arg(i, 2, 10, QLatin1Char('0'));
        const QString resource = Resources::path(fileName);
        if (resource.isEmpty())
            continue;
        // shapesRecord() always fills both components, so these dereferences are defined. Each
        // picture is placed twice, once as thumbnail and once as image, under the same name.
        folder.files.append({*info.stampThumnailsComponent + QLatin1Char('/') + fileName, resource, {}});
        folder.files.append({*info.stampImagesComponent + QLatin1Char('/') + fileName, resource, {}});
    }
    if (const QString poster = Resources::path(QStringLiteral("icon_shapes.png")); !poster.isEmpty())
        folder.files.append({*info.stampPosterImageName, poster, {}});
    return folder;
}

void StampLibrary::shapesInstalled()
{
    assertMainThread();
    {
        const QMutexLocker lock(&m_mutex);
        // Caching the record here spares the first lookup a disk read.
        m_records.insert(kShapesName, shapesRecord());
        // The contains test stops a second call from listing Shapes twice.
        if (!m_names.contains(kShapesName))
            m_names.append(kShapesName);
    }
    // Called after the lock is released, so the owner may read the library from inside its
    // callback.
    m_owner.libraryDidChange();
}

StampInfo StampLibrary::shapesRecord()
{
    // No image-name list is recorded, so thumbnailNamesWithStampName() finds the pictures by
    // scanning the thumbnails folder.
    StampInfo info;
    info.stampPosterImageName = QStringLiteral("ShapesThumbnail.png");
    info.stampThumnailsComponent = QStringLiteral("ShapesThumbnail");
    info.stampImagesComponent = kShapesName;
    return info;
}

std::optional<StampInfo> StampLibrary::stampInfoWithStampName(const QString& name)
{
    {
        const QMutexLocker lock(&m_mutex);
        const auto found = m_records.constFind(name);
        if (found != m_records.constEnd())
            return *found;
    }
    // The disk read happens outside the lock. Two threads missing on the same name both read the
    // file and both insert what they read.
    const std::optional<StampInfo> info = readRecord(name);
    if (info) {
        const QMutexLocker lock(&m_mutex);
        m_records.insert(name, *info);
    }
    return info;
}

void StampLibrary::updateStampInfoWithName(const QString& name)
{
    // A record that cannot be read leaves any earlier cached record in place.
    if (const std::optional<StampInfo> info = readRecord(name)) {
        const QMutexLocker lock(&m_mutex);
        m_records.insert(name, *info);
    }
}

QString StampLibrary::stampInfoFilePathWithStampName(const QString& name) const
{
    return child(stampFolder(name), kInfoFileName);
}

QString StampLibrary::stampPathWithStampName(const QString& name)
{
    const QString folder = stampFolder(name);
    if (folder.isEmpty())
        return {};
    const QFileInfo info(folder);
    // A symlink is replaced even when it points to a directory. A dangling link reports exists()
    // as false, which is why isSymLink is tested too; QFile::remove deletes the link itself.
    if (!info.isDir() || info.isSymLink()) {
        if (info.exists() || info.isSymLink())
            QFile::remove(folder);
        QDir().mkpath(folder);
    }
    return folder;
}

QString StampLibrary::posterNameWithStampName(const QString& name)
{
    const std::optional<StampInfo> info = stampInfoWithStampName(name);
    return info ? info->stampPosterImageName.value_or(QString()) : QString();
}

QString StampLibrary::recordedItemPath(const QString& name, Item item)
{
    const std::optional<StampInfo> info = stampInfoWithStampName(name);
    if (!info)
        return {};
    // Images, and any value not matched above, falls through to the images component below.
    switch (item) {
    case Item::Poster:
        return child(stampFolder(name), info->stampPosterImageName);
    case Item::Thumbnails:
        return child(stampFolder(name), info->stampThumnailsComponent);
    case Item::Images:
        break;
    }
    return child(stampFolder(name), info->stampImagesComponent);
}

QString StampLibrary::posterImagePathWithStampName(const QString& name)
{
    return recordedItemPath(name, Item::Poster);
}

QString StampLibrary::stampImagesPathComponentWithStampName(const QString& name)
{
    const std::optional<StampInfo> info = stampInfoWithStampName(name);
    return info ? info->stampImagesComponent.value_or(QString()) : QString();
}

QString StampLibrary::stampThumbnailsPathComponentWithStampName(const QString& name)
{
    const std::optional<StampInfo> info = stampInfoWithStampName(name);
    return info ? info->stampThumnailsComponent.value_or(QString()) : QString();
}

QString StampLibrary::stampImagesDirectoryWithStampName(const QString& name)
{
    return recordedItemPath(name, Item::Images);
}

QString StampLibrary::stampThumbnailsDirectoryWithStampName(const QString& name)
{
    return recordedItemPath(name, Item::Thumbnails);
}

QStringList StampLibrary::thumbnailNamesWithStampName(const QString& name)
{
    const std::optional<StampInfo> info = stampInfoWithStampName(name);
    if (!info)
        return {};
    // A recorded list wins even when it is empty, in which case no folder is scanned.
    if (info->stampImageNames)
        return *info->stampImageNames;
    const QString folder = stampThumbnailsDirectoryWithStampName(name);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    QStringList names;
    const QDir root(folder);
    // Symlinked files are skipped. Entries in sub-folders are kept as paths relative to the
    // thumbnails folder, for example "sea/fish.png".
    QDirIterator walk(folder, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QFileInfo entry(walk.next());
        if (kPictureExtensions.contains(entry.suffix().toUpper()))
            names.append(root.relativeFilePath(entry.filePath()));
    }
    // The sort is case-sensitive, so "Zebra.png" comes before "apple.png".
    names.sort();
    return names;
}

QString StampLibrary::thumbnailPathWithStampName(const QString& name, quint64 index)
{
    // The names are recomputed on each call, so a set without a recorded list is scanned again
    // each time.
    const QStringList names = thumbnailNamesWithStampName(name);
    if (index >= quint64(names.size()))
        return {};
    return descendantPath(stampThumbnailsDirectoryWithStampName(name), names.at(qsizetype(index)));
}

QString StampLibrary::imagePathWithStampName(const QString& name, quint64 index)
{
    const QStringList names = thumbnailNamesWithStampName(name);
    if (index >= quint64(names.size()))
        return {};
    // The images use the same list as the thumbnails, so image i is the file with thumbnail i's
    // relative name.
    return descendantPath(stampImagesDirectoryWithStampName(name), names.at(qsizetype(index)));
}

bool StampLibrary::posterImageExistWithStampName(const QString& name)
{
    const std::optional<StampInfo> info = stampInfoWithStampName(name);
    // Checks only that the record names a poster, not that the file exists on disk.
    return info && info->stampPosterImageName;
}

bool StampLibrary::thumbnailExistWithStampName(const QString& name)
{
    const std::optional<StampInfo> info = stampInfoWithStampName(name);
    return info && info->stampThumnailsComponent;
}

bool StampLibrary::imagesExistWithStampName(const QString& name)
{
    const std::optional<StampInfo> info = stampInfoWithStampName(name);
    return info && info->stampImagesComponent;
}

void StampLibrary::restorePosterImage(const QString& source, const QString& name)
{
    restore(Item::Poster, source, name);
}

void StampLibrary::restoreThumbnails(const QString& source, const QString& name)
{
    restore(Item::Thumbnails, source, name);
}

void StampLibrary::restoreImages(const QString& source, const QString& name)
{
    restore(Item::Images, source, name);
}

void StampLibrary::restore(Item item, const QString& source, const QString& name)
{
    assertMainThread();
    // The set's folder is made before anything else, even when the source turns out to be missing.
    const QString folder = stampPathWithStampName(name);
    if (folder.isEmpty())
        return;
    StampInfo info = stampInfoWithStampName(name).value_or(StampInfo());
    // A reference into the local copy, so assigning a name below updates the record that is later
    // cached and written.
    std::optional<QString>& component = item == Item::Poster       ? info.stampPosterImageName
                                        : item == Item::Thumbnails ? info.stampThumnailsComponent
                                                                   : info.stampImagesComponent;
    if (!component)
        component = QFileInfo(source).fileName();
    const std::optional<QString> destination = SafePath::childPath(folder, *component);
    // A rejected component returns before any record is cached or written.
    if (!destination)
        return;
    const QFileInfo incoming(source);
    if (incoming.exists() && !incoming.isSymLink()) {
        // The new content moves in beside the old one first; the old one goes only once the new one is
        // complete, so a failed or partial move never leaves the set without its item.
        const QString staged = ScratchName::sibling(*destination);
        // Clears any leftover from an earlier interrupted restore before moving in.
        SafePath::removeRecursively(folder, staged);
        if (FileTree::move(source, staged, AppPaths::temporaryDir())) {
            SafePath::removeRecursively(folder, *destination);
            if (!QDir().rename(staged, *destination))
                qWarning("Cannot move the new stamp content into %s", qUtf8Printable(*destination));
        } else {
            SafePath::removeRecursively(folder, staged);
            qWarning("Cannot take over %s for the stamp set \"%s\"", qUtf8Printable(source), qUtf8Printable(name));
        }
    }
    {
        const QMutexLocker lock(&m_mutex);
        // The record is cached and written even when the source was absent or the move failed.
        m_records.insert(name, info);
    }
    PropertyList::write(QDir(folder).filePath(kInfoFileName), info.toPlist());
}

void StampLibrary::addStampToLocal(const QString& name)
{
    assertMainThread();
    // Checked before the lock, so a rejected name changes neither the list nor the cache.
    if (!SafePath::isSafeComponent(name))
        return;
    bool listed = false;
    {
        const QMutexLocker lock(&m_mutex);
        listed = m_names.contains(name);
        if (!listed)
            m_names.append(name);
    }
    // An already-listed set keeps its cached record; only a newly listed one is re-read from disk.
    if (!listed)
        updateStampInfoWithName(name);
    // The owner is told in both cases, after the lock is released.
    m_owner.libraryDidChange();
}
