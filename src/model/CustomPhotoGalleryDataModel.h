#pragma once

#include <QImage>
#include <QMutex>
#include <QString>
#include <QStringList>

// The pictures the user imported into the clip tool, kept to be stamped again: each picture N is stored as
// "N.png" with a 100 x 100 poster "NThum.png" beside it in Library/CustomPhotoGallery, and the index
// "CustomePhotoCalleryFileName.plist" keeps their order. Positions count from 0.
//
// Picture names from the index pass SafePath before they become paths; a listed name that cannot be a
// file name is dropped when the index is read. Thread-safe: the list is guarded and lookups answer copies.
class CustomPhotoGalleryDataModel {
public:
    static constexpr qint64 kDataVersion = 200;
    static constexpr int kPosterSize = 100;
    static const QString kIndexFileName;  // "CustomePhotoCalleryFileName.plist"

    CustomPhotoGalleryDataModel();
    explicit CustomPhotoGalleryDataModel(QString folder);
    CustomPhotoGalleryDataModel(const CustomPhotoGalleryDataModel&) = delete;
    CustomPhotoGalleryDataModel& operator=(const CustomPhotoGalleryDataModel&) = delete;

    void initData();
    // False when there is no readable index (a damaged one is kept aside as "<index>.damaged").
    bool loadData();
    void updateFromVersion(qint64 version);
    bool saveData();

    // Stores the picture and its poster and answers its position; -1, with nothing stored, for a picture
    // without pixels or when its files could not be written.
    qint64 addImage(const QImage& picture);
    bool deleteImageWithIndex(qint64 index);
    QImage posterImageWithIndex(qint64 index) const;
    QImage imageWithIndex(qint64 index) const;
    qint64 photosCount() const;
    bool enableIndex(qint64 index) const;
    QString imageNameWithIndex(qint64 index) const;
    static QString imageName();
    // Empty for a name that cannot be a file name.
    QString imagePathWithName(const QString& name) const;
    QString posterImagePathWithName(const QString& name) const;
    qint64 dataVersion() const;

    // The 100 x 100 poster: the picture scaled to cover the square, centred and cropped. Null for a picture
    // without pixels.
    static QImage posterWithImage(const QImage& picture);

private:
    QString indexPath() const;
    QString fileIn(const QString& fileName) const;

    const QString m_folder;
    mutable QMutex m_mutex;
    // Held from taking the snapshot to the end of the write, so an older snapshot never lands last.
    QMutex m_saveMutex;
    QStringList m_names;
    qint64 m_dataVersion = kDataVersion;
};
