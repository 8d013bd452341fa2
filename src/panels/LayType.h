#pragma once

// The layer rows of the layer panel and the bits of the masks built from them. Not a layer position: the
// middle ground is position 1 and the foreground position 2.
enum LayType : int {
    LayTypeForeground = 1,
    LayTypeMiddleGround = 2,
    LayTypeBackground = 4,
};
