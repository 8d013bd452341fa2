/*
 * Builds a stamp-picker tile from three children stacked in order: a border image over the whole
 * tile, the thumbnail inset inside it, and the delete button on top. A drag only sets a flag, and
 * the release selects the tile only when no drag happened. The delete button and wheel events go
 * straight to the delegate.
 */
#include "panels/CustomPhotoItem.h"

#include "panels/CustomPhotoItemDelegate.h"
#include "panels/ImageButton.h"
#include "panels/ImageView.h"
#include "platform/Resources.h"

CustomPhotoItem::CustomPhotoItem(qint64 index, const QImage& image, QWidget* parent)
    : MoveView(parent)
    , m_index(index)
{
    setFixedSize(kSide, kSide);
    loadView();
    setImage(image);
}

void CustomPhotoItem::loadView()
{
    auto* border = new ImageView(this);
    border->setImage(Resources::image(QStringLiteral("stamp_icon_border.png")));
    border->setGeometry(rect());
    m_imageView = new ImageView(this);
    // On the 76-point tile the thumbnail is 64 x 64 at (6, 6), inside the border.
    m_imageView->setGeometry(rect().adjusted(6, 6, -6, -6));
    m_button = new ImageButton(Resources::image(QStringLiteral("stamp_delete01.png")),
                               Resources::image(QStringLiteral("stamp_delete02.png")), this);
    m_button->setObjectName(QStringLiteral("stampDeleteButton"));
    m_button->setToolTip(tr("Delete"));
    // (tile width - 17, tile height - 17) y-up is the upper-right corner.
    m_button->setGeometry(kSide - 17, 6, 11, 11);
    connect(m_button, &QAbstractButton::clicked, this, &CustomPhotoItem::deleteItem);
}

void CustomPhotoItem::setImage(const QImage& image)
{
    m_imageView->setImage(image);
}

QImage CustomPhotoItem::image() const
{
    return m_imageView->image();
}

void CustomPhotoItem::setDeleteEnabled(bool enabled)
{
    m_button->setVisible(enabled);
}

bool CustomPhotoItem::deleteEnabled() const
{
    // This uses isHidden rather than isVisible, so the answer holds even while the tile itself is
    // not on screen yet.
    return !m_button->isHidden();
}

void CustomPhotoItem::deleteItem()
{
    if (m_delegate)
        m_delegate->customPhotoItemDidDelete(this);
}

void CustomPhotoItem::mouseDragged(QMouseEvent*)
{
    m_isMove = true;
}

void CustomPhotoItem::mouseUp(QMouseEvent*)
{
    // Reading and clearing the drag flag in one step lets the next press start clean, whether or
    // not this one selected.
    const bool dragged = std::exchange(m_isMove, false);
    if (!dragged && m_delegate)
        m_delegate->customPhotoItemDidSelected(this);
}

void CustomPhotoItem::scrollWheel(QWheelEvent* event)
{
    if (m_delegate)
        m_delegate->scrollWheel(event);
}
