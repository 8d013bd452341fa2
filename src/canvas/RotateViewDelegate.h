#pragma once

class RotateView;

// The owner of a canvas rotation control; the angle is the control's current one, in degrees.
class RotateViewDelegate {
public:
    virtual ~RotateViewDelegate() = default;

    // At every press, with the angle before any change.
    virtual void rotateViewDidBeginRotate(RotateView* view, float angle) = 0;
    // After each drag step that was not dropped, also one that left the angle as it was.
    virtual void rotateViewDidRotate(RotateView* view, float angle) = 0;
    // Once at the release, after the last step.
    virtual void rotateViewDidFinishRotate(RotateView* view, float angle) = 0;
};
