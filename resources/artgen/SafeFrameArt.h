#pragma once

#include <QImage>

// The safe-frame overlay at the drawing's size (1280 x 960): the part of the page outside the action-safe
// area (90 %) under a light veil, that area's edge, the title-safe area's (80 %) dashed edge and a mark at
// the centre; transparent elsewhere, so the page shows through.
QImage drawSafeFrame();
