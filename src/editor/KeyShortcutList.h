#pragma once

// The desk's keyboard shortcuts and wheel gestures as the user reads them: in the shortcut document of the
// Help menu and beside the menu items that do the same. Plain data, so that the document's generator can
// read it without the editor.

// What a shortcut key does on the desk.
enum class ShortcutAction {
    NewPage,
    DuplicatePage,
    ClearPage,
    ProjectManager,
    FrameManager,
    BackgroundManager,
    FullScreen,
    DeletePage,
    Eraser,
    Pen,
    Brush1,
    Brush2,
    Brush3,
    Brush4,
    FountainPen,
    Fill,
    PlayOrStop,
    Loop,
    SizeUp,
    SizeDown,
    OnionSkin,
    PreviousPage,
    NextPage,
    FirstPage,
    LastPage,
    SwitchLayer,
};

struct ShortcutEntry {
    ShortcutAction action;
    // As the document names the keys.
    const char* keys;
    const char* what;
    // As a menu item shows it (QKeySequence's portable text); null for no menu item.
    const char* menuKey;
};

// Every shortcut, in the document's order.
inline constexpr ShortcutEntry kShortcutEntries[] = {
    {ShortcutAction::NewPage, "N", "New page", "N"},
    {ShortcutAction::DuplicatePage, "D", "Duplicate page", "D"},
    {ShortcutAction::DeletePage, "Delete, Backspace or keypad .", "Delete page", "Del"},
    {ShortcutAction::ClearPage, "C", "Clear the layer", nullptr},
    {ShortcutAction::SwitchLayer, "Tab", "Switch between middle ground and foreground", "Tab"},
    {ShortcutAction::OnionSkin, "V", "Onion skin: off, A, B, C in turn", nullptr},
    {ShortcutAction::PreviousPage, "Up or Page Up", "Previous page", "Up"},
    {ShortcutAction::NextPage, "Down or Page Down", "Next page", "Down"},
    {ShortcutAction::FirstPage, "Left", "First page", "Left"},
    {ShortcutAction::LastPage, "Right", "Last page", "Right"},
    {ShortcutAction::PlayOrStop, "Space (a tap)", "Play or stop", "Space"},
    {ShortcutAction::Loop, "L", "Loop on or off", "L"},
    {ShortcutAction::Eraser, "0, ` or ~", "Eraser", nullptr},
    {ShortcutAction::Pen, "1", "Pen", nullptr},
    {ShortcutAction::Brush1, "2", "Brush 1", nullptr},
    {ShortcutAction::Brush2, "3", "Brush 2", nullptr},
    {ShortcutAction::Brush3, "4", "Brush 3", nullptr},
    {ShortcutAction::Brush4, "5", "Brush 4", nullptr},
    {ShortcutAction::FountainPen, "6", "Fountain pen", nullptr},
    {ShortcutAction::Fill, "7", "Fill", nullptr},
    {ShortcutAction::SizeUp, "+", "Brush size up by 2 (up to 64)", nullptr},
    {ShortcutAction::SizeDown, "-", "Brush size down by 2 (down to 2)", nullptr},
    {ShortcutAction::ProjectManager, "P", "Project manager", "P"},
    {ShortcutAction::FrameManager, "F", "Frame manager", "F"},
    {ShortcutAction::BackgroundManager, "B", "Background manager", "B"},
    {ShortcutAction::FullScreen, "W", "Full screen on or off", nullptr},
};

struct HoldEntry {
    const char* keys;
    const char* what;
};

// The space bar held down over the canvas: the pointer moves and zooms the canvas instead of drawing.
inline constexpr HoldEntry kSpaceHoldEntries[] = {
    {"Space held, drag", "Move the canvas"},
    {"Space held, Ctrl+click", "Zoom in where clicked"},
    {"Space held, Alt+click", "Zoom out where clicked"},
};

struct WheelEntry {
    const char* keys;
    const char* what;
};

// The scroll wheel over the desk, one notch a step.
inline constexpr WheelEntry kWheelEntries[] = {
    {"Wheel", "Next page (away from you) or previous page"},
    {"Ctrl+Wheel", "Brush size"},
    {"Alt+Wheel", "Brush opacity"},
};
