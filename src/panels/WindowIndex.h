#pragma once

// The slots of the window registry.
enum WindowIndex : int {
    WindowIndexRoot = 0,
    WindowIndexMain = 1,
    WindowIndexPicManager = 2,
    WindowIndexFileManager = 3,
    WindowIndexNavigator = 5,
    WindowIndexBrush = 6,  // read, never registered
    WindowIndexLayer = 7,
};
