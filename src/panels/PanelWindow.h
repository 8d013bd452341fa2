#pragma once

// A side window of the application that knows how it is closed: each kind has its own road (a manager
// window asks the shell to toggle it, so that its menu tick follows; a plain panel asks the window registry
// to hide it).
class PanelWindow {
public:
    virtual ~PanelWindow() = default;

    virtual void closeWindow() = 0;
};
