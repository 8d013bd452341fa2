#pragma once

#include <QImage>

// The colour panel's artwork: the walnut panel (with its wheel's seat on the left or right of the strip),
// the colour wheel (ColorWheel's colours, full brightness), its white and black overlays, the
// picking ring, the brightness strip (white at the top to black, tinted at run time), its knob, the
// eyedropper button and the eyedropper cursor (32 x 32, its tip at the top-left pixel, the hot spot).
enum class ColorPanelLook { Swatches, Background };
enum class SwatchBarLook { Desk, FullScreen };
enum class WheelDisc { White, Black };

QImage drawColorPanel(ColorPanelLook look);
QImage drawColorWheel();
QImage drawWheelDisc(WheelDisc disc);
QImage drawColorRing();
QImage drawBrightnessStrip();
QImage drawBrightnessKnob();
QImage drawEyedropperButton();
QImage drawEyedropperCursor();

// The swatch bar's artwork: the walnut card it lies on, a swatch's shape (a dab of paint, filled with the
// swatch's colour at run time) and the ring that marks the selected swatch.
QImage drawSwatchBar(SwatchBarLook look);
QImage drawSwatchMask();
QImage drawSwatchMark();

// The palette list's artwork: its walnut card, the border a palette's preview lies in (148 x 28), the add
// row's picture, the swatch bar's button that opens the list, and the list's close button (20 x 20), unlike
// the red delete buttons of its rows.
QImage drawPaletteList();
QImage drawPaletteBorder();
QImage drawPaletteAddRow();
QImage drawPaletteButton();
QImage drawPaletteCloseButton();
