#pragma once

#include <QRectF>
#include <QSizeF>

// How far the canvas may pan and zoom inside its viewport: it always covers the viewport, between once
// and twice its size. Frames are y-up in the viewport's coordinates.
namespace ZoomLimits {

// The part of a pan that keeps the canvas's edges at or beyond the viewport's.
QSizeF allowedMove(QSizeF delta, const QRectF& canvasFrame, QSizeF viewport);
// The part of a zoom step that keeps the canvas between once and twice the viewport.
double allowedZoom(double step, const QRectF& canvasFrame, QSizeF viewport);
// A proposed frame with its origin pulled back so that it covers the viewport.
QRectF coveringFrame(const QRectF& proposed, QSizeF viewport);

}  // namespace ZoomLimits
