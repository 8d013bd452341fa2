#pragma once

#include <QtGlobal>

// How soon the clip box's view follows its controller. Following repaints all that lies under the box, which for
// a box over the whole canvas is a step of some milliseconds; a pointer that moves again while that step runs
// would be followed in the same step, the thread never resting between the two. While the box is scaled or turned
// its view therefore follows at most once a display frame: the gesture's first change at once, a later one when a
// frame has passed since the last follow. Everything else is followed at once.
namespace GesturePace {

struct Follow {
    bool gesture = false;            // the box is being scaled or turned
    bool followedInGesture = false;  // the view has followed since the gesture began
    qint64 sinceFollowMs = 0;        // since the view last followed
    int frameMs = 16;
};

// 0 to follow now, else how many milliseconds to wait.
int waitMs(const Follow& follow);

// A display frame at `refreshRate` frames a second, rounded down so that no display frame is skipped; a rate the
// screen does not report, or not a display's, counts as 60.
int frameMs(qreal refreshRate);

}  // namespace GesturePace
