#pragma once

class QPointerEvent;

// The one rule by which every canvas reads the pen's pressure: a stylus event carries it, a mouse presses
// fully.
class PenPressure {
public:
    PenPressure() = delete;

    static float of(const QPointerEvent* event);
};
