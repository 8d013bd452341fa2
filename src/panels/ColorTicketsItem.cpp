/*
 * One palette row, built once and refreshed by index: updateColorWithIndex draws the preview from
 * the preferences and shows the delete button only for a palette the user may delete. A press on
 * the preview goes straight to the delegate; the delete button first shows a confirmation, whose
 * callback runs clear(), where the delegate may veto before the row empties to index -1.
 */
#include "panels/ColorTicketsItem.h"

#include "model/ExtenDataModel.h"
#include "panels/AlertView.h"
#include "panels/ColorTicketsItemDelegate.h"
#include "panels/ImageButton.h"
#include "panels/ImageView.h"
#include "platform/LocalizedString.h"
#include "platform/Resources.h"
#include "platform/SpecGeometry.h"

#include <QPainter>

#include <array>

namespace {

// The border and the preview button share this frame, the same 148 x 28 as the preview.
constexpr QRectF kBorderFrame(25, 1, 148, 28);
constexpr QRectF kClearFrame(4, 5, 20, 20);
constexpr int kPreviewScale = 2;

// Cells follow one another with a one-point gap: 1 + 14 ends at 15 and the next starts at 16, the
// last ending at 147 within the preview's 148.
struct Cell {
    int x;
    int width;
};
// One cell of the preview per colour tag, 26 high at y = 1.
constexpr std::array<Cell, 10> kCells{{{1, 14}, {16, 14}, {31, 13}, {45, 14}, {60, 14},
                                       {75, 13}, {89, 14}, {104, 13}, {118, 14}, {133, 14}}};
constexpr double kCellY = 1;
constexpr double kCellHeight = 26;

void place(QWidget* view, const QRectF& frame)
{
    view->setGeometry(SpecGeometry::toQt(frame, ColorTicketsItem::kSize.height()).toRect());
}

}  // namespace

ColorTicketsItem* ColorTicketsItem::itemWithIndex(qint64 index, ExtenDataModel* preferences, QWidget* parent)
{
    auto* item = new ColorTicketsItem(preferences, parent);
    item->updateColorWithIndex(index);
    return item;
}

ColorTicketsItem::ColorTicketsItem(ExtenDataModel* preferences, QWidget* parent)
    : QWidget(parent)
    , m_preferences(preferences)
{
    setFixedSize(kSize.toSize());
    m_bgImageView = new ImageView(this);
    place(m_bgImageView, kBorderFrame);
    setbackgroundImage(Resources::image(QStringLiteral("swatches_border.png")));
    // Made after the border view at the same frame, the button stacks above it and takes the
    // presses.
    m_ticketButton = new ImageButton(this);
    m_ticketButton->setObjectName(QStringLiteral("ticketButton"));
    place(m_ticketButton, kBorderFrame);
    connect(m_ticketButton, &QAbstractButton::clicked, this, &ColorTicketsItem::ticketSelect);
    const QImage deleteImage = Resources::image(QStringLiteral("button_delete.png"));
    m_clearButton = new ImageButton(deleteImage, deleteImage, this);
    m_clearButton->setObjectName(QStringLiteral("clearButton"));
    m_clearButton->setToolTip(tr("Delete this palette"));
    place(m_clearButton, kClearFrame);
    m_clearButton->hide();
    connect(m_clearButton, &QAbstractButton::clicked, this, &ColorTicketsItem::clearButtonPressed);
}

void ColorTicketsItem::setbackgroundImage(const QImage& image)
{
    m_bgImageView->setImage(image);
}

void ColorTicketsItem::updateColorWithIndex(qint64 index)
{
    m_index = index;
    const QImage preview = processImage();
    m_ticketButton->setImage(preview);
    // The same picture in both states, so a press does not change the look.
    m_ticketButton->setAlternateImage(preview);
    // Deletion needs preferences, a palette enabled at this index, and one that is not a system
    // palette.
    m_editEnable = m_preferences && m_preferences->ticketIndexEnabled(index) && !m_preferences->ticketIndexIsSystem(index);
    m_clearButton->setVisible(m_editEnable);
    m_ticketButton->setToolTip(index < 0 ? tr("Save the current colours as a palette")
                                         : tr("Use this palette's colours"));
}

void ColorTicketsItem::updateColor()
{
    updateColorWithIndex(m_index);
}

QImage ColorTicketsItem::processImage() const
{
    if (!m_preferences || !m_preferences->ticketIndexEnabled(m_index))
        return {};
    // The row's own picture, drawn at twice its size for sharp edges.
    QImage preview((kPreviewSize * kPreviewScale).toSize(), QImage::Format_ARGB32_Premultiplied);
    // 296 x 56 pixels at a ratio of 2, so the painter works in the 148 x 28 points of the preview.
    preview.setDevicePixelRatio(kPreviewScale);
    preview.fill(Qt::transparent);
    QPainter painter(&preview);
    for (int tag = 0; tag < static_cast<int>(kCells.size()); ++tag) {
        const Cell& cell = kCells[static_cast<std::size_t>(tag)];
        // Cells are 26 high at y 1, leaving a one-point band above and below in the 28-high
        // preview.
        const QRectF frame = SpecGeometry::toQt(QRectF(cell.x, kCellY, cell.width, kCellHeight), kPreviewSize.height());
        const QColor color = m_preferences->colorWithColorTag(tag, m_index);
        painter.fillRect(frame, QColor::fromRgbF(color.redF(), color.greenF(), color.blueF(), color.alphaF()));
    }
    return preview;
}

void ColorTicketsItem::ticketSelect()
{
    if (m_delegate)
        m_delegate->colorTicketsDidSelected(this);
}

void ColorTicketsItem::clearButtonPressed()
{
    // Made at the first press and kept, so later presses show the same alert until clear() drops
    // it.
    if (!m_alertView) {
        m_alertView = AlertView::alertViewWithTitle(LocalizedString(QStringLiteral("Warning")),
                                                    LocalizedString(QStringLiteral("DeleteColorTicketsAlert")),
                                                    LocalizedString(QStringLiteral("Cancel")),
                                                    LocalizedString(QStringLiteral("Delete")), this,
                                                    [this](AlertView&) { clear(); });
    }
    m_alertView->showOverWindow(window());
}

void ColorTicketsItem::clear()
{
    m_alertView.reset();
    if (!m_editEnable)
        return;
    // With the palette list as delegate, its answer also deletes the palette from the preferences
    // and renumbers the rows.
    if (m_delegate && !m_delegate->colorTicketsShouldClear(this))
        return;
    // Emptied before the delegate hears of it, so a reload sees the row as index -1 with no delete
    // button.
    updateColorWithIndex(-1);
    if (m_delegate)
        m_delegate->colorTicketsDidClear(this);
}
