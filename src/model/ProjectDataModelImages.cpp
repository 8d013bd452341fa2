// Page images of ProjectDataModel: the snapshot and icon of a new page, the visibility refresh, the redraw
// of images that no longer show their page (under a fresh name, for the editor's store worker), the plain
// background colour file, and pictures imported as pages. Each rendering draws into an image of its own,
// so renderings on the main thread and on the import thread never share pixels. The model's lock is not
// held while pictures are decoded, drawn or encoded, unless the rendering is one step of a larger change
// (an array form), which keeps the lock from its first step to its last.

#include "platform/AtomicFile.h"
#include "model/DerivedFiles.h"
#include "model/ImageData.h"
#include "model/MyTools.h"
#include "model/ProjectDataModel.h"

#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/RenameHook.h"
#include "platform/SafePath.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QPainter>
#include <QtConcurrent>

#include <algorithm>
#include <deque>
#include <utility>

namespace {

// The plain background picture of a colour, encoded once a run for the last few colours: every read of a
// project names its colour again, and the encoder's set-up costs as much for these 2 x 2 pixels as for a page
// (at a start with 2,000 projects of the same colour it took most of the time before the window showed).
QByteArray colorPictureData(const QColor& color)
{
    static QMutex mutex;
    static std::deque<std::pair<QRgba64, QByteArray>> encoded;
    constexpr size_t kColorsKept = 8;
    const QRgba64 key = color.rgba64();
    {
        const QMutexLocker lock(&mutex);
        for (const auto& [known, data] : encoded) {
            if (known == key)
                return data;
        }
    }
    const QByteArray data = ImageData::dataOfPNGFile(MyTools::createImageWithColor(color));
    if (data.isEmpty())
        return data;
    const QMutexLocker lock(&mutex);
    encoded.emplace_front(key, data);
    if (encoded.size() > kColorsKept)
        encoded.pop_back();
    return data;
}

// An empty `data` is a picture that could not be encoded: nothing is written then.
bool writeFileAtomically(const QString& path, const QByteArray& data)
{
    return !path.isEmpty() && !data.isEmpty() && AtomicFile::write(path, data);
}

// Every picture stretched over the whole image, in order; pictures that do not load are left out.
QImage drawStretched(const QList<QImage>& pictures, QSize size)
{
    QImage image = MyTools::createContext(QSizeF(size));
    if (image.isNull())
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const QImage& picture : pictures) {
        if (!picture.isNull())
            painter.drawImage(QRect(QPoint(0, 0), size), picture);
    }
    return image;
}

// The lays that exist, stretched over an image of the size in order. A picture named twice is decoded once
// and drawn twice, as the layers that name it draw it.
QImage renderLays(const QStringList& layPaths, QSize size)
{
    QStringList existing;
    for (const QString& path : layPaths) {
        if (!path.isEmpty() && !existing.contains(path) && QFileInfo::exists(path))
            existing.append(path);
    }
    // Decoding is most of a rendering's time; the lays decode side by side.
    const QList<QImage> decoded = QtConcurrent::blockingMapped(
        existing, [](const QString& path) { return ImageData::pagePictureWithContentsOfFile(path); });
    QList<QImage> lays;
    for (const QString& path : layPaths) {
        if (const qsizetype at = existing.indexOf(path); at >= 0)
            lays.append(decoded.at(at));
    }
    return drawStretched(lays, size);
}

}  // namespace

QImage ProjectDataModel::drawingWithFiles(const QStringList& paths)
{
    return renderLays(paths, gDrawingSize);
}

bool ProjectDataModel::drawPageImages(const QStringList& layPaths, const QString& iconName)
{
    return writePageImages(renderLays(layPaths, kPageSnapshotSize), iconName);
}

bool ProjectDataModel::writePageImages(const QImage& snapshot, const QString& iconName)
{
    QString snapshotPath;
    QString iconPath;
    {
        const Lock lock(m_mutex);
        snapshotPath = fileInFolderLocked(iconName + QStringLiteral("Snapshot.png"));
        iconPath = fileInFolderLocked(iconName + QStringLiteral("Icon.png"));
    }
    if (snapshot.isNull())
        return false;
    // The icon is made and written beside the snapshot: most of the time is each file's wait for the disk,
    // and two of those overlap.
    QFuture<bool> iconWritten = QtConcurrent::run([snapshot, iconPath] {
        return writeFileAtomically(iconPath, ImageData::dataOfPNGFile(drawStretched({snapshot}, kPageIconSize)));
    });
    const bool snapshotWritten = writeFileAtomically(snapshotPath, ImageData::dataOfPNGFile(snapshot));
    return iconWritten.result() && snapshotWritten;
}

bool ProjectDataModel::writeBackgroundColorFileLocked()
{
    if (!m_plist.curBackgroundColor)
        return false;
    // Each read of the project names its colour again; a file that already shows it is left as it is, since
    // the write waits for the disk while the project opens.
    const QString path = backgroundFullPath();
    const QByteArray data = colorPictureData(*m_plist.curBackgroundColor);
    return (!data.isEmpty() && AtomicFile::holds(path, data)) || writeFileAtomically(path, data);
}

bool ProjectDataModel::createImageWithLays(const QStringList& lays, qint64 page)
{
    QString iconName;
    QStringList layPaths;
    {
        const Lock lock(m_mutex);
        if (page < 1)
            return false;
        iconName = freshIconNameLocked();
        for (const QString& lay : lays)
            layPaths.append(fileInFolderLocked(lay + QStringLiteral(".png")));
    }
    // Visibility plays no part: a new page shows every lay.
    writePageImages(renderLays(layPaths, kPageSnapshotSize), iconName);
    const EditScope scope(*this);
    if (insertImageWithLays(lays, iconName, page))
        return true;
    removeFileLaterForIconLocked(iconName);
    return false;
}

bool ProjectDataModel::needUpdateWithPageInfo(const std::optional<PageInfo>& page) const
{
    if (!page)
        return false;
    for (qsizetype i = 0; i < page->laysArray.size(); ++i) {
        const bool recorded = !page->layOpenMark || (i < 63 && ((*page->layOpenMark >> i) & 1) != 0);
        if (recorded != isOpenWithLayName(page->laysArray[i]))
            return true;
    }
    return false;
}

void ProjectDataModel::updateThumImageWithPage(qint64 page)
{
    QString iconName;
    QStringList visiblePaths;
    qint64 mask = 0;
    {
        const Lock lock(m_mutex);
        const PageInfo* info = pageLocked(page, false);
        if (!info || !needUpdateWithPageInfo(*info))
            return;
        iconName = info->iconName;
        for (qsizetype i = 0; i < info->laysArray.size() && i < 63; ++i) {
            if (isOpenWithLayName(info->laysArray[i])) {
                visiblePaths.append(fileInFolderLocked(info->laysArray[i] + QStringLiteral(".png")));
                mask |= qint64(1) << i;
            }
        }
    }
    writePageImages(renderLays(visiblePaths, gDrawingSize), iconName);
    const EditScope scope(*this);
    // The page may have moved meanwhile; the mask belongs to whichever page still shows these files.
    PageInfo* info = pageLocked(page, false);
    if (info && info->iconName == iconName)
        info->layOpenMark = mask;
}

bool ProjectDataModel::pageImagesStale(qint64 page) const
{
    {
        const Lock lock(m_mutex);
        const PageInfo* info = pageLocked(page, false);
        if (!info)
            return false;
        if (needUpdateWithPageInfo(*info))
            return true;
    }
    return pageImagesBehindLays(page, projectDicPath());
}

bool ProjectDataModel::pageImagesBehindLays(qint64 page, const QString& folder) const
{
    // Only the files' times are read, so the names from "Project.plist" (made safe as it was read) are put
    // beside the folder as they are: a look over every page of a long project takes four reads a page.
    const auto inFolder = [&folder](const QString& name) {
        return folder.isEmpty() || !SafePath::isSafeComponent(name) ? QString() : folder + u'/' + name;
    };
    QStringList lays;
    QStringList images;
    {
        const Lock lock(m_mutex);
        const PageInfo* info = pageLocked(page, false);
        if (!info)
            return false;
        for (const QString& lay : info->laysArray)
            lays.append(inFolder(lay + QStringLiteral(".png")));
        images = {inFolder(info->iconName + QStringLiteral("Snapshot.png")),
                  inFolder(info->iconName + QStringLiteral("Icon.png"))};
    }
    // A page never drawn has no images, as it was made. A store renames the layer first and the images after
    // it: cut short, it leaves them missing or older than the layer.
    return DerivedFiles::stale(lays, images);
}

bool ProjectDataModel::redrawPageImages(qint64 page, bool onlyWhenStale)
{
    QString iconName;
    QString freshName;
    QStringList visiblePaths;
    qint64 mask = 0;
    bool visibilityChanged = false;
    {
        const Lock lock(m_mutex);
        const PageInfo* info = pageLocked(page, false);
        if (!info || (onlyWhenStale && !pageImagesStale(page)))
            return false;
        iconName = info->iconName;
        visibilityChanged = needUpdateWithPageInfo(*info);
        for (qsizetype i = 0; i < info->laysArray.size() && i < 63; ++i) {
            if (isOpenWithLayName(info->laysArray[i])) {
                visiblePaths.append(fileInFolderLocked(info->laysArray[i] + QStringLiteral(".png")));
                mask |= qint64(1) << i;
            }
        }
        freshName = freshIconNameLocked();
    }
    const bool written =
        writePageImages(renderLays(visiblePaths, visibilityChanged ? gDrawingSize : kPageSnapshotSize), freshName);
    if (written)
        RenameHook::renamed(projectDicPath() + u'/' + freshName + QStringLiteral("Snapshot.png"));
    const EditScope scope(*this);
    const PageInfo* info = pageLocked(page, false);
    // The page may have been redrawn or moved meanwhile: the images belong only to the page they show.
    if (!written || !info || info->iconName != iconName) {
        removeFileLaterForIconLocked(freshName);
        requestSaveLocked();
        return false;
    }
    const QStringList lays = info->laysArray;
    // Duplicates show the same images, wherever they stand.
    for (bool mark : {false, true}) {
        for (PageInfo& each : listLocked(mark)) {
            if (each.iconName != iconName)
                continue;
            each.iconName = freshName;
            if (visibilityChanged && each.laysArray == lays)
                each.layOpenMark = mask;
        }
    }
    noteNameLocked(freshName);
    removeFileLaterForIconLocked(iconName);
    requestSaveLocked();
    return true;
}

void ProjectDataModel::redrawStalePageImages(const std::function<bool()>& stop)
{
    QStringList done;
    QList<qint64> behind;
    const QString folder = projectDicPath();
    for (qint64 page = 1; page <= imageCount() && !(stop && stop()); ++page) {
        // Duplicates share their key frame's images.
        const std::optional<PageInfo> info = pageInfoWithPage(page);
        if (!info || done.contains(info->iconName))
            continue;
        const bool wasBehind = pageImagesBehindLays(page, folder);
        if ((!wasBehind && !needUpdateWithPageInfo(info)) || !redrawPageImages(page, false))
            continue;
        if (wasBehind)
            behind.append(page);
        if (const std::optional<PageInfo> redrawn = pageInfoWithPage(page))
            done.append(redrawn->iconName);
    }
    // Whatever shows these pages (the frame manager, the navigator, the project's card) may have read the
    // images a cut-short store left before they were drawn again.
    const QString name = curProjectName();
    for (const qint64 page : std::as_const(behind)) {
        NotificationCenter::defaultCenter().postNotification(
            kProjectDataModelDidChangeNotification, nullptr,
            {{QStringLiteral("ProjectName"), name}, {QStringLiteral("Page"), static_cast<qint32>(page)},
             {QStringLiteral("Type"), QStringLiteral("PageEdit")}});
    }
}

bool ProjectDataModel::createImageAtPage(qint64 page, const QString& imagePath, qint64 layPosition, QString* why)
{
    {
        const Lock lock(m_mutex);
        if (layPosition < 1 || layPosition > m_plist.frameLayCount || page < 1) {
            if (why)
                *why = QStringLiteral("there is no such page or layer");
            return false;
        }
    }
    // Read and checked whole before it becomes a page: a file that is no picture, is cut short or claims a
    // size no memory holds is refused here, and a FIFO or device is never waited for.
    const std::optional<ImageData::Picture> picture = ImageData::pictureWithContentsOfFile(imagePath, why);
    if (!picture)
        return false;
    QStringList lays;
    QString target;
    {
        const EditScope scope(*this);
        // A page below 1 would leave the lays made here behind with no page: refused before anything.
        if (layPosition < 1 || layPosition > m_plist.frameLayCount || page < 1)
            return false;
        lays = newLaysLocked();
        target = fileInFolderLocked(lays[layPosition - 1] + QStringLiteral(".png"));
    }
    // A PNG goes in byte for byte, as it was checked; any other picture as the PNG of what it shows.
    const bool isPng = QFileInfo(imagePath).suffix().toUpper() == QStringLiteral("PNG");
    writeFileAtomically(target, isPng ? picture->data : ImageData::dataOfPNGFile(picture->image));
    if (createImageWithLays(lays, page))
        return true;
    const EditScope scope(*this);
    for (const QString& lay : lays)
        deleteLay(lay);
    return false;
}

bool ProjectDataModel::createImageBeginPage(qint64 page, const QStringList& imagePaths, qint64 layPosition,
                                            QStringList* skipped, const std::function<bool()>& stop)
{
    if (layPosition < 1 || layPosition > frameLayCount() || imagePaths.isEmpty())
        return false;
    qint64 inserted = 0;
    for (qsizetype j = 0; j < imagePaths.size(); ++j) {
        if (stop && stop())
            break;
        QString why;
        if (createImageAtPage(page + 1 + inserted, imagePaths[j], layPosition, &why)) {
            ++inserted;
            RenameHook::renamed(plistFilePath());
        } else if (skipped) {
            skipped->append(QStringLiteral("\u201c%1\u201d: %2").arg(QFileInfo(imagePaths[j]).fileName(), why));
        }
        NotificationCenter::defaultCenter().postNotification(
            kLoadFrameNotification, nullptr,
            {{QString::fromLatin1(kLoadFrameStateStringKey),
              QStringLiteral("%1/%2").arg(j + 1).arg(imagePaths.size())}});
    }
    return true;
}
