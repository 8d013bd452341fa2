#pragma once

#include "canvas/FinishedChange.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QWidget;

// The editor's side of a layer canvas: it decides how the canvas pans and zooms, whether its frame may
// change, and stores each finished change. The canvas passes itself where a view is named. Frames,
// origins and deltas are y-up, in the canvas's container (origins, frames) or its own view (deltas).
class OpenGLDrawViewDelegate {
public:
    virtual ~OpenGLDrawViewDelegate() = default;

    // The pan step to apply for a proposed one (width = x delta, height = y delta).
    virtual QSizeF zoomViewShouldMove(QWidget* view, QSizeF delta) = 0;
    virtual void zoomViewDidMove(QWidget* view, QSizeF delta) = 0;
    // The zoom step to apply for a proposed one.
    virtual double zoomViewShouldZoom(QWidget* view, double step) = 0;
    // The frame the canvas proposes after a click-zoom; the delegate applies and limits it.
    virtual void zoomViewDidZoom(QWidget* view, const QRectF& frame) = 0;
    virtual bool drawViewShouldSetFrameTo(const QRectF& frame) = 0;
    virtual void drawViewDidSetFrameTo(const QRectF& frame) = 0;
    virtual void drawViewDidSetFrameOrigin(QPointF origin) = 0;
    // Once per ended change, in order, on the main thread.
    virtual void drawViewFinishChanging(const FinishedChange& change) = 0;
};
