#pragma once

class CustomPhotoItem;
class QWheelEvent;

// What a picker tile tells its picker. Every message is optional.
class CustomPhotoItemDelegate {
public:
    virtual ~CustomPhotoItemDelegate() = default;

    virtual void customPhotoItemDidSelected(CustomPhotoItem*) {}
    virtual void customPhotoItemDidDelete(CustomPhotoItem*) {}
    virtual void scrollWheel(QWheelEvent*) {}
};
