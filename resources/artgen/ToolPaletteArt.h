#pragma once

#include "BrushArt.h"

#include <QImage>

// The tool palette's pictures: a 71 x 45 tile per brush showing a sample of its stroke (the eraser rubbing
// one out), a tile for the fill tool, and the 22 x 22 pressure toggle, off and on.
QImage drawBrushTile(BrushMask mask);
QImage drawFillTile();
QImage drawPressureToggle(bool on);
