#pragma once

#include <array>

// The built-in swatch colours by colour tag, as a fresh install shows them: red, green and blue (0 .. 255),
// the colour panel's brightness and the colour's point on the panel's wheel (its own y-up coordinates). The
// wheel's picture is laid out through these points (ColorWheel), so each point gives back its colour. Black
// lies at the centre with the other greys, so that the brightness knob lifts it through greys.
struct DefaultSwatch {
    int red, green, blue;
    double slide, x, y;
};

inline constexpr std::array<DefaultSwatch, 10> kDefaultSwatches{{
    {233, 0, 22, 0.91, 258, 49},
    {209, 49, 207, 0.84, 121, 41},
    {195, 63, 27, 0.77, 285, 90},
    {47, 50, 172, 0.72, 49, 117},
    {193, 160, 54, 0.76, 298, 151},
    {47, 137, 218, 0.88, 47, 171},
    {28, 185, 60, 0.73, 233, 266},
    {128, 128, 128, 0.5, 150, 150},
    {255, 255, 255, 1.0, 150, 150},
    {0, 0, 0, 0.0, 150, 150},
}};
