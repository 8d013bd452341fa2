#include "canvas/PTScroller.h"

void PTScroller::paintEvent(QPaintEvent*)
{
    // Neither knob nor track.
}
