#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

// The brush chooser's arithmetic without widgets, in y-up numbers: how a drag steps the selection, where
// the preview strip pops up beside the chooser, and where each item stands in the strip.
namespace SelectViewLayout {

// How the list runs and where its preview pops up.
enum Orientation {
    OrientationBelow = 0,  // horizontal list, preview under the chooser
    OrientationAbove = 1,  // horizontal list, preview over the chooser
    OrientationLeft = 2,   // vertical list, preview left of the chooser
    OrientationRight = 3,  // vertical list, preview right of the chooser
};

bool isHorizontal(int orientation);

// The index `step` places from `index` in a list of `count`, wrapping at both ends; empty for an empty list.
std::optional<quint64> wrappedIndex(qint64 index, qint64 step, quint64 count);

struct Step {
    qint64 steps = 0;
    // The part of the offset the steps used up; the rest counts towards the next event.
    QPointF used;
};
// One drag step: whole steps of `frequencyFactor` x the chooser's size along the list's axis. A chooser of
// no size along its axis, or a list with no axis, never steps.
Step moveOffset(QPointF offset, QSizeF chooserSize, float frequencyFactor, int orientation);

// The preview's frame beside the chooser's, both in the chooser's parent; the preview keeps its size.
QRectF previewFrame(const QRectF& chooser, QSizeF preview, int orientation);

struct Item {
    QRectF frame;  // in the preview
    qreal alpha = 1;
};
// Every item's frame and alpha in a preview of `previewSize`: the selected item in the middle at full size,
// the others shrinking and fading with their distance from it, 10 points apart, wrapping round the
// selection. `itemSizes` are the preview images' sizes; `zoom` scales them all. Empty for an empty list.
QList<Item> listLayout(const QList<QSizeF>& itemSizes, quint64 selectIndex, int orientation, QSizeF previewSize,
                       double zoom);

}  // namespace SelectViewLayout
