/*
 * Pure arithmetic for the colour panel in its y-up numbers: the two layouts' frames, the wheel's
 * pick test, the strip's point-to-brightness map and the knob's inverse of it, and the ring's
 * frame with the bitmap pixel under it. The strip's 4-point bottom and 304-point travel are shared
 * by both maps, so the knob keeps to the strip.
 */
#include "panels/ColorPanelGeometry.h"

#include <QLineF>
#include <QPoint>

#include <algorithm>

namespace ColorPanelGeometry {

namespace {

constexpr double kStripBottom = 4;
constexpr double kStripTravel = 304;

}  // namespace

Layout layoutOfType(int type)
{
    if (type == 1)
        return {QStringLiteral("Palette_panel_background.png"), QRectF(27, 27, 300, 300), QRectF(338, 24, 19, 306),
                327, QRectF(296, 32, 31, 31)};
    return {QStringLiteral("Palette_panel.png"), QRectF(34, 27, 300, 300), QRectF(4, 24, 19, 306), -5,
            QRectF(35, 32, 31, 31)};
}

bool wheelPointAccepted(QPointF point)
{
    const QPointF centre(kWheelSize.width() / 2, kWheelSize.height() / 2);
    return QLineF(point, centre).length() <= kPickRadius;
}

float brightnessValueWithPoint(QPointF point)
{
    // A point at y 156 gives (156 - 4) / 304 = 0.5; points below 4 or above 308 give 0 and 1.
    const double y = std::clamp(point.y(), kStripBottom, kStripBottom + kStripTravel);
    return static_cast<float>((y - kStripBottom) / kStripTravel);
}

float limitedBrightness(float value)
{
    if (value >= 1)
        return 1;
    return value < 0 ? 0 : value;
}

double knobY(float limitedValue)
{
    // The inverse of the strip map plus half the knob's 21 height: 0.5 gives 152 + 4 + 10.5 =
    // 166.5.
    return limitedValue * kStripTravel + kStripBottom + kKnobSize.height() / 2;
}

QRectF ringFrame(const QRectF& wheel, QPointF point)
{
    return {wheel.x() + point.x() - kRingSize.width() / 2, wheel.y() + point.y() - kRingSize.height() / 2,
            kRingSize.width(), kRingSize.height()};
}

QPoint wheelPixel(const QRectF& wheel, const QRectF& ring)
{
    const int cx = static_cast<int>(ring.x() - wheel.x() + ring.width() / 2);
    const int cy = static_cast<int>(ring.y() - wheel.y() + ring.height() / 2);
    // The row counts down from the wheel's height, the bitmap being y-down: a ring centred 100 up
    // the wheel reads row 200.
    return {cx, static_cast<int>(wheel.height() - cy)};
}

}  // namespace ColorPanelGeometry
