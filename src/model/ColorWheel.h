#pragma once

#include <QColor>
#include <QPointF>

// The colour panel's wheel as numbers, in the wheel's own y-up coordinates (300 x 300, centre (150, 150)):
// the colour at full brightness under each point, and for a colour the point and brightness that give it
// back. The artwork generator paints the wheel's picture from it, and the drawing preferences keep every
// stored point on the colour stored with it.
//
// The wheel is laid out through the built-in swatch colours: each lies at its built-in point and gives back
// its colour at its built-in brightness. Around the centre the hue runs through them in order; outwards the
// colour goes from white at the centre to the rim's saturation, which, like a slight darkening of the blues,
// changes smoothly with the angle from one built-in colour to the next. Greys, white and black are the
// centre's white at a brightness, so the centre is white exactly over the pixels the panel reads there.
// Thread-safe.
namespace ColorWheel {

inline constexpr QPointF kCentre(150, 150);
inline constexpr double kRadius = 150;
// The farthest from the centre a point may be picked: the ring's centre stays on the picture's whole pixels.
inline constexpr double kPickRadius = 149;
// How far a colour may differ from the wheel's, on each of red, green and blue (0 .. 1), and still be the
// wheel's colour there: what reading the picture's pixel under the ring's centre leaves.
inline constexpr double kTolerance = 4.0 / 255;
// The wheel is pure white out to this distance from the centre; beyond it the colour sets in, smoothly, over as
// much again. The hue's first steps round the centre would otherwise tint the picture's middle pixels.
inline constexpr double kWhiteRadius = 3;
// A point this near the centre reads a pure white pixel of the picture: the pixel under the ring's centre lies
// within 1.9 of it (its cell lies below and right of the point, and the picture is drawn at twice the size),
// which stays inside the white. A grey at such a point stays grey at every brightness.
inline constexpr double kNeutralRadius = 1;

// The colour at full brightness under a point; beyond the rim, the rim's colour on that side.
QColor colorAt(QPointF point);

struct Place {
    QPointF point;
    double brightness = 0;
};
// Where the wheel shows a colour: a point within the pick radius and a brightness (0 .. 1) that give the colour
// back, or, for a colour more saturated than the rim on its side, the nearest the rim comes to it in the same
// hue. Greys, white and black lie at the centre.
Place locate(const QColor& color);
// Whether a point within the pick radius, at a brightness, gives the colour back within the tolerance, as the
// panel reads it: the wheel's colour times the brightness limited to 0 .. 1. A grey (equal red, green and
// blue) is given back only within the neutral radius, where the knob moves it through greys alone: black at
// brightness 0 elsewhere would turn a tint as the knob rises.
bool givesBack(QPointF point, double brightness, const QColor& color);

}  // namespace ColorWheel
