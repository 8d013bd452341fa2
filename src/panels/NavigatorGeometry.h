#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

// The zoom navigator's arithmetic, y-up as the layout is written. The zoom degree d and the canvas's linear
// scale s are related by d = s x s: s runs from 1 to 2, d from 1 to 4 (100 % to 400 %). The mark is the
// part of the page the viewport shows, in the thumbnail area's coordinates. A zero-sized frame, page or
// mark answers nothing, so that no one divides by it.
namespace NavigatorGeometry {

constexpr float kMinimumScale = 1;
constexpr float kMaximumScale = 2;

// The scale held inside 1 to 2 (the upper bound first).
float clampedScale(float scale);
// The knob's x on a slider box for a scale.
float knobX(float scale, float boxWidth, float knobWidth);
// The scale under a slider point (its x in the box); none when the knob fills the box.
std::optional<float> scaleAtSliderPoint(qreal x, qreal boxWidth, qreal knobWidth);

// The mark and the scale for the canvas's frame in the viewport (both y-up) and the thumbnail area's size.
struct MarkAndScale {
    QRectF mark;
    float scale;
};
std::optional<MarkAndScale> markForCanvas(const QRectF& canvas, const QRectF& viewport, const QSizeF& area);

// The mark of a scale about the old mark's centre, kept inside the area; none for a zero scale.
std::optional<QRectF> zoomedMark(const QRectF& mark, float scale, const QSizeF& area);
// The mark of the same size centred on a point, kept inside the area.
QRectF movedMark(const QRectF& mark, QPointF centre, const QSizeF& area);

// The zoom buttons' next scale in steps of a tenth of a degree: the degree down (zoomIn) or up (zoomOut);
// none at the end of the range.
std::optional<float> zoomInScale(float degree);
std::optional<float> zoomOutScale(float degree);

// The editor's canvas for a mark: its origin after a pan, or its whole frame after a zoom, so that the
// marked part of the page fills the viewport (of size `viewport`). None for a zero-sized mark or page.
std::optional<QPointF> canvasOriginForMark(const QRectF& mark, const QSizeF& viewport);
std::optional<QRectF> canvasFrameForMark(const QRectF& mark, const QRectF& page, const QSizeF& viewport);

// The panel's origin moved by an offset inside its window (`superview`, y-up): x held between the window's
// left edge and where the panel's right edge meets the window's; y raised by at most what keeps the panel's
// top 52 points below the top of a screen `screenHeight` high, and never below 0.
QPointF movedPanelOrigin(const QRectF& panel, const QSizeF& superview, qreal screenHeight, QPointF offset);

}  // namespace NavigatorGeometry
