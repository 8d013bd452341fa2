/*
 * Maps between a knob's share of its track, its y-up desk origin and the size or opacity it stands
 * for, multiplying each design number by the scale k. knobOrigin and fractionAt are inverses for
 * shares in 0 .. 1, with fractionAt taking the knob's centre height.
 */
#include "editor/BrushKnobTrack.h"

#include <algorithm>

namespace {

constexpr double kDesignWidth = 1280;
constexpr double kTrackBottom = 390;
constexpr double kTrackLength = 200;
constexpr double kSizeKnobX = 1110;
constexpr double kOpacityKnobX = 1066;

// The knob's height as the desk keeps it: twice its half height, held as a float.
double heightOf(double knobHeight)
{
    return 2.0 * static_cast<double>(static_cast<float>(knobHeight / 2));
}

QPointF knobOrigin(double x, double fraction, double k, double knobHeight)
{
    // At k = 1, a 14-high knob at 0.5 stands at y = 390 + 0.5 x (200 - 14) = 483.
    return {x * k, kTrackBottom * k + fraction * (kTrackLength * k - heightOf(knobHeight))};
}

}  // namespace

double BrushKnobTrack::scale(double deskWidth)
{
    return deskWidth / kDesignWidth;
}

double BrushKnobTrack::trackBottom(double k)
{
    return kTrackBottom * k;
}

double BrushKnobTrack::trackTop(double k)
{
    return (kTrackBottom + kTrackLength) * k;
}

QPointF BrushKnobTrack::sizeKnobOrigin(double fraction, double k, double knobHeight)
{
    return knobOrigin(kSizeKnobX, fraction, k, knobHeight);
}

QPointF BrushKnobTrack::opacityKnobOrigin(double fraction, double k, double knobHeight)
{
    return knobOrigin(kOpacityKnobX, fraction, k, knobHeight);
}

double BrushKnobTrack::fractionAt(double y, double k, double knobHeight)
{
    const double half = heightOf(knobHeight) / 2;
    // The lower bound first, then the upper: a knob taller than its track stands at the top.
    const double clamped = std::min(std::max(y, kTrackBottom * k + half), (kTrackBottom + kTrackLength) * k - half);
    const double span = kTrackLength * k - 2 * half;
    // A 14-high knob centred at 490 with k = 1 gives (490 - 390 - 7) / 186 = 0.5; a span of 0 or
    // less, from a knob at least as tall as the track, gives 1.
    return span > 0 ? (clamped - kTrackBottom * k - half) / span : 1.0;
}

float BrushKnobTrack::sizeAt(double fraction, float minimumSize)
{
    // A smallest size of 2 and a share of 0.5 give 0.5 x 126 + 2 = 65.
    return static_cast<float>(fraction * static_cast<double>(kMaximumSize - minimumSize)) + minimumSize;
}

float BrushKnobTrack::opacityAt(double fraction)
{
    // A share of 0.5 gives 0.5 x 0.9 + 0.1 = 0.55.
    return static_cast<float>(fraction * static_cast<double>(kMaximumOpacity - kMinimumOpacity)) + kMinimumOpacity;
}

double BrushKnobTrack::sizeFraction(float size, float minimumSize)
{
    return static_cast<double>(size - minimumSize) / static_cast<double>(kMaximumSize - minimumSize);
}

double BrushKnobTrack::opacityFraction(float opacity)
{
    return static_cast<double>(opacity - kMinimumOpacity) / static_cast<double>(kMaximumOpacity - kMinimumOpacity);
}
