/*
 * Widget-free arithmetic for the brush chooser, in pure functions that share no state: moveOffset
 * turns a drag into whole selection steps, previewFrame puts the preview beside the chooser, and
 * listLayout places the items inside it. listLayout works outward from the selection one distance
 * at a time, lower side before upper, and goes round the list with wrappedIndex. Its placed flags
 * let an item reached from both sides stand only once, on the lower side.
 */
#include "canvas/SelectViewLayout.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr int kItemGap = 10;
// Scale and alpha by distance from the selection; farther items take the last entry.
constexpr std::array<double, 6> kScales = {1.0, 0.9, 0.82, 0.76, 0.7, 0.68};
// Alpha is not graded: the selected item gets 1.0 and every other item gets this value, at any
// distance.
constexpr double kFarAlpha = 0.5;

// Distance 0 gives 1.0 and 3 gives 0.76; 9 is clamped to the last index, 5, and gives 0.68.
double scaleAt(qint64 distance)
{
    return kScales[static_cast<size_t>(std::min<qint64>(distance, kScales.size() - 1))];
}

// One side's running edge along the list's axis: the lower side grows towards 0, the upper side away.
struct Cursors {
    qint64 low = 0;
    qint64 high = 0;
};

}  // namespace

namespace SelectViewLayout {

bool isHorizontal(int orientation)
{
    return orientation == OrientationBelow || orientation == OrientationAbove;
}

std::optional<quint64> wrappedIndex(qint64 index, qint64 step, quint64 count)
{
    if (count == 0)
        return std::nullopt;
    // Signed throughout: an unsigned index below 0 would wrap to a huge number, not round the list.
    const auto n = static_cast<qint64>(count);
    // C++ % keeps the dividend's sign, hence the second pass: index 0, step -1, count 5 gives -1 %
    // 5 = -1, then (-1 + 5) % 5 = 4, the last item.
    return static_cast<quint64>(((index + step) % n + n) % n);
}

Step moveOffset(QPointF offset, QSizeF chooserSize, float frequencyFactor, int orientation)
{
    const bool horizontal = isHorizontal(orientation);
    if (!horizontal && orientation != OrientationLeft && orientation != OrientationRight)
        return {};
    const float length = static_cast<float>(horizontal ? chooserSize.width() : chooserSize.height());
    const float step = frequencyFactor * length;
    if (!(step > 0))
        return {};
    const qreal along = horizontal ? offset.x() : offset.y();
    // The cast truncates towards zero: a 20-point step and an offset of 45 give 2 steps using 40,
    // leaving 5; an offset of -45 gives -2 steps.
    const auto steps = static_cast<qint32>(along / step);
    const qreal used = static_cast<qreal>(steps) * step;
    return {steps, horizontal ? QPointF(used, 0) : QPointF(0, used)};
}

QRectF previewFrame(const QRectF& chooser, QSizeF preview, int orientation)
{
    const qreal centredX = chooser.x() - (preview.width() - chooser.width()) / 2;
    const qreal centredY = chooser.y() - (preview.height() - chooser.height()) / 2;
    QPointF origin;
    switch (orientation) {
    // For a chooser at (100, 50) sized 40x40 and a 200x60 preview, x = 100 - (200 - 40) / 2 = 20
    // and y = 50 - 60 = -10, so the preview's top meets the chooser's bottom.
    case OrientationBelow:
        origin = {centredX, chooser.y() - preview.height()};
        break;
    case OrientationLeft:
        origin = {chooser.x() - preview.width(), centredY};
        break;
    case OrientationRight:
        origin = {chooser.x() + chooser.width(), centredY};
        break;
    default:
        origin = {centredX, chooser.y() + chooser.height()};
        break;
    }
    return {origin, preview};
}

QList<Item> listLayout(const QList<QSizeF>& itemSizes, quint64 selectIndex, int orientation, QSizeF previewSize,
                       double zoom)
{
    const auto count = static_cast<quint64>(itemSizes.size());
    if (count == 0)
        return {};
    const bool horizontal = isHorizontal(orientation);
    QList<Item> items(itemSizes.size());
    std::vector<bool> placed(itemSizes.size(), false);
    const qreal extent = horizontal ? previewSize.width() : previewSize.height();
    Cursors cursors{static_cast<qint64>(extent / 2), static_cast<qint64>(extent / 2)};
    const auto selected = static_cast<qint64>(std::min(selectIndex, count - 1));
    // Half the list per side reaches every item: with 4 items and selection 0, k = 1 places 3 and
    // 1, and k = 2 places 2 on the lower side and skips it on the upper.
    const auto last = static_cast<qint64>((count + 1) / 2);
    for (qint64 k = 0; k <= last; ++k) {
        const double scale = scaleAt(k) * zoom;
        for (const bool lowerSide : {true, false}) {
            const auto index = static_cast<qsizetype>(*wrappedIndex(selected, lowerSide ? -k : k, count));
            if (placed[static_cast<size_t>(index)])
                continue;
            placed[static_cast<size_t>(index)] = true;
            const QSizeF size = itemSizes[index] * scale;
            const qreal along = horizontal ? size.width() : size.height();
            if (k == 0) {
                // The selected item is centred: a 300-wide preview and a 60-wide item set both
                // cursors to 180, the lower branch puts the item at 120 .. 180 and moves the low
                // cursor to 110, and its upper pass is the same index and skips, so the first
                // upper item starts at 190.
                const auto edge = static_cast<qint64>(static_cast<qreal>(cursors.low) + along / 2);
                cursors = {edge, edge};
            }
            qreal position = 0;
            if (lowerSide) {
                position = static_cast<qreal>(static_cast<qint64>(static_cast<qreal>(cursors.low) - along));
                cursors.low = static_cast<qint64>(position) - kItemGap;
            } else {
                position = static_cast<qreal>(cursors.high + kItemGap);
                cursors.high = static_cast<qint64>(position + along);
            }
            // Horizontal lists hang from the preview's top edge; vertical ones lean on its right edge.
            const QPointF origin = horizontal ? QPointF(position, previewSize.height() - size.height())
                                              : QPointF(previewSize.width() - size.width(), position);
            items[index] = {QRectF(origin, size), k == 0 ? 1.0 : kFarAlpha};
        }
    }
    return items;
}

}  // namespace SelectViewLayout
