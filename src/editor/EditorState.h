#pragma once

// The editor's mode; it decides which desk controls and menu items are enabled.
enum EditorState : int {
    EditorStateEditing = 0,
    EditorStatePlaying = 1,
    EditorStateBackground = 2,  // a user background is being edited
};

// The onion skin: off, or which neighbouring pages' snapshots show under the canvas.
enum DisplayState : int {
    DisplayStateOff = -1,
    DisplayStateA = 0,  // the two pages before
    DisplayStateB = 1,  // the page before and the page after
    DisplayStateC = 2,  // the two pages after
};

// The edited layer of a page, as PTDataModel keeps it.
enum LayPosition : int {
    LayPositionMiddleGround = 1,
    LayPositionForeground = 2,
};
