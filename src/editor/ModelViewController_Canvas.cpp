// ModelViewController: the answers to the canvas and to the zoom overlay. The views of the stack follow the
// canvas's frame; pans and zooms keep the canvas over the whole viewport, between once and twice its size.
// The stack is redrawn at once after a frame change, so no stand-in picture is needed while it settles.

#include "editor/ModelViewController.h"

#include "canvas/CanvasGeometry.h"
#include "canvas/PTZoomView.h"
#include "canvas/Quartz2DDrawView.h"
#include "editor/ZoomLimits.h"
#include "media/PTPlayView.h"
#include "model/PTDataModel.h"
#include "panels/ImageView.h"
#include "panels/NavigatorGeometry.h"
#include "panels/NavigatorViewController.h"
#include "platform/SpecGeometry.h"

namespace {

// Converts the viewport's Qt geometry into a SpecGeometry frame, measured against its parent's
// height, or against its own height when it has no parent.
QRectF viewportFrame(const QWidget* viewport)
{
    const qreal parentHeight = viewport->parentWidget() ? viewport->parentWidget()->height() : viewport->height();
    return SpecGeometry::fromQt(QRectF(viewport->geometry()), parentHeight);
}

}  // namespace

void ModelViewController::restackCanvas()
{
    const ModelViewOutlets& o = m_outlets;
    // Each later raise lands above the earlier ones: in the middle-ground position the other layer
    // ends up over the canvas, otherwise under it.
    if (m_dataModel.layPosition() == LayPositionMiddleGround) {
        o.drawView->raise();
        o.otherLay->raise();
    } else {
        o.otherLay->raise();
        o.drawView->raise();
    }
    // The safe-frame view then goes above both layers, and the zoom view, when there is one, goes
    // above everything.
    o.safeFrameView->raise();
    if (m_zoomView)
        m_zoomView->raise();
}

void ModelViewController::followCanvasFrame(const QRectF& frame)
{
    // The frame is converted once against the viewport's height, and the same rect is given to all
    // six views so that they stay over the canvas together.
    const QRect geometry = SpecGeometry::toQt(frame, m_outlets.drawRectView->height()).toRect();
    for (QWidget* view : {static_cast<QWidget*>(m_outlets.backgroundImageView), static_cast<QWidget*>(m_outlets.backFrame),
                          static_cast<QWidget*>(m_outlets.nextFrame), static_cast<QWidget*>(m_outlets.playView),
                          static_cast<QWidget*>(m_outlets.otherLay), static_cast<QWidget*>(m_outlets.safeFrameView)})
        view->setGeometry(geometry);
    // The zoom view takes the frame in SpecGeometry terms, unconverted.
    if (m_zoomView)
        m_zoomView->setFrame(frame);
    // The navigator's mark follows the canvas, however it moved.
    if (NavigatorViewController* navigator = m_navigatorVC.data())
        navigator->setDrawViewRect(frame, viewportFrame(m_outlets.drawRectView));
}

QSizeF ModelViewController::zoomViewShouldMove(QWidget*, QSizeF delta)
{
    // ZoomLimits judges the asked move against the canvas's current frame and the viewport size,
    // and the zoom view gets back the move it may make.
    return ZoomLimits::allowedMove(delta, m_outlets.drawView->frame(), m_outlets.drawRectView->size());
}

void ModelViewController::zoomViewDidMove(QWidget*, QSizeF delta)
{
    // The delta shifts the canvas's origin: origin (10, 20) with delta (5, -3) becomes (15, 17).
    m_outlets.drawView->setFrameOrigin(m_outlets.drawView->frame().topLeft() + QPointF(delta.width(), delta.height()));
}

double ModelViewController::zoomViewShouldZoom(QWidget*, double step)
{
    return ZoomLimits::allowedZoom(step, m_outlets.drawView->frame(), m_outlets.drawRectView->size());
}

void ModelViewController::zoomViewDidZoom(QWidget*, const QRectF& frame)
{
    // The zoom's frame is first passed through ZoomLimits::coveringFrame against the viewport
    // size, so the canvas takes that adjusted frame.
    m_outlets.drawView->setFrame(ZoomLimits::coveringFrame(frame, m_outlets.drawRectView->size()));
}

bool ModelViewController::drawViewShouldSetFrameTo(const QRectF&)
{
    // Every frame the canvas proposes is accepted.
    return true;
}

void ModelViewController::drawViewDidSetFrameTo(const QRectF& frame)
{
    followCanvasFrame(frame);
    // The zoom degree is the canvas width over kDrawingWidth: a frame twice kDrawingWidth wide
    // records 2.
    m_session.setDrawViewZoomDegree(static_cast<float>(frame.width() / CanvasGeometry::kDrawingWidth));
}

void ModelViewController::drawViewDidSetFrameOrigin(QPointF origin)
{
    // Only the origin changes here, so the canvas's current size completes the frame.
    followCanvasFrame(QRectF(origin, m_outlets.drawView->frame().size()));
}

// --- Navigator ---

void ModelViewController::navigatorViewControllerDidFinishLaunching(NavigatorViewController* navigator)
{
    if (navigator)
        navigator->setPage(m_cuPage);
}

void ModelViewController::navigatorViewControllerDidChangeZoomState(NavigatorViewController*, int zoomState)
{
    setZoomState(zoomState);
}

void ModelViewController::navigatorViewControllerDidChangeWithMarkRect(NavigatorViewController*, const QRectF& markRect,
                                                                      const QRectF&)
{
    const std::optional<QPointF> origin =
        NavigatorGeometry::canvasOriginForMark(markRect, m_outlets.drawRectView->size());
    // When canvasOriginForMark gives no origin for the mark, the canvas stays where it is.
    if (origin)
        m_outlets.drawView->setFrameOrigin(*origin);
}

void ModelViewController::navigatorViewControllerDidZoomWithMarkRect(NavigatorViewController*, const QRectF& markRect,
                                                                    const QRectF& originRect)
{
    const std::optional<QRectF> frame =
        NavigatorGeometry::canvasFrameForMark(markRect, originRect, m_outlets.drawRectView->size());
    // When canvasFrameForMark gives no frame, the canvas keeps its current frame.
    if (frame)
        m_outlets.drawView->setFrame(*frame);
}

void ModelViewController::navigatorViewControllerDidReceiveCloseAction(NavigatorViewController*)
{
    // The close action toggles the navigator's expression flag rather than only clearing it.
    setIsNavigatorExpression(!m_isNavigatorExpression);
}
