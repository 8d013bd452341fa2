#pragma once

// The desk's three layer buttons (middle ground, foreground, background) as states and masks.
struct LayerButtonStates {
    bool foregroundEnabled = false;
    bool middleGroundEnabled = false;
    bool foregroundOn = false;
    bool middleGroundOn = false;
    bool backgroundOn = false;
};

namespace LayerChoice {

// The LayType of the selected button: background first, then middle ground, then foreground, else 0.
int selectLayerType(bool backgroundOn, bool middleGroundOn, bool foregroundOn);
// The buttons after a layer switch: the edited layer's button is disabled, so that a second click does
// nothing; while a background is edited, both lay buttons are enabled and only the background's is on.
LayerButtonStates statesFor(bool middleGroundEdited, bool editBackground);

}  // namespace LayerChoice
