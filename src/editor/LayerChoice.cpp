/*
 * Turns the three layer buttons' on states into one LayType by priority, and gives the buttons'
 * enabled and on states for the edited layer and background editing.
 */
#include "editor/LayerChoice.h"

#include "panels/LayType.h"

int LayerChoice::selectLayerType(bool backgroundOn, bool middleGroundOn, bool foregroundOn)
{
    if (backgroundOn)
        return LayTypeBackground;
    if (middleGroundOn)
        return LayTypeMiddleGround;
    if (foregroundOn)
        return LayTypeForeground;
    return 0;
}

LayerButtonStates LayerChoice::statesFor(bool middleGroundEdited, bool editBackground)
{
    LayerButtonStates states;
    states.foregroundEnabled = editBackground || middleGroundEdited;
    states.middleGroundEnabled = editBackground || !middleGroundEdited;
    // Middle ground edited outside background editing: foreground enabled and off, middle ground
    // disabled and on.
    states.foregroundOn = !middleGroundEdited && !editBackground;
    states.middleGroundOn = middleGroundEdited && !editBackground;
    states.backgroundOn = editBackground;
    return states;
}
