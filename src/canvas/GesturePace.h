#pragma once

#include <QtGlobal>

// How soon a view follows a gesture: the clip box's view its box being scaled or turned, a scrolling container
// the wheel and its dragged knobs. Following is a repaint of all the view covers (and for a container, its
// items laid out again), a step of some milliseconds; input that arrives again while that step runs would be
// followed in the same step, the thread never resting between the two. So a gesture is followed at most once a
// display frame: its first change at once, a later one (its end too) when a frame has passed since the last
// follow.
namespace GesturePace {

struct Follow {
    bool paced = false;        // the view last followed a gesture under way
    qint64 sinceFollowMs = 0;  // since the view last followed
    int frameMs = 16;
};

// 0 to follow now, else how many milliseconds to wait.
int waitMs(const Follow& follow);

// A display frame at `refreshRate` frames a second, rounded down so that no display frame is skipped; a rate the
// screen does not report, or not a display's, counts as 60.
int frameMs(qreal refreshRate);

}  // namespace GesturePace
