#pragma once

#include "canvas/MoveView.h"

#include <QImage>

class CustomPhotoItemDelegate;
class ImageButton;
class ImageView;

// One 76 x 76 tile of the stamp picker: a framed thumbnail and, for a picture of the picture library, a
// delete button in its upper-right corner. A click chooses the tile; a press that was dragged does not.
class CustomPhotoItem : public MoveView {
    Q_OBJECT

public:
    static constexpr int kSide = 76;

    CustomPhotoItem(qint64 index, const QImage& image, QWidget* parent = nullptr);

    void setImage(const QImage& image);
    QImage image() const;
    qint64 index() const { return m_index; }
    void setIndex(qint64 index) { m_index = index; }
    void setDeleteEnabled(bool enabled);
    bool deleteEnabled() const;
    // The delete button's action.
    void deleteItem();

    CustomPhotoItemDelegate* delegate() const { return m_delegate; }
    // Not owned; the picker clears it before it goes away.
    void setDelegate(CustomPhotoItemDelegate* delegate) { m_delegate = delegate; }
    ImageButton* button() const { return m_button; }

protected:
    void mouseDragged(QMouseEvent* event) override;
    void mouseUp(QMouseEvent* event) override;
    void scrollWheel(QWheelEvent* event) override;

private:
    void loadView();

    ImageView* m_imageView = nullptr;
    ImageButton* m_button = nullptr;
    CustomPhotoItemDelegate* m_delegate = nullptr;
    qint64 m_index = 0;
    bool m_isMove = false;
};
