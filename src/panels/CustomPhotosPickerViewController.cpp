/*
 * Drives the stamp picker. The view is a PickerView that sizes the scroll container, and the tiles
 * are children of the scroll content. setStampName clears the tiles and calls loadData. loadData
 * takes the count and the pictures from the gallery (empty name) or from the stamp library, sizes
 * the content and places each tile through StampGridLayout. Deleting asks first, then removes the
 * picture from the gallery and calls updateData, which renumbers and relays the remaining tiles
 * while keeping the scroll position.
 */
#include "panels/CustomPhotosPickerViewController.h"

#include "model/CustomPhotoGalleryDataModel.h"
#include "model/ImageData.h"
#include "model/StampLibrary.h"
#include "panels/AlertView.h"
#include "panels/CustomPhotoItem.h"
#include "panels/CustomPhotosPickerViewControllerDelegate.h"
#include "panels/ScrollVC.h"
#include "panels/StampGridLayout.h"
#include "platform/LocalizedString.h"
#include "platform/SpecGeometry.h"

#include <QLabel>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace {

class PickerView : public QWidget {
public:
    PickerView(ScrollVC* scroll, QWidget* parent)
        : QWidget(parent)
        , m_scroll(scroll)
    {
    }
    std::function<void()> onResize;

protected:
    void resizeEvent(QResizeEvent*) override
    {
        // The container reaches 5 points past the picker's right edge.
        m_scroll->view()->setGeometry(0, 0, width() + 5, height());
        if (onResize)
            onResize();
    }

private:
    ScrollVC* m_scroll;
};

QImage readPicture(const QString& path)
{
    // An empty path gives a null image without touching the file system.
    return path.isEmpty() ? QImage() : ImageData::imageWithContentsOfFile(path);
}

}  // namespace

CustomPhotosPickerViewController::CustomPhotosPickerViewController(StampLibrary* stamps,
                                                                   CustomPhotoGalleryDataModel* gallery,
                                                                   QWidget* parent)
    : m_stamps(stamps)
    , m_gallery(gallery)
{
    m_scrollView = new ScrollVC(this);
    // The view takes the caller's parent, so that parent may delete it. Holding it in a QPointer
    // lets the destructor tell whether that happened.
    auto* view = new PickerView(m_scrollView, parent);
    // An empty library's message follows the picker's width.
    view->onResize = [this] {
        if (m_shapeEmptyAlert && !m_shapeEmptyAlert->isHidden())
            checkEmpty();
    };
    m_view = view;
    m_view->setObjectName(QStringLiteral("photoPicker"));
    m_scrollView->view()->setParent(m_view);
}

CustomPhotosPickerViewController::~CustomPhotosPickerViewController()
{
    // The tiles live in the view; when its owner has deleted it they are gone already.
    if (m_view) {
        for (CustomPhotoItem* item : m_itemsArray)
            item->setDelegate(nullptr);
    }
    // When the view is already gone, data() is null and the delete does nothing.
    delete m_view.data();
}

void CustomPhotosPickerViewController::setStampName(const QString& name)
{
    m_stampName = name;
    removeAllPhotos();
    loadData();
}

void CustomPhotosPickerViewController::removeAllPhotos()
{
    // The list is emptied before any tile is touched. deleteLater lets a tile go even from inside
    // its own event, and hide takes it off the screen at once.
    for (CustomPhotoItem* item : std::exchange(m_itemsArray, {})) {
        item->setDelegate(nullptr);
        item->deleteLater();
        item->hide();
    }
}

void CustomPhotosPickerViewController::setContentSize(qsizetype count)
{
    // Twice: the first setting can show the scroll bar, which narrows the visible area.
    for (int pass = 0; pass < 2; ++pass) {
        // Each pass reads the bounds anew, so the second pass uses the width left after the scroll
        // bar appeared. The content is 20 narrower than that width.
        const QWidget* bounds = m_scrollView->boundsView();
        m_scrollView->setContentSize(
            QSizeF(bounds->width() - 20, StampGridLayout::contentHeight(count, bounds->height())));
    }
}

void CustomPhotosPickerViewController::placeTile(CustomPhotoItem* item, qsizetype position, qsizetype count)
{
    // Tile origins are computed in y-up coordinates against the content height and then flipped to
    // Qt's y-down coordinates, so setContentSize must run first.
    const qreal contentHeight = m_scrollView->contentView()->height();
    const QPointF origin = StampGridLayout::tileOrigin(position, count, contentHeight);
    const QRectF tile(origin, QSizeF(CustomPhotoItem::kSide, CustomPhotoItem::kSide));
    item->move(SpecGeometry::toQt(tile, contentHeight).topLeft().toPoint());
}

void CustomPhotosPickerViewController::loadData()
{
    // Library mode with no gallery, or a stamp set with no library, gives zero tiles.
    const qsizetype count = libraryMode() ? (m_gallery ? m_gallery->photosCount() : 0)
                                          : (m_stamps ? m_stamps->thumbnailNamesWithStampName(m_stampName).size() : 0);
    setContentSize(count);
    for (qsizetype i = 0; i < count; ++i) {
        const QImage picture = libraryMode() ? m_gallery->posterImageWithIndex(i)
                                             : readPicture(m_stamps->thumbnailPathWithStampName(m_stampName, quint64(i)));
        auto* item = new CustomPhotoItem(i, picture, m_scrollView->contentView());
        placeTile(item, i, count);
        item->setDelegate(this);
        item->setDeleteEnabled(libraryMode());
        item->show();
        m_itemsArray.append(item);
    }
    // The empty library's message belongs to the library: a stamp set, even an empty one, shows none, also
    // where the library showed it before.
    if (libraryMode())
        checkEmpty();
    else if (m_shapeEmptyAlert)
        m_shapeEmptyAlert->hide();
    // A freshly built grid opens at the top.
    m_scrollView->setScrollValue(0.0f);
}

void CustomPhotosPickerViewController::updateData()
{
    const qsizetype count = m_itemsArray.size();
    // The scroll value is kept across the relayout, so deleting a tile does not jump the grid back
    // to the top.
    const float scroll = m_scrollView->scrollValue();
    setContentSize(count);
    for (qsizetype i = 0; i < count; ++i) {
        placeTile(m_itemsArray[i], i, count);
        // Renumbering keeps the indices at 0..count-1 with no gap, in the order the tiles are
        // kept.
        m_itemsArray[i]->setIndex(i);
    }
    checkEmpty();
    m_scrollView->setScrollValue(scroll);
}

void CustomPhotosPickerViewController::checkEmpty()
{
    if (!m_itemsArray.isEmpty()) {
        if (m_shapeEmptyAlert)
            m_shapeEmptyAlert->hide();
        return;
    }
    const QWidget* bounds = m_scrollView->boundsView();
    if (!m_shapeEmptyAlert) {
        m_shapeEmptyAlert = new QLabel(LocalizedString(QStringLiteral("ShapeEmptyAlert")));
        m_shapeEmptyAlert->setAlignment(Qt::AlignCenter);
        m_shapeEmptyAlert->setWordWrap(true);
        QFont font = m_shapeEmptyAlert->font();
        font.setPixelSize(16);
        m_shapeEmptyAlert->setFont(font);
        m_shapeEmptyAlert->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    }
    // setParent places the label in the scroll content. A reparented widget stays hidden until the
    // show below.
    m_shapeEmptyAlert->setParent(m_scrollView->contentView());
    // Within what the picker shows of the list, which is narrower than the list's container, with a margin at
    // each side, and as many lines high as the text needs: neither edge cuts a word.
    constexpr int kMargin = 12;
    // Example: a 300-wide picker over a 320-wide content leaves 300 - 24 = 276 for the text. A
    // picker narrower than 24 leaves 0.
    const int width = std::max(0, std::min(m_view->width(), m_scrollView->contentView()->width()) - 2 * kMargin);
    const int height = m_shapeEmptyAlert->heightForWidth(width);
    // The label is centred vertically in the visible bounds, and clamped to the top when the text
    // is taller than they are.
    m_shapeEmptyAlert->setGeometry(kMargin, std::max(0, (bounds->height() - height) / 2), width, height);
    m_shapeEmptyAlert->show();
}

void CustomPhotosPickerViewController::customPhotoItemDidSelected(CustomPhotoItem* item)
{
    // Tiles no longer in the list, such as ones already removed, are ignored, and nothing happens
    // without a delegate.
    if (!m_itemsArray.contains(item) || !m_delegate)
        return;
    const QImage image = libraryMode()
        ? (m_gallery ? m_gallery->imageWithIndex(item->index()) : QImage())
        : readPicture(m_stamps->imagePathWithStampName(m_stampName, quint64(item->index())));
    m_delegate->customPhotosPickerViewControllerDidSelectedImage(this, image);
}

void CustomPhotosPickerViewController::customPhotoItemDidDelete(CustomPhotoItem* item)
{
    if (!m_itemsArray.contains(item) || !m_gallery)
        return;
    AlertView::alertViewWithTitle(LocalizedString(QStringLiteral("Warning")),
                                  LocalizedString(QStringLiteral("DeletePictureAlert")),
                                  LocalizedString(QStringLiteral("Cancel")), LocalizedString(QStringLiteral("Delete")),
                                  this, [this, asked = QPointer<CustomPhotoItem>(item)](AlertView&) {
                                      if (asked)
                                          deletePhoto(asked);
                                  })
        ->showOverWindow(m_view);
}

void CustomPhotosPickerViewController::deletePhoto(CustomPhotoItem* item)
{
    if (!m_itemsArray.contains(item) || !m_gallery)
        return;
    // The gallery entry goes first, by the tile's current index, then the tile. updateData then
    // renumbers the rest.
    m_gallery->deleteImageWithIndex(item->index());
    m_itemsArray.removeOne(item);
    item->setDelegate(nullptr);
    item->hide();
    item->deleteLater();
    updateData();
}

void CustomPhotosPickerViewController::scrollWheel(QWheelEvent* event)
{
    m_scrollView->scrollWheel(*event);
}
