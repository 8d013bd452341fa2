#pragma once

// The canvas's tools, by the numbers the drawing preferences store per slot.
enum BrushType {
    BrushTypeEraser = 0,
    BrushTypePen = 1,
    BrushTypeBrush1 = 2,
    BrushTypeBrush2 = 3,
    BrushTypeBrush3 = 4,
    BrushTypeBrush4 = 5,
    BrushTypeBrush5 = 6,  // the fountain pen
    BrushTypeFill = 7,
};
