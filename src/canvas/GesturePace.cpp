/*
 * Turns a refresh rate into whole-millisecond frames and the time since the last follow into a
 * wait.
 */
#include "canvas/GesturePace.h"

#include <algorithm>
#include <cmath>

namespace GesturePace {

namespace {

constexpr qreal kUsualRate = 60;
constexpr qreal kSlowestRate = 24;
constexpr qreal kFastestRate = 500;

}  // namespace

int waitMs(const Follow& follow)
{
    if (!follow.paced)
        return 0;
    // Frame 16 and 5 ms since gives 11; 20 ms gives 0; a negative time gives at most 16.
    return int(std::clamp<qint64>(follow.frameMs - follow.sinceFollowMs, 0, follow.frameMs));
}

int frameMs(qreal refreshRate)
{
    const qreal rate = std::isfinite(refreshRate) && refreshRate >= kSlowestRate && refreshRate <= kFastestRate
        ? refreshRate
        : kUsualRate;
    // At 60 Hz, 1000/60 = 16.67 floors to 16.
    return int(std::floor(1000 / rate));
}

}  // namespace GesturePace
