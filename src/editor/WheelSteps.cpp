/*
 * Turns wheel deltas into whole steps for the target that the exactly held modifiers choose,
 * carrying the part short of a step in m_pending between calls, and clamps the sizes and opacities
 * those steps give.
 */
#include "editor/WheelSteps.h"

#include <algorithm>

namespace {

constexpr float kLargestSize = 128;
constexpr float kSmallestOpacity = 0.1f;
constexpr float kOpacityStep = 0.1f;

WheelSteps::Target targetFor(Qt::KeyboardModifiers modifiers)
{
    constexpr Qt::KeyboardModifiers kCounted =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    // Flags outside these four, such as the keypad's, do not affect the choice.
    const Qt::KeyboardModifiers held = modifiers & kCounted;
    if (held == Qt::ControlModifier)
        return WheelSteps::Target::Size;
    if (held == Qt::AltModifier)
        return WheelSteps::Target::Opacity;
    if (held == Qt::NoModifier)
        return WheelSteps::Target::Page;
    return WheelSteps::Target::None;
}

}  // namespace

WheelSteps::Step WheelSteps::take(QPoint angleDelta, Qt::KeyboardModifiers modifiers)
{
    const Target target = targetFor(modifiers);
    // An Alt turn without a vertical part takes its horizontal part.
    const int delta = target == Target::Opacity && angleDelta.y() == 0 ? angleDelta.x() : angleDelta.y();
    if (target != m_target)
        m_pending = 0;
    m_target = target;
    if (target == Target::None || delta == 0)
        return {};
    if ((delta > 0) != (m_pending > 0))
        m_pending = 0;
    m_pending += delta;
    // Division truncates toward zero: 250 gives 2 steps and leaves 10, and -250 gives -2 and
    // leaves -10.
    const int steps = m_pending / kAnglePerNotch;
    m_pending -= steps * kAnglePerNotch;
    return {steps != 0 ? target : Target::None, steps};
}

float WheelSteps::steppedSize(float size, int steps, float minSize)
{
    return std::max(std::min(size + static_cast<float>(steps), kLargestSize), minSize);
}

float WheelSteps::steppedOpacity(float opacity, int steps)
{
    const float stepped = std::min(opacity + static_cast<float>(steps) * kOpacityStep, 1.0f);
    return stepped > kSmallestOpacity ? stepped : kSmallestOpacity;
}
