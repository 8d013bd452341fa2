#include "editor/PlaybackSpeed.h"

#include <algorithm>
#include <cmath>

namespace PlaybackSpeed {

namespace {

// A kept speed counts as whole when it would read as one with two decimals (a whole speed read back in
// single precision lands within a few millionths of it).
constexpr double kWholeTolerance = 0.005;

}  // namespace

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
    const double framesPerSecond = static_cast<double>(speed) * static_cast<double>(kFramesPerSpeedUnit);
    const double whole = std::round(framesPerSecond);
    if (std::fabs(framesPerSecond - whole) < kWholeTolerance)
        return QStringLiteral("%1 FPS").arg(static_cast<long long>(whole));
    // Two decimals at most, without trailing zeros: 6.4, 6.41.
    QString number = QString::number(framesPerSecond, 'f', 2);
    while (number.endsWith(u'0'))
        number.chop(1);
    if (number.endsWith(u'.'))
        number.chop(1);
    return number + QStringLiteral(" FPS");
}

}  // namespace PlaybackSpeed
