#include "editor/PlaybackSpeed.h"

#include <algorithm>
#include <cmath>

namespace PlaybackSpeed {

int framesPerSecondAt(float barValue)
{
    if (!std::isfinite(barValue))
        return barValue > 0 ? kMaxFramesPerSecond : kMinFramesPerSecond;
    const long nearest = std::lround(static_cast<double>(barValue));
    return static_cast<int>(std::clamp<long>(nearest, kMinFramesPerSecond, kMaxFramesPerSecond));
}

float speedFor(int framesPerSecond)
{
    return static_cast<float>(static_cast<double>(framesPerSecond) / static_cast<double>(kFramesPerSpeedUnit));
}

float barValueFor(float speed)
{
    return speed * kFramesPerSpeedUnit;
}

QString label(float speed)
{
    // To a tenth, and a whole number without its ".0" (a whole speed read back in single precision lands
    // within a few millionths of it).
    const double framesPerSecond = static_cast<double>(speed) * static_cast<double>(kFramesPerSpeedUnit);
    QString number = QString::asprintf("%.1f", framesPerSecond);
    if (number.endsWith(QStringLiteral(".0")))
        number.chop(2);
    return number + QStringLiteral(" FPS");
}

}  // namespace PlaybackSpeed
