#pragma once

// How the canvas applies the current tool, derived from its BrushType.
enum DrawType {
    DrawTypeFill = 0,
    DrawTypePaint = 1,  // source-over
    DrawTypeErase = 2,  // destination-out
};
