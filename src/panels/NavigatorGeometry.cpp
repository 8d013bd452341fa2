/*
 * Holds the zoom navigator's arithmetic and no state of its own; the controller passes in
 * rectangles and sizes and applies what comes back. markForCanvas turns the canvas's frame into a
 * mark and a scale, and canvasOriginForMark and canvasFrameForMark turn a mark back into the
 * canvas. zoomedMark and movedMark resize or recentre a mark, and inside keeps the result within
 * the area. Each function that divides checks its divisor first and answers nullopt when that
 * divisor is not positive.
 */
#include "panels/NavigatorGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

// A zoom button moves the degree by a tenth, within 1 to 4, the squares of the scales 1 and 2.
constexpr float kDegreeStep = 0.1f;
constexpr float kMinimumDegree = 1;
constexpr float kMaximumDegree = 4;

bool empty(const QSizeF& size)
{
    // Because the test is written as !(x > 0), a NaN side counts as empty, as do zero and negative
    // sides.
    return !(size.width() > 0) || !(size.height() > 0);
}

// The origin's coordinate pulled back so that a length stays inside the area's.
qreal inside(qreal origin, qreal length, qreal area)
{
    // If the length exceeds the area, the upper bound goes negative and 0 wins. For example,
    // origin 100, length 84 and area 168 give 84.
    return std::max(0.0, std::min(origin, area - length));
}

}  // namespace

float NavigatorGeometry::clampedScale(float scale)
{
    return std::max(kMinimumScale, std::min(scale, kMaximumScale));
}

float NavigatorGeometry::knobX(float scale, float boxWidth, float knobWidth)
{
    // With box 128 and knob 20 the travel is 108, so scale 1.5 puts the knob at 54.
    return (clampedScale(scale) - 1) * (boxWidth - knobWidth);
}

std::optional<float> NavigatorGeometry::scaleAtSliderPoint(qreal x, qreal boxWidth, qreal knobWidth)
{
    const qreal travel = boxWidth - knobWidth;
    if (!(travel > 0))
        return std::nullopt;
    const qreal half = knobWidth / 2;
    // The point is held between the knob's centre at either end and then mapped linearly. For
    // example, x 64 gives (64 − 10) / 108 + 1 = 1.5, and x 0 gives 1.
    const qreal held = std::max(half, std::min(x, boxWidth - half));
    return float((held - half) / travel + 1);
}

std::optional<NavigatorGeometry::MarkAndScale> NavigatorGeometry::markForCanvas(const QRectF& canvas,
                                                                                const QRectF& viewport,
                                                                                const QSizeF& area)
{
    if (empty(canvas.size()) || empty(viewport.size()) || empty(area))
        return std::nullopt;
    // A canvas 2000 wide at x −500 in a 1000-wide viewport, with an area 168 wide, gives a mark at
    // x 42 that is 84 wide, and a scale of 2.
    const QRectF mark(-canvas.x() / canvas.width() * area.width(), -canvas.y() / canvas.height() * area.height(),
                      viewport.width() / canvas.width() * area.width(),
                      viewport.height() / canvas.height() * area.height());
    return MarkAndScale{mark, float(canvas.width() / viewport.width())};
}

std::optional<QRectF> NavigatorGeometry::zoomedMark(const QRectF& mark, float scale, const QSizeF& area)
{
    if (!(scale > 0) || empty(area))
        return std::nullopt;
    // At scale 2 an area of 168 × 126 gives a mark of 84 × 63, centred on the old centre.
    const QSizeF size(area.width() / scale, area.height() / scale);
    const QPointF centre = mark.center();
    return QRectF(inside(centre.x() - size.width() / 2, size.width(), area.width()),
                  inside(centre.y() - size.height() / 2, size.height(), area.height()), size.width(), size.height());
}

QRectF NavigatorGeometry::movedMark(const QRectF& mark, QPointF centre, const QSizeF& area)
{
    return {inside(centre.x() - mark.width() / 2, mark.width(), area.width()),
            inside(centre.y() - mark.height() / 2, mark.height(), area.height()), mark.width(), mark.height()};
}

std::optional<float> NavigatorGeometry::zoomInScale(float degree)
{
    if (!(degree > kMinimumDegree))
        return std::nullopt;
    // The result is a scale, the square root of the lowered degree, and never below 1. For
    // example, degree 2.25 gives sqrt(2.15) ≈ 1.466.
    return std::sqrt(std::max(kMinimumDegree, degree - kDegreeStep));
}

std::optional<float> NavigatorGeometry::zoomOutScale(float degree)
{
    if (!(degree < kMaximumDegree))
        return std::nullopt;
    return std::sqrt(std::min(kMaximumDegree, degree + kDegreeStep));
}

std::optional<QPointF> NavigatorGeometry::canvasOriginForMark(const QRectF& mark, const QSizeF& viewport)
{
    if (empty(mark.size()))
        return std::nullopt;
    return QPointF(float(-(mark.x() / mark.width() * viewport.width())),
                   float(-(mark.y() / mark.height() * viewport.height())));
}

std::optional<QRectF> NavigatorGeometry::canvasFrameForMark(const QRectF& mark, const QRectF& page, const QSizeF& viewport)
{
    if (empty(mark.size()) || empty(page.size()))
        return std::nullopt;
    // origin is always set here, because the mark was checked above.
    const std::optional<QPointF> origin = canvasOriginForMark(mark, viewport);
    return QRectF(*origin, QSizeF(float(page.width() / mark.width() * viewport.width()),
                                  float(page.height() / mark.height() * viewport.height())));
}

QPointF NavigatorGeometry::movedPanelOrigin(const QRectF& panel, const QSizeF& superview, qreal screenHeight,
                                            QPointF offset)
{
    // The menu bar and the window's title keep 52 points of the screen's top.
    constexpr qreal kTopReserve = 52;
    const qreal x = std::max<qreal>(0, std::min(panel.x() + offset.x(), superview.width() - panel.width()));
    // With screen 900, panel y 600 and height 182, room is 66, so an offset of +100 raises y only
    // to 666.
    const qreal room = screenHeight - panel.y() - panel.height() - kTopReserve;
    const qreal y = std::max<qreal>(0, panel.y() + std::min(offset.y(), room));
    return {x, y};
}
