#pragma once

#include <QPointF>

// The desk's size and opacity knobs, in the desk's y-up numbers scaled with it (designed for a 1280-point
// wide window): both run on vertical tracks from y = 390 to 590, the size knob at x = 1110 and the opacity
// knob at x = 1066. A knob's place is its frame's origin. The size runs from the brush's smallest size to
// 128 and the opacity from 0.1 to 1.0, bottom to top.
namespace BrushKnobTrack {

inline constexpr float kMaximumSize = 128.0f;
inline constexpr float kMinimumOpacity = 0.1f;
inline constexpr float kMaximumOpacity = 1.0f;

// The scale of a desk `deskWidth` wide.
double scale(double deskWidth);
// The heights where both tracks begin and end.
double trackBottom(double k);
double trackTop(double k);
// Where a knob `knobHeight` high stands for `fraction` of its track; a fraction outside 0 .. 1 (a stored
// size below the brush's smallest) puts it beyond the track's end.
QPointF sizeKnobOrigin(double fraction, double k, double knobHeight);
QPointF opacityKnobOrigin(double fraction, double k, double knobHeight);
// The share of the track that a knob dragged to height `y` stands for, the knob kept inside the track.
double fractionAt(double y, double k, double knobHeight);

// The values of a share of the track, and the shares of values.
float sizeAt(double fraction, float minimumSize);
float opacityAt(double fraction);
double sizeFraction(float size, float minimumSize);
double opacityFraction(float opacity);

}  // namespace BrushKnobTrack
