/*
 * A vertical strip of brush tiles, right-aligned, that pages through more tiles than fit and fades
 * every tile but the chosen one. Tiles live in a content view between two paging buttons;
 * resizeEvent and updateUI derive the visible window from the content height, and updateUI is
 * rerun after every change to the tiles, the offset or the size. The offset is clamped only inside
 * updateUI, so the paging actions may push it past the end. Presses land on the chooser itself,
 * and a release that makes a click is hit-tested against the visible tiles, offered to the
 * delegate for veto, then selected and reported.
 */
#include "panels/BrushSelectView.h"

#include "panels/BrushSelectViewDelegate.h"
#include "panels/ImageButton.h"
#include "panels/ImageView.h"
#include "platform/Resources.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPagingHeight = 20;
constexpr int kPagingWidth = 16;
constexpr int kMinimumGap = 2;

}  // namespace

BrushSelectView::BrushSelectView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("brushSelectView"));
    m_contentView = new QWidget(this);
    m_contentView->setObjectName(QStringLiteral("contentView"));
    // The chooser itself takes every press, so a tile is found by where the pointer is.
    m_contentView->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The pictures point the way the tiles go: up for the earlier ones, down for the later ones.
    m_backBtn = new ImageButton(this);
    m_backBtn->setObjectName(QStringLiteral("backBtn"));
    m_backBtn->setImage(Resources::image(QStringLiteral("roll_back.png")));
    m_backBtn->setAlternateImage(Resources::image(QStringLiteral("roll_back_down.png")));
    m_backBtn->setToolTip(tr("Show the brushes above"));
    m_backBtn->setAccessibleName(m_backBtn->toolTip());
    m_forwardBtn = new ImageButton(this);
    m_forwardBtn->setObjectName(QStringLiteral("forwardBtn"));
    m_forwardBtn->setImage(Resources::image(QStringLiteral("roll_forward.png")));
    m_forwardBtn->setAlternateImage(Resources::image(QStringLiteral("roll_forward_down.png")));
    m_forwardBtn->setToolTip(tr("Show the brushes below"));
    m_forwardBtn->setAccessibleName(m_forwardBtn->toolTip());
    connect(m_backBtn, &QAbstractButton::clicked, this, &BrushSelectView::backAction);
    connect(m_forwardBtn, &QAbstractButton::clicked, this, &BrushSelectView::forwardAction);
    updateUI();
}

quint64 BrushSelectView::tilesInSight(int height)
{
    // Matches contentHeightFor: for n tiles from 1 up to kVisibleTiles, (n*kTileHeight + (n+1)*2 -
    // 2) / (kTileHeight + 2) is exactly n. At least one tile counts as visible even when the
    // height is too small.
    const int fitting = (height - kMinimumGap) / (kTileHeight + kMinimumGap);
    return static_cast<quint64>(std::clamp(fitting, 1, kVisibleTiles));
}

quint64 BrushSelectView::maxOffset(quint64 count, quint64 inSight)
{
    // Never negative in unsigned terms: 8 tiles with 5 in sight gives 3, while 3 tiles with 5 in
    // sight gives 0.
    return std::max(count, inSight) - inSight;
}

QRect BrushSelectView::tileFrame(QSize size, quint64 count, quint64 offset, quint64 index)
{
    const auto inSight = static_cast<float>(std::min(count, tilesInSight(size.height())));
    // The spare height is shared over the gaps; with no tiles the result is never used, since no
    // tile is laid out.
    const float gap = (static_cast<float>(size.height()) - kTileHeight * inSight) / (inSight + 1);
    const float step = gap + kTileHeight;
    const float top = (static_cast<float>(index) - static_cast<float>(offset)) * step;
    return {size.width() - kTileWidth, static_cast<int>(std::lround(top)), kTileWidth, kTileHeight};
}

int BrushSelectView::contentHeightFor(quint64 count)
{
    const auto inSight = static_cast<int>(std::min<quint64>(count, kVisibleTiles));
    return inSight * kTileHeight + (inSight + 1) * kMinimumGap;
}

QSize BrushSelectView::minimumSizeHint() const
{
    // Room for up to kFewestVisibleTiles tiles at the minimum gap, plus the two paging strips (2 *
    // 20).
    return {kTileWidth, contentHeightFor(std::min<quint64>(count(), kFewestVisibleTiles)) + 2 * kPagingHeight};
}

void BrushSelectView::addBrushItemWithImageNames(const QStringList& names)
{
    for (const QString& name : names)
        addBrushItemWithImage(Resources::image(name));
}

void BrushSelectView::addBrushItemWithImage(const QImage& image)
{
    auto* tile = new ImageView;
    tile->setImage(image);
    addBrushItem(tile);
}

void BrushSelectView::addBrushItem(QWidget* item)
{
    // A null or already added item is ignored, but the layout is still refreshed.
    if (item && !m_brushItems.contains(item)) {
        item->setParent(m_contentView);
        item->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Each tile carries its own opacity effect, which setIndexOfSelected uses for fading.
        item->setGraphicsEffect(new QGraphicsOpacityEffect(item));
        item->show();
        m_brushItems.append(item);
        // The size hint depends on the tile count.
        updateGeometry();
    }
    updateUI();
}

qreal BrushSelectView::tileAlpha(quint64 index) const
{
    const auto* effect = qobject_cast<QGraphicsOpacityEffect*>(brushItem(index)->graphicsEffect());
    // A tile whose effect was replaced is treated as fully opaque.
    return effect ? effect->opacity() : 1.0;
}

void BrushSelectView::setIndexOfSelected(quint64 index)
{
    if (index >= count())
        return;
    m_indexOfSelected = index;
    for (quint64 i = 0; i < count(); ++i) {
        if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(brushItem(i)->graphicsEffect()))
            effect->setOpacity(i == index ? 1.0 : kFadedAlpha);
    }
}

void BrushSelectView::backAction()
{
    if (m_offset > 0)
        --m_offset;
    updateUI();
}

void BrushSelectView::forwardAction()
{
    // May run past the last page; updateUI clamps it back.
    ++m_offset;
    updateUI();
}

void BrushSelectView::updateUI()
{
    // The content area as resizeEvent lays it out, also before the chooser is first shown.
    const QSize area(width(), height() - 2 * kPagingHeight);
    const quint64 inSight = tilesInSight(area.height());
    // Keeps the offset valid after tiles or the height change: with 8 tiles and 5 in sight, an
    // offset of 4 becomes 3.
    m_offset = std::min(m_offset, maxOffset(count(), inSight));
    for (quint64 i = 0; i < count(); ++i) {
        brushItem(i)->setGeometry(tileFrame(area, count(), m_offset, i));
        // The tiles out of sight would show an edge in the gaps at the ends.
        brushItem(i)->setVisible(i >= m_offset && i < m_offset + inSight);
    }
    m_backBtn->setVisible(m_offset > 0);
    // The offset never exceeds the count here, so the difference cannot wrap. With 8 tiles, 5 in
    // sight and offset 3, tiles 3 to 7 show and only the back button appears.
    m_forwardBtn->setVisible(count() - m_offset > inSight);
    // Reapplies fading to tiles added since the last selection; an index past the end (as with no
    // tiles) leaves them untouched.
    setIndexOfSelected(m_indexOfSelected);
}

void BrushSelectView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_contentView->setGeometry(0, kPagingHeight, width(), height() - 2 * kPagingHeight);
    // Centres the 16-wide paging buttons over the tile column.
    const int x = width() - kTileWidth + (kTileWidth - kPagingWidth) / 2;
    m_backBtn->setGeometry(x, 0, kPagingWidth, kPagingHeight);
    m_forwardBtn->setGeometry(x, height() - kPagingHeight, kPagingWidth, kPagingHeight);
    updateUI();
}

std::optional<quint64> BrushSelectView::tileAt(QPointF point) const
{
    const QPoint inContent = m_contentView->mapFrom(this, point.toPoint());
    for (quint64 i = 0; i < count(); ++i) {
        // Hidden tiles still keep frames that can overlap the visible ones, so they are skipped.
        if (!brushItem(i)->isHidden() && brushItem(i)->geometry().contains(inContent))
            return i;
    }
    return std::nullopt;
}

void BrushSelectView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    m_didMove = false;
    m_pressed = event->button() == Qt::LeftButton;
}

void BrushSelectView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (m_pressed)
        m_didMove = true;
}

void BrushSelectView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const bool click = m_pressed && !m_didMove && event->button() == Qt::LeftButton;
    m_pressed = false;
    m_didMove = false;
    if (!click)
        return;
    const std::optional<quint64> hit = tileAt(event->position());
    if (!hit)
        return;
    // The delegate may veto; without one every hit is selected.
    if (m_delegate && !m_delegate->brushSelectViewShouldSelectBrush(this, *hit))
        return;
    setIndexOfSelected(*hit);
    if (m_delegate)
        m_delegate->brushSelectViewDidSelectBrush(this, *hit);
}
