/*
 * Looks up a swatch bar's frames by colour tag and mode: each mark's origin comes from the mode's
 * table, each swatch is its mark inset by 5 on every side, and a tag outside 0 .. 9 falls back to
 * tag 0's place.
 */
#include "panels/ColorSelectedLayout.h"

#include <array>

namespace ColorSelectedLayout {

namespace {

// The full-screen table holds single-precision values, the desk table integers.
constexpr std::array<std::array<float, 2>, kSwatchCount> kFullScreenMarks{{
    {13, 89}, {54, 89}, {94, 89}, {135, 89}, {14, 51}, {54, 51}, {94, 51}, {135, 51}, {13, 13}, {54, 13}}};
constexpr std::array<std::array<int, 2>, kSwatchCount> kDeskMarks{{
    {107, 244}, {158, 233}, {93, 192}, {144, 183}, {77, 142}, {129, 131}, {59, 93}, {111, 81}, {39, 43}, {91, 31}}};

}  // namespace

QSizeF barSize(bool fullScreen)
{
    return fullScreen ? kFullScreenBarSize : kDeskBarSize;
}

QSizeF markSize(bool fullScreen)
{
    return fullScreen ? kFullScreenMarkSize : kMarkSize;
}

QPointF markOrigin(int tag, bool fullScreen)
{
    const auto index = static_cast<std::size_t>(tag >= 0 && tag < kSwatchCount ? tag : 0);
    if (fullScreen)
        return {kFullScreenMarks[index][0], kFullScreenMarks[index][1]};
    return {static_cast<double>(kDeskMarks[index][0]), static_cast<double>(kDeskMarks[index][1])};
}

QRectF swatchFrame(int tag, bool fullScreen)
{
    // Desk tag 2: the mark (93, 192, 44, 44) gives the swatch (98, 197, 34, 34); full-screen marks
    // of 40 give swatches of 30.
    return QRectF(markOrigin(tag, fullScreen), markSize(fullScreen))
        .adjusted(kSwatchInset, kSwatchInset, -kSwatchInset, -kSwatchInset);
}

QRectF paletteButtonFrame(bool fullScreen)
{
    return fullScreen ? QRectF(100, 15, 80, 34) : QRectF(146, 22, 56, 44);
}

}  // namespace ColorSelectedLayout
