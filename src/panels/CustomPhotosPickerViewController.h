#pragma once

#include "panels/CustomPhotoItemDelegate.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class CustomPhotoGalleryDataModel;
class CustomPhotoItem;
class CustomPhotosPickerViewControllerDelegate;
class QLabel;
class QWidget;
class ScrollVC;
class StampLibrary;

// The stamp picker: a scrolling grid of the thumbnails of one stamp set or, with no set named, of the
// pictures of the picture library, whose tiles can then be deleted. A chosen tile hands its full picture
// to the delegate. Main thread only.
class CustomPhotosPickerViewController : public QObject, public CustomPhotoItemDelegate {
    Q_OBJECT

public:
    CustomPhotosPickerViewController(StampLibrary* stamps, CustomPhotoGalleryDataModel* gallery,
                                     QWidget* parent = nullptr);
    ~CustomPhotosPickerViewController() override;

    QWidget* view() const { return m_view; }
    ScrollVC* scrollView() const { return m_scrollView; }
    // Not owned; the owner clears it before it goes away.
    void setDelegate(CustomPhotosPickerViewControllerDelegate* delegate) { m_delegate = delegate; }

    // Names the set shown (empty: the picture library) and builds the grid anew.
    void setStampName(const QString& name);
    QString stampName() const { return m_stampName; }
    void removeAllPhotos();
    void loadData();
    // Lays the remaining tiles out again after a deletion.
    void updateData();
    void checkEmpty();
    const QList<CustomPhotoItem*>& itemsArray() const { return m_itemsArray; }
    QLabel* shapeEmptyAlert() const { return m_shapeEmptyAlert; }

    void customPhotoItemDidSelected(CustomPhotoItem* item) override;
    // Asks first: a picture of the user's own goes for good, as a palette does.
    void customPhotoItemDidDelete(CustomPhotoItem* item) override;
    void scrollWheel(QWheelEvent* event) override;

private:
    bool libraryMode() const { return m_stampName.isEmpty(); }
    // Deletes the tile's picture from the library and closes the gap.
    void deletePhoto(CustomPhotoItem* item);
    void setContentSize(qsizetype count);
    void placeTile(CustomPhotoItem* item, qsizetype position, qsizetype count);

    StampLibrary* m_stamps;
    CustomPhotoGalleryDataModel* m_gallery;
    QPointer<QWidget> m_view;
    ScrollVC* m_scrollView = nullptr;
    QList<CustomPhotoItem*> m_itemsArray;
    QLabel* m_shapeEmptyAlert = nullptr;
    QString m_stampName;
    CustomPhotosPickerViewControllerDelegate* m_delegate = nullptr;
};
