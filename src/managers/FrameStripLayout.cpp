/*
 * Computes the frame manager's page-tile grid. strip() derives tiles per row, the extra spread
 * between tiles and the content size from the scroll width; slotFrame() turns a slot into a y-up
 * rectangle with row 0 at the top. frames(), dropIndex(), scrollValueShowing() and visibleSlots()
 * build on those two, so callers compute a Strip first and pass the same Strip and tile to the
 * rest.
 */
#include "managers/FrameStripLayout.h"

#include <algorithm>
#include <cmath>

namespace FrameStripLayout {

QSizeF tileSize(float zoom)
{
    // Both sides scale with the zoom: 159 gives 159 x 123, 240 gives about 240 x 185.7.
    const float s = zoom / kMinZoom;
    return QSizeF(kMinZoom * s, 123.0f * s);
}

Strip strip(qreal scrollWidth, qreal visibleHeight, const QSizeF& tile, qsizetype count)
{
    const auto width = static_cast<float>(scrollWidth - kBarRoom);
    const auto w = static_cast<float>(tile.width());
    const auto h = static_cast<float>(tile.height());
    Strip result;
    // A window narrower than one tile still shows one tile a row.
    result.numPerRow = std::max<qsizetype>(1, static_cast<qsizetype>(std::trunc(width / (w - kOverlap))));
    const auto n = static_cast<float>(result.numPerRow);
    // The leftover width, shared per tile, widens each step; when one row holds every tile there
    // is no spread. With 480 and 3 tiles: (480 - 453) / 3 = 9.
    result.offsetBetwFrames = result.numPerRow >= count ? 0.0f : (width - (w - kOverlap) * n) / n;
    const qsizetype rows = (count + result.numPerRow - 1) / result.numPerRow;
    // Never shorter than the visible area, so a few rows still start at the top.
    result.contentSize = QSizeF(width, std::max<qreal>(visibleHeight, static_cast<qreal>(rows) * (h + kRowGap)));
    return result;
}

QRectF slotFrame(qsizetype slot, const Strip& strip, const QSizeF& tile)
{
    const qsizetype column = slot % strip.numPerRow;
    const qsizetype row = slot / strip.numPerRow;
    const float spread = strip.offsetBetwFrames;
    const auto w = static_cast<float>(tile.width());
    const auto h = static_cast<float>(tile.height());
    // Row r's bottom edge lies (r + 1) pitches below the content's top, raised by 5, so row 0
    // starts 5 below the top.
    const float x = spread / 2 + static_cast<float>(column) * (w - kOverlap + spread) - 5;
    const qreal y = strip.contentSize.height() - static_cast<qreal>(row + 1) * (h + kRowGap) + 5;
    return QRectF(x, y, tile.width(), tile.height());
}

QList<QRectF> frames(qsizetype count, std::optional<qsizetype> emptySlot, const Strip& strip, const QSizeF& tile)
{
    QList<QRectF> result;
    result.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        result.append(slotFrame(emptySlot && i >= *emptySlot ? i + 1 : i, strip, tile));
    return result;
}

qsizetype dropIndex(const QPointF& centre, const Strip& strip, const QSizeF& tile, const QList<qint64>& remainingPages,
                    const std::function<qint64(qint64)>& keyFramePage)
{
    const qreal h = tile.height();
    const qreal w = tile.width();
    const qreal spread = strip.offsetBetwFrames;
    const qreal rowQuotient = (strip.contentSize.height() - centre.y() - 5) / (h + kRowGap);
    const qreal columnQuotient = (centre.x() - spread / 2) / (w + spread);
    // A centre above the first row or left of the first column gives a negative quotient, which
    // counts as 0.
    const qsizetype row = rowQuotient > 0 ? static_cast<qsizetype>(std::trunc(rowQuotient)) : 0;
    const qsizetype column = columnQuotient > 0 ? static_cast<qsizetype>(std::trunc(columnQuotient)) : 0;
    qsizetype index = row * strip.numPerRow + column;
    if (index < remainingPages.size()) {
        const qint64 page = remainingPages.at(index);
        // Shifts the index by the page's key frame minus the page itself: a page 2 past its key
        // frame moves the index back by 2.
        index += keyFramePage(page) - page;
    }
    // The upper bound is inclusive: remainingPages.size() drops after the last tile.
    return std::clamp<qsizetype>(index, 0, remainingPages.size());
}

QRectF temporaryFrame(qsizetype index)
{
    return QRectF(kTemporaryPitch * static_cast<qreal>(index) + 1, 0, kTemporaryTile.width(), kTemporaryTile.height());
}

float scrollValueShowing(qsizetype slot, const Strip& strip, const QSizeF& tile, qreal visibleHeight)
{
    const qreal spare = strip.contentSize.height() - visibleHeight;
    if (spare <= 0)
        return 0;
    // Measured down from the content's top edge.
    const qreal middle = strip.contentSize.height() - slotFrame(slot, strip, tile).center().y();
    // Centres the slot's row, then normalises: content 1000, visible 400, row middle 300 below the
    // top gives (300 - 200) / 600, about 0.17.
    return static_cast<float>(std::clamp(middle - visibleHeight / 2, 0.0, spare) / spare);
}

SlotRange visibleSlots(const Strip& strip, const QSizeF& tile, qreal top, qreal height, qsizetype slotCount)
{
    // Row r lies from r x pitch + 5 to r x pitch + 5 + h below the content's top edge, whatever its height.
    const qreal h = static_cast<float>(tile.height());
    const qreal pitch = h + kRowGap;
    const qsizetype rows = (slotCount + strip.numPerRow - 1) / strip.numPerRow;
    if (rows == 0 || height <= 0)
        return {};
    // The first and last rows overlapping the visible band; below they widen by one row each way
    // and are clamped to the rows there are.
    const auto firstSeen = static_cast<qsizetype>(std::floor((top - 5 - h) / pitch)) + 1;
    const auto lastSeen = static_cast<qsizetype>(std::ceil((top + height - 5) / pitch)) - 1;
    const qsizetype first = std::clamp<qsizetype>(firstSeen - 1, 0, rows - 1);
    const qsizetype last = std::clamp<qsizetype>(lastSeen + 1, first, rows - 1);
    return {first * strip.numPerRow, std::min(slotCount, (last + 1) * strip.numPerRow)};
}

}  // namespace FrameStripLayout
