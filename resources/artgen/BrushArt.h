#pragma once

#include <QImage>

// The canvas's brush masks, 192 x 192, the coverage in the alpha channel. The canvas tints a mask with the
// brush colour and stamps it along a stroke; the rotating tools stamp it shrunk to two thirds and turned by
// a multiple of 45 degrees, so their shapes must look right in any of those turns and must leave the
// square's rim clear. The eraser's mask is also shown untinted as its brush ring, so it has a colour of its
// own.
enum class BrushMask {
    Eraser,       // soft-edged round, the whole square
    Pen,          // hard round
    SoftBrush,    // soft round
    Airbrush,     // a speckled spray over a faint haze
    Chalk,        // a round of grain that leaves streaks along the stroke
    FlatBrush,    // a flat tip slanted like a broad nib, never turned: thick or thin by the stroke's direction
    FountainPen,  // a crisp, nearly round drop of ink
};

QImage drawBrushMask(BrushMask mask);
