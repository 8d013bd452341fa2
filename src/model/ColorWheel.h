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
// changes smoothly with the angle from one built-in colour to the next. Thread-safe.
namespace ColorWheel {

inline constexpr QPointF kCentre(150, 150);
inline constexpr double kRadius = 150;
// The farthest from the centre a point may be picked: the ring's centre stays on the picture's whole pixels.
inline constexpr double kPickRadius = 149;
// How far a colour may differ from the wheel's, on each of red, green and blue (0 .. 1), and still be the
// wheel's colour there: what reading the picture's pixel under the ring's centre leaves.
inline constexpr double kTolerance = 4.0 / 255;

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
// panel reads it: the wheel's colour times the brightness limited to 0 .. 1.
bool givesBack(QPointF point, double brightness, const QColor& color);

}  // namespace ColorWheel
