/*
 * Keeps the library of backgrounds: an ordered list of names and a cache of their records, both
 * guarded by m_mutex so they can be read from any thread, and changed only on the main thread. A
 * name's prefix gives its type, and the type picks its folder: system statics and animated
 * backgrounds under the caches root, the rest under the user root. Path lookups turn a record's
 * formats into picture and icon paths, and for an animated background they pick a frame by page.
 * Creating, duplicating and deleting user backgrounds writes the disk first and then tells the
 * owner through libraryDidChange.
 */
#include "model/BackgroundLibrary.h"

#include "platform/AtomicFile.h"
#include "model/DerivedFiles.h"
#include "model/ImageData.h"
#include "model/LibraryOwner.h"
#include "model/MyTools.h"
#include "model/ProjectDataModel.h"
#include "model/SafeZipExtractor.h"
#include "platform/AppPaths.h"
#include "platform/MainThread.h"
#include "platform/PropertyList.h"
#include "platform/Resources.h"
#include "platform/SafePath.h"
#include "platform/ScratchName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QPainter>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

const QString BackgroundLibrary::kInfoFileName = QStringLiteral("BackgroundInfo.plist");

namespace {

// Replaced as plain text by frameFileName; a format is never handed to a formatting function.
const QString kFramePlaceholder = QStringLiteral("%d");

// One built-in background: its name, which is also its folder and file prefix, and how many frames
// its files number, counting from 0.
struct BuiltIn {
    const char* name;
    qint64 frames;
};

// In list order; the animated names end in "_", the static ones do not.
constexpr std::array<BuiltIn, 7> kBuiltIns{{
    {"SCBackground000_", 30},
    {"SDBackground000_", 30},
    {"SDBackground001_", 31},
    {"SDBackground002_", 31},
    {"SDBackground003_", 30},
    {"SSBackground000", 1},
    {"SSBackground001", 1},
}};

// The types from kSystemLooping through kUserStopping, inclusive, count as animated; the static
// tests elsewhere (type below kSystemLooping) rely on the same ordering.
bool isAnimatedType(qint64 type)
{
    return type >= BackgroundLibrary::kSystemLooping && type <= BackgroundLibrary::kUserStopping;
}

// The file name a format gives for a frame. The format comes from a file on disk, so "%d" is replaced as
// text (other "%" sequences stay literal characters of the name) and the result must be a plain file name.
QString frameFileName(const QString& format, qint64 frame)
{
    QString fileName = format;
    // Every "%d" is replaced: "SDBackground000_%dIcon.jpg" with frame 4 gives
    // "SDBackground000_4Icon.jpg"; a format without "%d" names the same file for every frame.
    fileName.replace(kFramePlaceholder, QString::number(frame));
    // A name that SafePath::isSafeComponent rejects becomes empty, which every caller here treats
    // as no file.
    return SafePath::isSafeComponent(fileName) ? fileName : QString();
}

// Gives every destination its source's picture, or none where the source is missing, so that at every
// moment each destination holds a whole picture, the earlier one or the new one: a copy is written beside its
// destination and renamed over it only once all of them are written whole. False, with every destination as it
// was, when a copy could not be written (the writer has told the user why: a full disk, as a rule).
bool replaceFiles(const QList<std::pair<QString, QString>>& sourcesAndDestinations)
{
    // All copies stay pending until each one is written, so nothing is committed while a later
    // pair can still fail.
    std::vector<std::unique_ptr<AtomicFile>> copies;
    QStringList removals;
    for (const auto& [source, destination] : sourcesAndDestinations) {
        if (destination.isEmpty())
            continue;
        // A missing source is not a failure: its destination is queued for removal, which happens
        // only after every commit has succeeded.
        if (source.isEmpty() || !QFileInfo(source).isFile()) {
            removals.append(destination);
            continue;
        }
        QFile file(source);
        if (!file.open(QIODevice::ReadOnly)) {
            qWarning("BackgroundLibrary: cannot read %s: %s", qUtf8Printable(source),
                     qUtf8Printable(file.errorString()));
            return false;
        }
        // Each copy is made at its own destination path; a read, open or write failure returns
        // before any commit.
        auto copy = std::make_unique<AtomicFile>(destination);
        if (!copy->open() || !copy->write(file.readAll()))
            return false;
        copies.push_back(std::move(copy));
    }
    // The picture comes first (replaceProjectCopies): its icon is made from it, and a rename cut short leaves
    // the icon behind it, to be made again (DerivedFiles).
    for (const std::unique_ptr<AtomicFile>& copy : copies) {
        if (!copy->commit())
            return false;
    }
    for (const QString& destination : removals) {
        // QFileInfo::exists follows symlinks and reports a dangling link as absent, so the
        // isSymLink test makes sure such a link is removed as well.
        if (QFileInfo::exists(destination) || QFileInfo(destination).isSymLink())
            QFile::remove(destination);
    }
    return true;
}

void assertMainThread()
{
    Q_ASSERT_X(MainThread::isMainThread(), "BackgroundLibrary", "the library changes on the main thread only");
}

// The picture stretched over a cleared context of the size; null when the context cannot be made.
QImage stretched(const QImage& source, QSize size)
{
    // Callers check for a null result; with a null context nothing is painted and the null image
    // is returned as it is.
    QImage context = MyTools::createContext(QSizeF(size));
    if (!context.isNull()) {
        QPainter painter(&context);
        // Smooth scaling, because pictures are shrunk to icon size as well as stretched to the
        // drawing size.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), source);
    }
    return context;
}

}  // namespace

// The type follows from the name alone, before any record is read; rootForName and the can* checks
// depend on this.
int BackgroundLibrary::backgroundTypeWithBackgroundName(const QString& name)
{
    return ProjectDataModel::backgroundTypeWithBackgroundName(name);
}

bool BackgroundLibrary::backgroundInCaches(const QString& name)
{
    const int type = backgroundTypeWithBackgroundName(name);
    // These types are the ones kept under the caches root; every other type sits under the user
    // root.
    return type == kSystemStatic || isAnimatedType(type);
}

bool BackgroundLibrary::canEdit(const QString& name)
{
    // Only user static backgrounds can be edited, and so deleted.
    return backgroundTypeWithBackgroundName(name) == kUserStatic;
}

bool BackgroundLibrary::canDuplicate(const QString& name)
{
    const int type = backgroundTypeWithBackgroundName(name);
    return type == kSystemStatic || type == kUserStatic;
}

QList<BackgroundInfo> BackgroundLibrary::builtInBackgrounds()
{
    // The records are built, not read: the 30-frame "SDBackground000_" gets
    // "SDBackground000_%d.jpg" and "SDBackground000_%dIcon.jpg", and a one-frame name gets
    // "<name>.png" and "<name>Icon.png".
    QList<BackgroundInfo> records;
    for (const BuiltIn& builtIn : kBuiltIns) {
        BackgroundInfo info;
        info.backgroundName = QLatin1String(builtIn.name);
        const bool animated = builtIn.frames > 1;
        info.backgroundFormat = info.backgroundName + (animated ? QStringLiteral("%d.jpg") : QStringLiteral(".png"));
        info.backgroundIconFormat
            = info.backgroundName + (animated ? QStringLiteral("%dIcon.jpg") : QStringLiteral("Icon.png"));
        info.backgroundCount = builtIn.frames;
        info.backgroundType = backgroundTypeWithBackgroundName(info.backgroundName);
        records.append(info);
    }
    return records;
}

QStringList BackgroundLibrary::builtInBackgroundNames()
{
    QStringList names;
    for (const BuiltIn& builtIn : kBuiltIns)
        names.append(QLatin1String(builtIn.name));
    return names;
}

QString BackgroundLibrary::defaultUserBackgroundRoot()
{
    return AppPaths::userDataDir() + QStringLiteral("/Background");
}

QString BackgroundLibrary::defaultCachesBackgroundRoot()
{
    return AppPaths::cachesDir() + QStringLiteral("/UserData/Background");
}

BackgroundLibrary::BackgroundLibrary(LibraryOwner& owner)
    : BackgroundLibrary(owner, defaultUserBackgroundRoot(), defaultCachesBackgroundRoot())
{
}

BackgroundLibrary::BackgroundLibrary(LibraryOwner& owner, QString userRoot, QString cachesRoot)
    : m_owner(owner), m_userRoot(std::move(userRoot)), m_cachesRoot(std::move(cachesRoot))
{
}

QStringList BackgroundLibrary::backgroundsNameArray() const
{
    // Returns a copy under the lock, so the caller can iterate it while the list changes.
    const QMutexLocker lock(&m_mutex);
    return m_names;
}

void BackgroundLibrary::setBackgroundsNameArray(const QStringList& names)
{
    assertMainThread();
    // Names that fail SafePath's check are dropped before the lock is taken, so the list holds
    // only names accepted as path components.
    const QStringList usable = SafePath::safeComponents(names, "Background list");
    const QMutexLocker lock(&m_mutex);
    m_names = usable;
}

QString BackgroundLibrary::rootForName(const QString& name) const
{
    return backgroundInCaches(name) ? m_cachesRoot : m_userRoot;
}

QString BackgroundLibrary::backgroundDirectoryPathWithBGName(const QString& name) const
{
    // Empty when the name cannot be a child of its root; callers treat empty as failure.
    return SafePath::childPath(rootForName(name), name).value_or(QString());
}

QString BackgroundLibrary::backgroundInfoFilePathWithBGName(const QString& name) const
{
    return staticBackgroundFilePathWithBGName(name, kInfoFileName);
}

QString BackgroundLibrary::staticBackgroundFilePathWithBGName(const QString& name, const QString& fileName) const
{
    const QString folder = backgroundDirectoryPathWithBGName(name);
    return folder.isEmpty() ? QString() : SafePath::childPath(folder, fileName).value_or(QString());
}

std::optional<BackgroundInfo> BackgroundLibrary::readRecord(const QString& name) const
{
    const QString path = backgroundInfoFilePathWithBGName(name);
    if (path.isEmpty())
        return std::nullopt;
    const std::optional<QVariant> plist = PropertyList::read(path);
    // A missing or unreadable file and a value that is not a dictionary both give no record.
    return plist ? BackgroundInfo::fromPlist(*plist) : std::nullopt;
}

bool BackgroundLibrary::writeRecord(const QString& name, const BackgroundInfo& info) const
{
    const QString folder = backgroundDirectoryPathWithBGName(name);
    // The folder is created first, so the record can be written for a background that had no
    // folder yet.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    const QString path = backgroundInfoFilePathWithBGName(name);
    return !path.isEmpty() && PropertyList::write(path, info.toPlist());
}

void BackgroundLibrary::storeRecord(const QString& name, const BackgroundInfo& info, bool list)
{
    const QMutexLocker lock(&m_mutex);
    // With `list` false only the cached record is refreshed, and the visible list stays as it is.
    m_records.insert(name, info);
    if (list)
        m_names.append(name);
}

QStringList BackgroundLibrary::backgroundNamesOnDisk() const
{
    // The built-ins come first, then the folders under the caches root, then those under the user
    // root, each group sorted by name.
    const QStringList builtIns = builtInBackgroundNames();
    QStringList names = builtIns;
    for (const QString& root : {m_cachesRoot, m_userRoot}) {
        QStringList found;
        for (const QString& name : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            const std::optional<QString> folder = SafePath::childPath(root, name);
            // A folder counts only if it is not a built-in, is a valid child of its root, holds a
            // record file, and belongs in that root by its prefix. This last test means a stray
            // folder in the wrong root is never listed.
            if (!builtIns.contains(name) && folder && rootForName(name) == root
                && QFileInfo(QDir(*folder).filePath(kInfoFileName)).isFile())
                found.append(name);
        }
        names += found;
    }
    return names;
}

void BackgroundLibrary::loadBackgrounds()
{
    assertMainThread();
    // The records are read from disk without holding the mutex and swapped in at once, so readers
    // see either the old map or the new one.
    QHash<QString, BackgroundInfo> records;
    for (const QString& name : backgroundsNameArray()) {
        // A name whose record cannot be read stays listed without one.
        if (const std::optional<BackgroundInfo> info = readRecord(name))
            records.insert(name, *info);
    }
    const QMutexLocker lock(&m_mutex);
    m_records = records;
}

void BackgroundLibrary::updateBackgroundWithName(const QString& name)
{
    assertMainThread();
    // An unreadable record leaves the cached one in place, and the name stays listed as before.
    if (const std::optional<BackgroundInfo> info = readRecord(name))
        storeRecord(name, *info, false);
}

bool BackgroundLibrary::addBackground(const QString& name)
{
    assertMainThread();
    const std::optional<BackgroundInfo> info = readRecord(name);
    if (!info)
        return false;
    // The name is listed only once its record has been read.
    storeRecord(name, *info, true);
    return true;
}

bool BackgroundLibrary::addBackgroundWithZipFile(const QString& archivePath, const QByteArray& password)
{
    assertMainThread();
    // completeBaseName drops only the last suffix: "Sky.v2.zip" gives "Sky.v2", which names both
    // the folder and the background.
    const QString name = QFileInfo(archivePath).completeBaseName();
    const QString folder = backgroundDirectoryPathWithBGName(name);
    if (folder.isEmpty())
        return false;
    SafeZipExtractor extractor(password);
    // The archive is unpacked straight into the background's folder, and its record is then read
    // from there.
    if (!extractor.extract(archivePath, folder)) {
        qWarning("Cannot unpack the background archive %s: %s", qUtf8Printable(archivePath),
                 qUtf8Printable(extractor.errorString()));
        return false;
    }
    return addBackground(name);
}

std::optional<BackgroundInfo> BackgroundLibrary::backgroundInfoWithBGName(const QString& name) const
{
    const QMutexLocker lock(&m_mutex);
    const auto found = m_records.constFind(name);
    // A copy of the record is returned, so the caller's value survives later changes to the map.
    return found == m_records.constEnd() ? std::nullopt : std::optional<BackgroundInfo>(*found);
}

quint64 BackgroundLibrary::backgroundCountWithBGName(const QString& name) const
{
    const std::optional<BackgroundInfo> info = backgroundInfoWithBGName(name);
    // An unknown name counts as one frame, the same as a static background.
    return quint64(info ? info->frameCount() : 1);
}

int BackgroundLibrary::backgroundTypeWithBGName(const QString& name) const
{
    const std::optional<BackgroundInfo> info = backgroundInfoWithBGName(name);
    // An unknown name reports kNone.
    return info ? int(info->backgroundType) : int(kNone);
}

QString BackgroundLibrary::backgroundFormatWithBGName(const QString& name) const
{
    const std::optional<BackgroundInfo> info = backgroundInfoWithBGName(name);
    return info ? info->backgroundFormat : QString();
}

QString BackgroundLibrary::backgroundThumFormatWithBGName(const QString& name) const
{
    const std::optional<BackgroundInfo> info = backgroundInfoWithBGName(name);
    return info ? info->backgroundIconFormat : QString();
}

QStringList BackgroundLibrary::backgroundsWithType(int type) const
{
    const QMutexLocker lock(&m_mutex);
    QStringList names;
    // The result keeps list order; listed names without a record are left out.
    for (const QString& name : m_names) {
        const auto found = m_records.constFind(name);
        if (found != m_records.constEnd() && found->backgroundType == type)
            names.append(name);
    }
    return names;
}

qint64 BackgroundLibrary::backgroundsCountWithType(int type) const
{
    return backgroundsWithType(type).size();
}

QString BackgroundLibrary::frameFilePath(const QString& name, const BackgroundInfo& info, bool icon, qint64 frame) const
{
    const QString fileName = frameFileName(icon ? info.backgroundIconFormat : info.backgroundFormat, frame);
    if (fileName.isEmpty())
        return {};
    // Frames are always looked up in the caches root, whatever the prefix says.
    const std::optional<QString> folder = SafePath::childPath(m_cachesRoot, name);
    return folder ? SafePath::childPath(*folder, fileName).value_or(QString()) : QString();
}

QString BackgroundLibrary::fullPath(const QString& name, bool icon) const
{
    if (name.isEmpty())
        return {};
    const std::optional<BackgroundInfo> info = backgroundInfoWithBGName(name);
    if (!info)
        return {};
    // An animated background's plain path is that of page 1, which is frame 0.
    if (isAnimatedType(info->backgroundType))
        return pathForPage(name, 1, icon);
    // A static background's files sit in its own folder, which is under whichever root its prefix
    // picks.
    return staticBackgroundFilePathWithBGName(name, icon ? info->backgroundIconFormat : info->backgroundFormat);
}

QString BackgroundLibrary::pathForPage(const QString& name, qint64 page, bool icon) const
{
    // Pages count from 1; page 0 or below has no path.
    if (page < 1)
        return {};
    const std::optional<BackgroundInfo> info = backgroundInfoWithBGName(name);
    const qint64 type = info ? info->backgroundType : qint64(kNone);
    // For a static or unknown background every page shows the same picture.
    if (!isAnimatedType(type))
        return fullPath(name, icon);
    const qint64 count = info->frameCount();
    const bool stopping = type == kSystemStopping || type == kUserStopping;
    // With 3 frames, page 5 of a stopping background gives min(5, 3) - 1 = 2, the last frame held;
    // a looping one gives (5 - 1) % 3 = 1. frameCount() is at least 1, so the modulo is never by
    // zero.
    const qint64 frame = stopping ? std::min(page, count) - 1 : (page - 1) % count;
    return frameFilePath(name, *info, icon, frame);
}

QString BackgroundLibrary::backgroundFullPathWithBackgroundName(const QString& name) const
{
    return fullPath(name, false);
}

QString BackgroundLibrary::backgroundIconFullPathWithBackgroundName(const QString& name) const
{
    return fullPath(name, true);
}

QString BackgroundLibrary::dynamicBackgroundFullPathWithBackgroundName(const QString& name, qint64 page) const
{
    return pathForPage(name, page, false);
}

QString BackgroundLibrary::dynamicBackgroundIconFullPathWithBackgroundName(const QString& name, qint64 page) const
{
    return pathForPage(name, page, true);
}

QString BackgroundLibrary::createEmptyBackground(bool edit)
{
    assertMainThread();
    // The name is "US" followed by ProjectDataModel::dateString(); its type, and so its root,
    // follows from that prefix through userStatic.
    const QString name = QStringLiteral("US") + ProjectDataModel::dateString();
    const BackgroundInfo info = BackgroundInfo::userStatic(name);
    // Listed only once its folder and record exist: a listed name without them would be a background that
    // can be chosen but never shown or saved.
    if (!writeRecord(name, info)) {
        qWarning("Cannot make the folder of the new background %s", qUtf8Printable(name));
        return {};
    }
    storeRecord(name, info, true);
    // Editing begins before the owner is told about the change.
    if (edit)
        m_owner.beginBackgroundEditing(name);
    m_owner.libraryDidChange();
    return name;
}

QString BackgroundLibrary::createBackgroundWithImage(const QImage& picture, bool edit)
{
    assertMainThread();
    if (picture.isNull())
        return {};
    const QString name = createEmptyBackground(edit);
    if (name.isEmpty())
        return {};
    // The picture is stretched to gDrawingSize, ignoring its aspect ratio.
    const QImage image = stretched(picture, gDrawingSize);
    if (!image.isNull())
        AtomicFile::write(backgroundFullPathWithBackgroundName(name), ImageData::dataOfPNGFile(image));
    // The icon is made from the stretched picture, or from the original when stretching failed.
    const QImage icon = stretched(image.isNull() ? picture : image, kPageIconSize);
    if (!icon.isNull())
        AtomicFile::write(backgroundIconFullPathWithBackgroundName(name), ImageData::dataOfPNGFile(icon));
    return name;
}

bool BackgroundLibrary::deleteBackgroundWithName(const QString& name)
{
    assertMainThread();
    const QString folder = backgroundDirectoryPathWithBGName(name);
    // Only user static backgrounds can be deleted; built-ins and pack backgrounds are refused.
    if (!canEdit(name) || folder.isEmpty())
        return false;
    // The canvas would go on saving into a folder that no longer exists, and every stroke would be lost.
    if (m_owner.editedBackgroundName() == name)
        return false;
    {
        // The name and record leave the library before the folder goes, so readers stop seeing the
        // background first.
        const QMutexLocker lock(&m_mutex);
        m_names.removeAll(name);
        m_records.remove(name);
    }
    if (QFileInfo::exists(folder))
        SafePath::removeRecursively(m_userRoot, folder);
    m_owner.libraryDidChange();
    return true;
}

QString BackgroundLibrary::duplicateBackgroundWithName(const QString& name)
{
    assertMainThread();
    if (!canDuplicate(name) || backgroundDirectoryPathWithBGName(name).isEmpty())
        return {};
    // The copy gets a new name, folder and record without opening it for editing; its files come
    // next.
    const QString copy = createEmptyBackground(false);
    if (copy.isEmpty())
        return {};
    // A copy the disk refused (the writer has told the user why) would stand in the library as a blank
    // background: it goes again, and there is no duplicate.
    if (!replaceFiles({{backgroundFullPathWithBackgroundName(name), backgroundFullPathWithBackgroundName(copy)},
                       {backgroundIconFullPathWithBackgroundName(name), backgroundIconFullPathWithBackgroundName(copy)}})) {
        // The copy is a user static that is not being edited, so the delete goes through and
        // removes its folder.
        deleteBackgroundWithName(copy);
        return {};
    }
    m_owner.libraryDidChange();
    return copy;
}

bool BackgroundLibrary::replaceProjectCopies(const QString& name, const QString& imagePath,
                                             const QString& iconPath) const
{
    // Types below kSystemLooping are static; only they have a single picture and icon to copy into
    // the project.
    const bool isStatic = backgroundTypeWithBackgroundName(name) < kSystemLooping;
    // For an animated background both sources are empty, so existing project copies are removed
    // and none are written.
    return replaceFiles({{isStatic ? backgroundFullPathWithBackgroundName(name) : QString(), imagePath},
                         {isStatic ? backgroundIconFullPathWithBackgroundName(name) : QString(), iconPath}});
}

std::optional<BackgroundLibrary::StagedCopies> BackgroundLibrary::stageProjectCopies(const QString& name,
                                                                                    const QString& imagePath,
                                                                                    const QString& iconPath) const
{
    const bool isStatic = backgroundTypeWithBackgroundName(name) < kSystemLooping;
    StagedCopies copies;
    for (const auto& [source, destination] :
         {std::pair{isStatic ? backgroundFullPathWithBackgroundName(name) : QString(), imagePath},
          std::pair{isStatic ? backgroundIconFullPathWithBackgroundName(name) : QString(), iconPath}}) {
        if (destination.isEmpty())
            continue;
        QFile file(source);
        if (source.isEmpty() || !QFileInfo(source).isFile()) {
            copies.removals.append(destination);
            continue;
        }
        // Each copy is written under a scratch name beside its destination; nothing at the
        // destination itself changes here.
        const QString staged = ScratchName::sibling(destination);
        AtomicFile copy(staged);
        copy.tellAs(destination);
        if (!file.open(QIODevice::ReadOnly) || !copy.open() || !copy.write(file.readAll()) || !copy.commit()) {
            qWarning("BackgroundLibrary: cannot stage %s as %s", qUtf8Printable(source), qUtf8Printable(staged));
            // On any failure the copies staged so far are deleted, so a failed call leaves no
            // scratch files behind.
            for (const auto& [written, place] : std::as_const(copies.staged))
                QFile::remove(written);
            return std::nullopt;
        }
        copies.staged.append({staged, destination});
    }
    return copies;
}

bool BackgroundLibrary::remakeStaleIcon(const QString& picturePath, const QString& iconPath)
{
    // Nothing is done for an empty path, for a picture that is also its own icon, or when
    // DerivedFiles::stale does not report the icon stale against the picture.
    if (picturePath.isEmpty() || iconPath.isEmpty() || picturePath == iconPath
        || !DerivedFiles::stale(QStringList{picturePath}, QStringList{iconPath}))
        return false;
    // A picture that does not read is left as it is, and so is its icon.
    const QImage picture = ImageData::imageWithContentsOfFile(picturePath);
    const QImage icon = picture.isNull() ? QImage() : stretched(picture, kPageIconSize);
    const QByteArray data = icon.isNull() ? QByteArray() : ImageData::dataOfPNGFile(icon);
    // Returns true only when a new icon was actually written.
    return !data.isEmpty() && AtomicFile::write(iconPath, data);
}

QStringList BackgroundLibrary::remakeStaleIcons() const
{
    QStringList remade;
    // Only the user's own backgrounds are drawn; the others come whole from their bundle or pack.
    for (const QString& name : backgroundsWithType(kUserStatic)) {
        if (remakeStaleIcon(backgroundFullPathWithBackgroundName(name), backgroundIconFullPathWithBackgroundName(name)))
            remade.append(name);
    }
    return remade;
}

QList<LibraryInstaller::Folder> BackgroundLibrary::builtInFolders() const
{
    QList<LibraryInstaller::Folder> folders;
    for (const BackgroundInfo& info : builtInBackgrounds()) {
        const std::optional<QString> folder = builtInDestination(info.backgroundName);
        if (!folder)
            continue;
        LibraryInstaller::Folder built{*folder, {}};
        // For each frame the picture file comes before the icon file; a 30-frame background gives
        // 60 files plus the record.
        for (qint64 frame = 0; frame < info.frameCount(); ++frame) {
            for (const QString& format : {info.backgroundFormat, info.backgroundIconFormat}) {
                const QString fileName = frameFileName(format, frame);
                const QString resource = Resources::path(fileName);
                // A file name that fails the safety check, or one with no bundled resource, is
                // left out of the folder.
                if (!fileName.isEmpty() && !resource.isEmpty())
                    built.files.append({fileName, resource, {}});
            }
        }
        // The record is given as generated data, not as a bundled resource.
        built.files.append({kInfoFileName, {}, PropertyList::toData(info.toPlist())});
        folders.append(built);
    }
    return folders;
}

QStringList BackgroundLibrary::builtInDestinations() const
{
    QStringList destinations;
    for (const QString& name : builtInBackgroundNames()) {
        if (const std::optional<QString> folder = builtInDestination(name))
            destinations.append(*folder);
    }
    return destinations;
}

std::optional<QString> BackgroundLibrary::builtInDestination(const QString& name) const
{
    // Built-ins always install under the caches root.
    return SafePath::childPath(m_cachesRoot, name);
}

bool BackgroundLibrary::adoptOldUserBackground(const QString& name, const QString& oldFolder)
{
    assertMainThread();
    const std::optional<QString> folder = SafePath::childPath(m_userRoot, name);
    if (!folder)
        return false;
    const BackgroundInfo info = BackgroundInfo::userStatic(name);
    // The folder, record and list entry are set up before the files move, so the background is
    // listed even if no picture comes across.
    QDir().mkpath(*folder);
    PropertyList::write(QDir(*folder).filePath(kInfoFileName), info.toPlist());
    storeRecord(name, info, true);
    const std::array<std::pair<QString, QString>, 2> moves{{
        {name + QStringLiteral(".png"), backgroundFullPathWithBackgroundName(name)},
        {name + QStringLiteral("Icon.png"), backgroundIconFullPathWithBackgroundName(name)},
    }};
    for (const auto& [fileName, destination] : moves) {
        const QString source = QDir(oldFolder).filePath(fileName);
        if (destination.isEmpty() || !QFileInfo(source).isFile())
            continue;
        // QFile::rename and QFile::copy both refuse to overwrite, so any existing file at the
        // destination is removed first.
        QFile::remove(destination);
        // When rename fails the file is copied instead, and the source is removed only after that
        // copy succeeds.
        if (!QFile::rename(source, destination) && QFile::copy(source, destination))
            QFile::remove(source);
    }
    return true;
}
