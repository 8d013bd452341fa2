#pragma once

class PTBackgroundView;

// The owner of a background tile: it may bar a click, hears of every choice a click toggled, and of a
// double click on the tile.
class PTBackgroundViewDelegate {
public:
    virtual ~PTBackgroundViewDelegate() = default;

    virtual bool backgroundViewShouldSelect(PTBackgroundView* tile) = 0;
    virtual void backgroundViewDidSelect(PTBackgroundView* tile) = 0;
    virtual void backgroundViewDidDoubleClick(PTBackgroundView* tile) = 0;
};
