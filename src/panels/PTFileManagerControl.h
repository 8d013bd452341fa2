#pragma once

#include <QRectF>

// The project manager's controller as the editor drives it when it lays out the side windows; the shell's
// project manager implements it, and its window answers it through ManagerWindow. Frames are y-up screen
// rectangles.
class PTFileManagerControl {
public:
    virtual ~PTFileManagerControl() = default;

    // With an empty list frame: sets the window's frame and fits the project list to it; otherwise sets the
    // list's frame first, then the window's.
    virtual void updateWindowWithFrame(const QRectF& frame, const QRectF& projectViewFrame, bool animated) = 0;
    virtual void setIsFullScreen(bool fullScreen) = 0;
    // Makes the cards when there are none; the window sends it whenever it is shown.
    virtual void loadView() = 0;
};
