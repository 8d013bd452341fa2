#pragma once

#include <QRectF>
#include <QSizeF>

// The accessory's four elements on one line, in y-up numbers for a view of the given height.
namespace SelectFramesAccessViewLayout {

inline constexpr QSizeF kViewSize{600, 50};

struct Frames {
    QRectF importLabel;
    QRectF layerPopUp;
    QRectF pageLabel;
    QRectF pageField;
};

Frames frames(double viewHeight);

}  // namespace SelectFramesAccessViewLayout
