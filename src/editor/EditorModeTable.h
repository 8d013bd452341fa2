#pragma once

#include <optional>

// What the editor's mode sets on the desk and in the menus. An empty optional means "kept": the element is
// left as it is.
struct EditorModeSettings {
    bool clearsPageTexts = false;  // the page mark and the speed label read ""
    bool undoRedoEnabled = false;
    bool onionButtonsEnabled = false;
    bool transportEnabled = false;  // first, back, reverse, loop, play, forward, last
    bool backgroundImageHidden = false;
    bool playViewHidden = false;
    bool onionViewsHidden = false;
    bool drawViewHidden = false;
    bool otherLayHidden = false;
    bool copyNewDeleteEnabled = false;
    bool clearEnabled = false;
    bool addFramesEnabled = false;
    bool toolsEnabled = false;  // eraser, pen, the five brushes, fill
    bool visibilityTogglesEnabled = false;
    std::optional<bool> layVisibilityTogglesOn;  // the middle-ground and foreground toggles
    bool speedSliderEnabled = false;
    bool projectMenuEnabled = false;
    bool undoRedoMenuEnabled = false;
    bool pageMenuEnabled = false;  // new, duplicate, delete, add frames
    bool playMenuEnabled = false;
    bool frameManagerMenuEnabled = false;
    bool layerButtonsHidden = false;
    bool backgroundButtonEnabled = false;
    std::optional<bool> layButtonsEnabled;  // the middle-ground and foreground buttons
    bool tagsByMode = false;  // the background tags follow the mode rule; else they are not touched
    std::optional<bool> layButtonsOn;
    bool backgroundButtonOn = false;
};

namespace EditorModeTable {

// The settings of an EditorState; `backgroundOpen` is the project's background switch, which decides the
// background view while editing. An unknown mode is treated as editing.
EditorModeSettings settingsForState(int state, bool backgroundOpen);

}  // namespace EditorModeTable
