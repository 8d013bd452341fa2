/*
 * Turns an editor state into the settings for the desk's controls and menus. Playing hides the
 * drawing, onion and other layers and the layer buttons, and leaves transport, play and
 * frame-manager menus on. Background editing hides the image, play and onion views, enables tools,
 * clear and undo, and turns the background button on and the layer toggles off. Any field a branch
 * does not set keeps EditorModeSettings' default.
 */
#include "editor/EditorModeTable.h"

#include "editor/EditorState.h"

EditorModeSettings EditorModeTable::settingsForState(int state, bool backgroundOpen)
{
    EditorModeSettings s;
    if (state == EditorStatePlaying) {
        s.transportEnabled = true;
        s.backgroundImageHidden = true;
        s.onionViewsHidden = true;
        s.drawViewHidden = true;
        s.otherLayHidden = true;
        s.playMenuEnabled = true;
        s.frameManagerMenuEnabled = true;
        s.layerButtonsHidden = true;
        return s;
    }
    if (state == EditorStateBackground) {
        s.clearsPageTexts = true;
        s.undoRedoEnabled = true;
        s.backgroundImageHidden = true;
        s.playViewHidden = true;
        s.onionViewsHidden = true;
        s.otherLayHidden = true;
        s.clearEnabled = true;
        s.toolsEnabled = true;
        s.layVisibilityTogglesOn = false;
        s.projectMenuEnabled = true;
        s.undoRedoMenuEnabled = true;
        s.layButtonsEnabled = true;
        s.tagsByMode = true;
        s.layButtonsOn = false;
        s.backgroundButtonOn = true;
        return s;
    }
    // Every state other than playing and background gets the ordinary editing set; only here does
    // backgroundOpen count, showing the background image exactly when it is open.
    s.undoRedoEnabled = true;
    s.onionButtonsEnabled = true;
    s.transportEnabled = true;
    s.backgroundImageHidden = !backgroundOpen;
    s.playViewHidden = true;
    s.copyNewDeleteEnabled = true;
    s.clearEnabled = true;
    s.addFramesEnabled = true;
    s.toolsEnabled = true;
    s.visibilityTogglesEnabled = true;
    s.speedSliderEnabled = true;
    s.projectMenuEnabled = true;
    s.undoRedoMenuEnabled = true;
    s.pageMenuEnabled = true;
    s.playMenuEnabled = true;
    s.frameManagerMenuEnabled = true;
    s.backgroundButtonEnabled = true;
    s.tagsByMode = true;
    return s;
}
