/*
 * Gives the two tile kinds their fixed sizes and the frames of their parts, and does the
 * arithmetic for comment rows; every rectangle is y-up inside its tile or row. tileFrames works
 * from whatever size it is handed, so callers pass tileSize of the same kind. The badge and the
 * spinner are derived from the picture frame.
 */
#include "sharing/GalleryTileLayout.h"

#include <cmath>

namespace GalleryTileLayout {

namespace {

constexpr double kSpinnerSide = 32;
constexpr double kBadgeWidth = 40;
constexpr double kLabelHeight = 17;

QRectF badgeOn(const QRectF& picture)
{
    // The badge sits against the picture's right edge. Since y is picture.y() in y-up terms, it
    // sits at the picture's bottom.
    return {picture.x() + picture.width() - kBadgeWidth, picture.y(), kBadgeWidth, kLabelHeight};
}

QRectF spinnerOn(const QRectF& picture)
{
    return {picture.x() + (picture.width() - kSpinnerSide) / 2, picture.y() + (picture.height() - kSpinnerSide) / 2,
            kSpinnerSide, kSpinnerSide};
}

}  // namespace

QSizeF tileSize(TileKind kind)
{
    switch (kind) {
    case TileKind::Own:
        return {106, 87};
    case TileKind::Search:
        break;
    }
    // Search, and any other value, falls out of the switch and gets 225 x 82.
    return {225, 82};
}

TileFrames tileFrames(TileKind kind, const QSizeF& size)
{
    const double w = size.width();
    const double h = size.height();
    TileFrames f;
    switch (kind) {
    case TileKind::Own:
        // In an 87-high tile the picture spans y 15 to 87, and the 17-high labels sit at y 0 under
        // it.
        f.picture = {5, h - 72, 96, 72};
        f.views = {w - 50, 0, 50, kLabelHeight};
        f.title = {5, 0, 50, kLabelHeight};
        f.times = badgeOn(f.picture);
        f.spinner = spinnerOn(f.picture);
        break;
    case TileKind::Search: {
        f.picture = {5, 5, 96, 72};
        // x0 = 5 + 96 + 5 = 106, so in a 225-wide tile the text fields are 109 wide.
        const double x0 = std::trunc(f.picture.x() + f.picture.width() + 5);
        f.title = {x0, h - 30, w - x0 - 10, 25};
        f.times = badgeOn(f.picture);
        // With h = 82, the title sits at y 52 and the author at y 25, just above the views line at
        // y 5.
        f.author = {x0, f.title.y() - 27, w - x0 - 10, 25};
        f.views = {x0, 5, w - x0 - 10, 20};
        f.spinner = spinnerOn(f.picture);
        break;
    }
    }
    return f;
}

int commentLines(double textWidth, double fieldWidth)
{
    // A field with no width would divide by zero, so it counts as one line.
    if (fieldWidth <= 0)
        return 1;
    // Example: text 500 in a field 470 gives trunc(968 / 470) = 2 lines.
    return static_cast<int>(std::trunc((textWidth + fieldWidth - 2) / fieldWidth));
}

double commentRowHeight(double lineHeight, int lines)
{
    // The 35 is the 30 below the text field plus 5 above it (see commentTextFrame). Lines of 16, 2
    // of them, give a row of 67 with a text frame of (5, 30, 470, 32) at width 480.
    return lineHeight * lines + 35;
}

QRectF commentTextFrame(const QSizeF& row)
{
    return {5, 30, row.width() - 10, row.height() - 35};
}

}  // namespace GalleryTileLayout
