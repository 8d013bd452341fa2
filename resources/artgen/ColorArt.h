#pragma once

#include <QImage>

// The colour panel's artwork: the walnut panel (with its wheel's seat on the left or right of the strip),
// the hue wheel (hue around, saturation outwards, full brightness), its white and black overlays, the
// picking ring, the brightness strip (white at the top to black, tinted at run time), its knob, the
// eyedropper button and the eyedropper cursor (32 x 32, its tip at the top-left pixel, the hot spot).
enum class ColorPanelLook { Swatches, Background };
enum class WheelDisc { White, Black };

QImage drawColorPanel(ColorPanelLook look);
QImage drawColorWheel();
QImage drawWheelDisc(WheelDisc disc);
QImage drawColorRing();
QImage drawBrightnessStrip();
QImage drawBrightnessKnob();
QImage drawEyedropperButton();
QImage drawEyedropperCursor();
