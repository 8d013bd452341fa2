#pragma once

#include <QtGlobal>

// The clip tool's mode. 4 is never used.
enum DrawToolState : qint32 {
    DrawToolStateEmpty = 0,  // no picture in use
    DrawToolStateHolding = 1,  // the box holds a picture to move, scale, rotate, stamp or rub in
    DrawToolStateLasso = 2,  // a free-hand outline restricts copy, cut and import
    DrawToolStateRubbing = 3,  // strokes on the tool's canvas stamp the picture through them
    DrawToolStateStamps = 5,  // the stamp area is shown
};
