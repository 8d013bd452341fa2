/*
 * Computes the glide curve of the cover flow: fling() turns a release position and speed into a
 * whole-item target and a duration, and offsetAt() eases the offset from its start to that target
 * with an ease-out cubic.
 */
#include "managers/CoverFlowDeceleration.h"

#include "managers/CoverFlowLayout.h"

#include <algorithm>
#include <cmath>

CoverFlowDeceleration::CoverFlowDeceleration(double start, int target, double duration)
    : m_start(start), m_target(target), m_duration(std::max(0.0, duration))
{
}

CoverFlowDeceleration CoverFlowDeceleration::fling(double start, double velocity, int count)
{
    // Stopping distance under constant deceleration, v²/2a, keeping the velocity's sign: 10 items
    // a second gives 100 / 40 = 2.5 items.
    const double travel = velocity * std::abs(velocity) / (2.0 * kDeceleration);
    const int target = CoverFlowLayout::restingIndex(start + travel, count);
    const double distance = std::abs(target - start);
    if (distance == 0.0)
        return CoverFlowDeceleration(start, target, 0.0);
    // An ease-out cubic leaves with three times its mean speed; match that to the release speed.
    const double speed = std::abs(velocity);
    const double natural = speed > 0.0 ? 3.0 * distance / speed : kLongest;
    return CoverFlowDeceleration(start, target, std::clamp(natural, kShortest, kLongest));
}

double CoverFlowDeceleration::offsetAt(double seconds) const
{
    // A zero duration returns the target here for any non-negative time, before the division
    // below.
    if (seconds >= m_duration)
        return m_target;
    const double t = std::max(0.0, seconds) / m_duration;
    const double eased = 1.0 - std::pow(1.0 - t, 3.0);
    return m_start + (m_target - m_start) * eased;
}
