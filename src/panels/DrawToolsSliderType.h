#pragma once

// Which slider of the tool palette reports.
enum DrawToolsSliderType : int {
    DrawToolsSliderTypeOpacity = 0,
    DrawToolsSliderTypeSize = 1,
};
