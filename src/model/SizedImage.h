#pragma once

#include <QImage>
#include <QSizeF>

// A picture together with the size it is shown at, which need not be its pixel size: a 1280 x 960 layer
// is shown at the 800 x 600 of its view, and a bitmap may be shown at a size with one side 0. A null
// picture stands for "no image".
struct SizedImage {
    QImage image;
    QSizeF size;

    bool isNull() const;
};
