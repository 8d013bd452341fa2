#pragma once

#include <QPoint>
#include <Qt>

// The scroll wheel over the desk in whole steps: one notch of a classic wheel (120 eighths of a degree) is
// one step, and the small deltas of fine wheels and touchpads add up until they make one. With Ctrl alone
// the steps change the brush size, with Alt alone its opacity, with no modifier the page; any other
// combination does nothing. Under X11, Qt hands the turn of a wheel held with Alt over as a horizontal one,
// which therefore counts like a vertical turn. A positive step is a turn away from the user.
class WheelSteps {
public:
    enum class Target { None, Size, Opacity, Page };
    struct Step {
        Target target = Target::None;
        int steps = 0;
    };

    static constexpr int kAnglePerNotch = 120;

    // Adds a turn and answers the whole steps it completes (none while it is still short of one). A turn the
    // other way, or with other modifiers, starts again from nothing.
    Step take(QPoint angleDelta, Qt::KeyboardModifiers modifiers);

    // The brush size after `steps`: up to 128, and down to the brush's smallest size.
    static float steppedSize(float size, int steps, float minSize);
    // The opacity after `steps` of a tenth each: up to 1, and never at or below 0.1.
    static float steppedOpacity(float opacity, int steps);

private:
    Target m_target = Target::None;
    int m_pending = 0;
};
