#pragma once

class CustomPhotosPickerViewController;
class QImage;

// The stamp picker's owner: told of the chosen picture.
class CustomPhotosPickerViewControllerDelegate {
public:
    virtual ~CustomPhotosPickerViewControllerDelegate() = default;

    // The full picture of the chosen tile.
    virtual void customPhotosPickerViewControllerDidSelectedImage(CustomPhotosPickerViewController* picker,
                                                                  const QImage& image) = 0;
    virtual void customPhotosPickerViewControllerDidCancel(CustomPhotosPickerViewController* picker) = 0;
};
