#pragma once

class QWheelEvent;

// Whatever holds a PTScrollView and hears of the wheel its document can no longer follow. Optional: the
// default drops the event.
class PTScrollViewDelegate {
public:
    virtual ~PTScrollViewDelegate() = default;

    // The event as the view received it, already accepted; a delegate that wants it to travel on to the
    // view's parents ignores it.
    virtual void scrollWheel(QWheelEvent*) {}
};
