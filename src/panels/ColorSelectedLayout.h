#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

// Where a swatch bar's parts stand, y-up in the bar's view: the selection mark for each colour tag (the
// full-screen bar's rows of four, the desk bar's zig-zag strip), each swatch inside its mark, and the
// palette button.
namespace ColorSelectedLayout {

constexpr int kSwatchCount = 10;
constexpr QSizeF kDeskBarSize(210, 292);
constexpr QSizeF kFullScreenBarSize(190, 140);
constexpr QSizeF kMarkSize(44, 44);
constexpr QSizeF kFullScreenMarkSize(40, 40);
constexpr double kSwatchInset = 5;

QSizeF barSize(bool fullScreen);
QSizeF markSize(bool fullScreen);
// The mark's origin for a colour tag (0 .. 9; any other tag is tag 0).
QPointF markOrigin(int tag, bool fullScreen);
QRectF swatchFrame(int tag, bool fullScreen);
QRectF paletteButtonFrame(bool fullScreen);

}  // namespace ColorSelectedLayout
