#pragma once

class QWidget;

// The clip tool's side of its own small canvas.
class Quartz2DDrawViewDelegate {
public:
    virtual ~Quartz2DDrawViewDelegate() = default;

    // Sent 0.2 s after a stroke on the clip tool's canvas has ended.
    virtual void drawViewTouchesEnd(QWidget* view) = 0;
};
