#pragma once

#include <QRectF>

// The frame manager's controller as the editor drives it when it lays out the side windows; the shell's
// frame manager implements it. Frames are y-up screen rectangles.
class PTPicManagerControl {
public:
    virtual ~PTPicManagerControl() = default;

    // Places the window at the frame and its thumbnail list at (0, 0, width - 92, height - 120).
    virtual void updateFrameWindowWithFrame(const QRectF& frame, bool animated) = 0;
    virtual void setIsFullScreen(bool fullScreen) = 0;
    // Rebuilds the tiles; the window sends it whenever it is shown.
    virtual void loadView() = 0;
};
