#pragma once

class PTFileManagerControl;
class PTPicManagerControl;

// A manager window of the shell as the registry hands it out: the project manager's window (slot 3)
// answers its controller, the frame manager's (slot 2) its own. Each answers null for the other kind.
class ManagerWindow {
public:
    virtual ~ManagerWindow() = default;

    virtual PTFileManagerControl* fileManagerViewController() { return nullptr; }
    virtual PTPicManagerControl* picManagerViewController() { return nullptr; }
    // Changes the visibility first and then, when showing, has the controller load.
    virtual void setIsVisible(bool visible) = 0;
};
