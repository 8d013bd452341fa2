/*
 * Keeps the user's imported pictures as an ordered list of names, guarded by m_mutex and saved as
 * a property-list index in the folder, with each name's picture and poster stored as PNG files
 * beside it. Construction either reads that index or starts with an empty list. Adding or deleting
 * changes the list under the lock, touches the files outside it, then rewrites the whole index
 * through saveData. Lookups by position turn the stored name into a path through SafePath; a
 * refused name gives an empty path and so a null image, without reading the disk.
 */
#include "model/CustomPhotoGalleryDataModel.h"

#include "platform/AtomicFile.h"
#include "model/ImageData.h"
#include "model/MyTools.h"
#include "model/PlistFile.h"
#include "model/PlistValue.h"
#include "model/ProjectDataModel.h"
#include "platform/AppPaths.h"
#include "platform/PropertyList.h"
#include "platform/SafePath.h"

#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QPainter>

#include <algorithm>

const QString CustomPhotoGalleryDataModel::kIndexFileName = QStringLiteral("CustomePhotoCalleryFileName.plist");

namespace {

const QString kNamesKey = QStringLiteral("CustomPhotoGalleryNamesArray");
const QString kVersionKey = QStringLiteral("CustomDataVersion");

}  // namespace

CustomPhotoGalleryDataModel::CustomPhotoGalleryDataModel() : CustomPhotoGalleryDataModel(AppPaths::photoGalleryDir())
{
}

CustomPhotoGalleryDataModel::CustomPhotoGalleryDataModel(QString folder) : m_folder(std::move(folder))
{
    // With an index, updateFromVersion stamps the current version over whatever was read; without
    // one, initData creates the folder and starts an empty list.
    if (loadData())
        updateFromVersion(dataVersion());
    else
        initData();
}

void CustomPhotoGalleryDataModel::initData()
{
    // Creating the folder touches no shared state, so it happens before the lock is taken.
    QDir().mkpath(m_folder);
    const QMutexLocker lock(&m_mutex);
    m_names.clear();
    m_dataVersion = kDataVersion;
}

bool CustomPhotoGalleryDataModel::loadData()
{
    const std::optional<QVariantMap> index = PlistFile::readDictionary(indexPath());
    if (!index)
        return false;
    QStringList stored;
    for (const QVariant& entry : index->value(kNamesKey).toList())
        stored.append(PlistValue::stringValue(entry));
    // Names SafePath refuses are dropped here, so positions count only the names kept, and a later
    // save leaves them out of the index.
    const QStringList names = SafePath::safeComponents(stored, "Picture library");
    const QMutexLocker lock(&m_mutex);
    m_names = names;
    m_dataVersion = PlistValue::integerValue(index->value(kVersionKey));
    return true;
}

void CustomPhotoGalleryDataModel::updateFromVersion(qint64)
{
    const QMutexLocker lock(&m_mutex);
    m_dataVersion = kDataVersion;
}

bool CustomPhotoGalleryDataModel::saveData()
{
    // The lock order is m_saveMutex, then m_mutex. The list lock is held only while copying, so
    // lookups never wait on the disk write.
    const QMutexLocker saving(&m_saveMutex);
    QVariantMap index;
    {
        const QMutexLocker lock(&m_mutex);
        QVariantList names;
        for (const QString& name : m_names)
            names.append(name);
        index.insert(kNamesKey, names);
        index.insert(kVersionKey, qint64(int(m_dataVersion)));
    }
    QDir().mkpath(m_folder);
    // The result is PropertyList::write's; the in-memory list stays as it is whether or not the
    // write succeeds.
    return PropertyList::write(indexPath(), index);
}

QImage CustomPhotoGalleryDataModel::posterWithImage(const QImage& picture)
{
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return {};
    QImage poster = MyTools::createContext(QSizeF(kPosterSize, kPosterSize));
    if (poster.isNull())
        return {};
    const double w = picture.width();
    const double h = picture.height();
    // The larger of the two ratios makes the picture cover the square. For 400 x 200: scale =
    // max(0.25, 0.5) = 0.5 gives 200 x 100, placed at x = (100 - 200) / 2 = -50, y = 0, so 50
    // pixels are cut from each side.
    const double scale = std::max(kPosterSize / w, kPosterSize / h);
    const QRectF target((kPosterSize - w * scale) / 2, (kPosterSize - h * scale) / 2, w * scale, h * scale);
    QPainter painter(&poster);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture);
    return poster;
}

qint64 CustomPhotoGalleryDataModel::addImage(const QImage& picture)
{
    // A picture without pixels has no poster scale (it would divide by zero) and nothing to stamp.
    const QImage poster = posterWithImage(picture);
    if (poster.isNull())
        return -1;
    const QString name = imageName();
    const QString imagePath = imagePathWithName(name);
    const QString posterPath = posterImagePathWithName(name);
    QDir().mkpath(m_folder);
    // Because of the short-circuit, the poster is not written if the picture fails. Both paths are
    // removed either way, so no half-stored entry is left, and the list is not touched.
    if (!AtomicFile::write(imagePath, ImageData::dataOfPNGFile(picture))
        || !AtomicFile::write(posterPath, ImageData::dataOfPNGFile(poster))) {
        QFile::remove(imagePath);
        QFile::remove(posterPath);
        qWarning("Cannot store the picture %s in the picture library", qUtf8Printable(name));
        return -1;
    }
    qint64 position = 0;
    {
        // The position is taken under the same lock as the append, so two concurrent adds get
        // different positions.
        const QMutexLocker lock(&m_mutex);
        m_names.append(name);
        position = m_names.size() - 1;
    }
    saveData();
    return position;
}

bool CustomPhotoGalleryDataModel::deleteImageWithIndex(qint64 index)
{
    QString name;
    {
        const QMutexLocker lock(&m_mutex);
        if (index < 0 || index >= m_names.size())
            return false;
        // Removing shifts every later position down by one; the files are removed after the lock
        // is released.
        name = m_names.takeAt(index);
    }
    for (const QString& path : {posterImagePathWithName(name), imagePathWithName(name)}) {
        // An empty path means the stored name was refused, so there is nothing to remove.
        if (!path.isEmpty())
            QFile::remove(path);
    }
    saveData();
    return true;
}

QImage CustomPhotoGalleryDataModel::posterImageWithIndex(qint64 index) const
{
    const QString path = posterImagePathWithName(imageNameWithIndex(index));
    // An out-of-range position gives an empty name; an empty path gives a null image without
    // reading a file.
    return path.isEmpty() ? QImage() : ImageData::imageWithContentsOfFile(path);
}

QImage CustomPhotoGalleryDataModel::imageWithIndex(qint64 index) const
{
    const QString path = imagePathWithName(imageNameWithIndex(index));
    return path.isEmpty() ? QImage() : ImageData::imageWithContentsOfFile(path);
}

qint64 CustomPhotoGalleryDataModel::photosCount() const
{
    const QMutexLocker lock(&m_mutex);
    return m_names.size();
}

bool CustomPhotoGalleryDataModel::enableIndex(qint64 index) const
{
    const QMutexLocker lock(&m_mutex);
    return index >= 0 && index < m_names.size();
}

QString CustomPhotoGalleryDataModel::imageNameWithIndex(qint64 index) const
{
    const QMutexLocker lock(&m_mutex);
    // Casting to unsigned folds both bounds into one comparison: -1 becomes 2^64 - 1, which is
    // never below the size.
    return quint64(index) < quint64(m_names.size()) ? m_names.at(qsizetype(index)) : QString();
}

QString CustomPhotoGalleryDataModel::imageName()
{
    return ProjectDataModel::dateString();
}

QString CustomPhotoGalleryDataModel::imagePathWithName(const QString& name) const
{
    return SafePath::isSafeComponent(name) ? fileIn(name + QStringLiteral(".png")) : QString();
}

QString CustomPhotoGalleryDataModel::posterImagePathWithName(const QString& name) const
{
    return SafePath::isSafeComponent(name) ? fileIn(name + QStringLiteral("Thum.png")) : QString();
}

qint64 CustomPhotoGalleryDataModel::dataVersion() const
{
    const QMutexLocker lock(&m_mutex);
    return m_dataVersion;
}

QString CustomPhotoGalleryDataModel::indexPath() const
{
    return QDir(m_folder).filePath(kIndexFileName);
}

QString CustomPhotoGalleryDataModel::fileIn(const QString& fileName) const
{
    // childPath gives nothing for a name that would not land inside the folder; that becomes the
    // empty path the callers check for.
    return SafePath::childPath(m_folder, fileName).value_or(QString());
}
