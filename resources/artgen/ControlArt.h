#pragma once

#include <QImage>

// The sliders' tracks and knobs and the page roller's wheel: small brass and walnut parts that sit on the
// desk's oak and on the panels' dark wood alike.
enum class SliderAxisArt { Horizontal, Vertical };
enum class RollerWheelArt { Back, Standing, Forward };

QImage drawSliderTrack(SliderAxisArt axis);
QImage drawSliderKnob(SliderAxisArt axis);
// The wheel of the page roller, its ribs caught as it turns back, stands or turns forward.
QImage drawRollerWheel(RollerWheelArt state);
// The roller's step buttons: a small arrow on a wooden cap, pointing up (back) or down (forward).
QImage drawRollerButton(bool forward, bool pressed);
// The canvas rotation button: a turning arrow round a small sheet, on a wooden cap.
QImage drawRotateCanvasButton();
