#pragma once

#include "panels/CustomPhotosPickerViewControllerDelegate.h"
#include "panels/StampsItemViewDelegate.h"

#include <QList>
#include <QObject>
#include <QPointer>

class CustomPhotoGalleryDataModel;
class CustomPhotosPickerViewController;
class DrawToolViewController;
class QWidget;
class ScrollVC;
class StampLibrary;
class StampsItemView;

// The clip tool's stamp area: first a list with one row per stamp set and a row for the user's own
// pictures, then, once a row is chosen, the picker's grid of that set or of the picture library. A chosen
// picture goes into the box ("Shapes" stamps tinted with the brush). Main thread only.
class DrawToolStampArea : public QObject, public StampsItemViewDelegate, public CustomPhotosPickerViewControllerDelegate {
    Q_OBJECT

public:
    // The name under which the built-in set's stamps are tinted.
    static const QString kShapesStampName;
    // The row type of the picture library's row.
    static constexpr int kLibraryRowType = 1;
    static constexpr int kRowHeight = 57;

    DrawToolStampArea(DrawToolViewController* tool, StampLibrary* stamps, CustomPhotoGalleryDataModel* gallery);
    ~DrawToolStampArea() override;

    QWidget* stampContentView() const { return m_stampContentView; }
    ScrollVC* stampsVC() const { return m_stampsVC; }
    const QList<StampsItemView*>& stampsItem() const { return m_stampsItem; }
    CustomPhotosPickerViewController* photoPicker() const { return m_photoPicker; }

    // Shows the list, hides the picker and builds the list from the library as it is now.
    void updateStamps();

    void stampsItemViewDidSelect(StampsItemView* row) override;
    void customPhotosPickerViewControllerDidSelectedImage(CustomPhotosPickerViewController* picker,
                                                          const QImage& image) override;
    void customPhotosPickerViewControllerDidCancel(CustomPhotosPickerViewController* picker) override;

private:
    QPointer<DrawToolViewController> m_tool;
    StampLibrary* m_stamps;
    CustomPhotoGalleryDataModel* m_gallery;
    QPointer<QWidget> m_stampContentView;
    ScrollVC* m_stampsVC = nullptr;
    QList<StampsItemView*> m_stampsItem;
    CustomPhotosPickerViewController* m_photoPicker = nullptr;
};
