#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QWidget;

// The owner of the zoom overlay, which decides how far the canvas under it may pan and zoom and moves it.
// The messages have the shape of the canvas delegate's zoom messages, so that one object answers both.
// Deltas are y-up, in the overlay's own coordinates; frames are y-up in the canvas's container.
class PTZoomViewDelegate {
public:
    virtual ~PTZoomViewDelegate() = default;

    // The pan step to apply for a proposed one (width = x delta, height = y delta).
    virtual QSizeF zoomViewShouldMove(QWidget* view, QSizeF delta) = 0;
    // Sent after every pan step, also an empty one.
    virtual void zoomViewDidMove(QWidget* view, QSizeF delta) = 0;
    // The zoom step to apply for a proposed one (-0.1, 0.1 or 0).
    virtual double zoomViewShouldZoom(QWidget* view, double step) = 0;
    // The frame the canvas would take after a click; the delegate limits and applies it.
    virtual void zoomViewDidZoom(QWidget* view, const QRectF& frame) = 0;
};
