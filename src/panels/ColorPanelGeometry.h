#pragma once

#include "model/ColorWheel.h"

#include <QPointF>
#include <QRectF>
#include <QString>

// The colour panel's numbers, y-up in the panel (361 x 346) as its layout is written: where its parts stand
// in each of its two layouts, which wheel points can be picked, and how the brightness strip maps to a
// value and the value to the knob.
namespace ColorPanelGeometry {

constexpr QSizeF kPanelSize(361, 346);
constexpr QSizeF kWheelSize(300, 300);
constexpr QSizeF kRingSize(30, 30);
constexpr QSizeF kStripSize(19, 306);
constexpr QSizeF kKnobSize(39, 21);
// The farthest a picked point may lie from the wheel's centre.
constexpr double kPickRadius = ColorWheel::kPickRadius;

struct Layout {
    QString background;
    QRectF wheel;
    QRectF strip;
    double knobX;
    QRectF button;
};

// Layout type 1 is the background manager's on the desk; any other value is type 0.
Layout layoutOfType(int type);

// Whether a point of the wheel (its own coordinates) lies within the pickable circle.
bool wheelPointAccepted(QPointF point);
// The brightness of a strip point: its height above 4, over 304, with the height limited to 4 .. 308.
float brightnessValueWithPoint(QPointF point);
// The brightness kept: 0 .. 1.
float limitedBrightness(float value);
// The y of the knob's frame for a brightness that is already limited.
double knobY(float limitedValue);
// The ring's frame in the panel for a wheel point.
QRectF ringFrame(const QRectF& wheel, QPointF point);
// The wheel pixel under the ring's centre, as (column, row from the top) of the wheel's bitmap.
QPoint wheelPixel(const QRectF& wheel, const QRectF& ring);

}  // namespace ColorPanelGeometry
