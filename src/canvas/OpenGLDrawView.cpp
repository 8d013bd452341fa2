/*
 * An OpenGL view that paints strokes into one drawing-sized layer. Mouse and tablet input become a
 * Pointer with a y-up view point, modifiers and pressure. The press, drag and release steps feed
 * canvas points to the curve smoother, OpenGLBrush turns each piece it yields into dabs, and
 * drawPiece hands them to the OpenGLDabPainter. All GL work goes through runGL, which runs it at
 * once when the painter is ready or queues it until initializeGL; finishChanging reads the layer
 * back and reports it to the delegate. While the space hold is on, the same events go to the
 * pan-zoom helper instead.
 */
#include "canvas/OpenGLDrawView.h"

#include "canvas/CanvasGeometry.h"
#include "canvas/OpenGLDrawViewDelegate.h"
#include "canvas/PenPressure.h"
#include "canvas/PTCursor.h"
#include "model/MyTools.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/SpecGeometry.h"

#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPainter>
#include <QSurfaceFormat>
#include <QTabletEvent>

namespace {

constexpr qint64 kInitialBrushSize = 32;
// Two samples a pixel are asked for the view's own framebuffer.
constexpr int kSamples = 2;
// Space alone holds, and the keys go on to whoever has the focus.
constexpr SpacePanZoom::Keys kSpaceKeys{Qt::NoModifier, false, Qt::ControlModifier | Qt::AltModifier,
                                        Qt::ControlModifier | Qt::AltModifier};

}  // namespace

OpenGLDrawView::OpenGLDrawView(std::shared_ptr<CanvasPreferences> preferences, QWidget* parent,
                               MaskLoader maskLoader, quint32 randomSeed)
    : QOpenGLWidget(parent)
    , m_preferences(std::move(preferences))
    , m_maskLoader(std::move(maskLoader))
    , m_brush(randomSeed)
    , m_painter(CanvasGeometry::kDrawingSize)
    , m_frame(this)
    , m_panZoom(this, kSpaceKeys, [this](QPointF viewPoint, double step) { zoomWithPoint(viewPoint, step); })
{
    // The view's own framebuffer is multisampled; where the driver cannot, Qt makes it without samples.
    QSurfaceFormat surface = format();
    surface.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    surface.setDepthBufferSize(24);
    surface.setAlphaBufferSize(8);
    surface.setSamples(kSamples);
    setFormat(surface);
    // Tracking lets moves without a button reach mouseMoved, so the cursor can be reset and the
    // hold followed between strokes.
    setMouseTracking(true);
    setAttribute(Qt::WA_TabletTracking);
    m_brush.setBrushType(BrushTypePen);
    m_brush.setBrushColor(QColor(0, 0, 0));
    m_brush.setBrushAlpha(1.0f);
    m_brush.setBrushSize(kInitialBrushSize);
    // Before initializeGL this stores the mask and queues its upload, since runGL cannot run GL
    // work yet.
    reloadTexture();
}

OpenGLDrawView::~OpenGLDrawView()
{
    // The base class destroys the context after this class is gone.
    disconnect(m_contextGoes);
    // The connection is cut first so the context's signal cannot call back into a view that is
    // going; false because the layer need not be kept.
    releaseGL(false);
}

void OpenGLDrawView::setDelegate(OpenGLDrawViewDelegate* delegate)
{
    m_delegate = delegate;
    m_panZoom.setDelegate(delegate);
}

void OpenGLDrawView::releaseGL(bool keepLayer)
{
    // Does nothing before a successful initializeGL or after an earlier release, so the destructor
    // and the context's signal can both call it.
    if (!m_ready)
        return;
    makeCurrent();
    if (keepLayer)
        m_keptLayer = m_painter.readLayer();
    m_painter.release();
    doneCurrent();
    m_ready = false;
}

void OpenGLDrawView::initializeGL()
{
    // A view moved into another window gets a new context: the layer is read back before the old one goes,
    // and drawn into the new one.
    disconnect(m_contextGoes);
    // The old connection is dropped first, so only the current context's signal calls releaseGL.
    m_contextGoes = connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] { releaseGL(true); });
    m_ready = m_painter.initialize();
    if (!m_ready) {
        m_error = m_painter.errorString();
        // Queued work is dropped, and with m_error set runGL stops queuing, so nothing builds up
        // for a painter that will not be ready.
        m_pending.clear();
        return;
    }
    if (!m_keptLayer.isNull()) {
        m_painter.replaceLayer(m_keptLayer);
        m_keptLayer = QImage();
        // A new context has no brush texture, so the mask stored by reloadTexture is uploaded
        // again.
        m_painter.setBrushTexture(m_texture);
    }
    std::vector<GLWork> pending;
    // Swapped out so the queue is already empty while its work runs, and each item runs once.
    pending.swap(m_pending);
    for (const GLWork& work : pending)
        work(m_painter);
}

void OpenGLDrawView::paintGL()
{
    // Device pixels: a 400 by 300 view at a ratio of 2 presents into 800 by 600.
    if (m_ready)
        m_painter.present(size() * devicePixelRatio(), defaultFramebufferObject());
}

void OpenGLDrawView::runGL(GLWork work)
{
    if (!m_ready) {
        if (m_error.isEmpty())
            m_pending.push_back(std::move(work));
        return;
    }
    makeCurrent();
    work(m_painter);
    doneCurrent();
    // update schedules paintGL, which presents the changed layer.
    update();
}

void OpenGLDrawView::reloadTexture()
{
    const char* name = OpenGLBrush::textureFor(m_brush.brushType()).imageName;
    m_texture = OpenGLBrush::whiteMask(m_maskLoader(QString::fromLatin1(name)));
    runGL([texture = m_texture](OpenGLDabPainter& painter) { painter.setBrushTexture(texture); });
}

void OpenGLDrawView::setBrushType(BrushType brushType)
{
    m_brush.setBrushType(brushType);
    reloadTexture();
}

void OpenGLDrawView::loadLayer(const QImage& image, const QRectF& rect)
{
    // Drawn as the layer canvas draws a picture into its layer, then handed to the framebuffer whole.
    QImage layer = MyTools::createContext(QSizeF(CanvasGeometry::kDrawingSize));
    if (!image.isNull()) {
        QPainter painter(&layer);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(CanvasGeometry::layerRectFromCanvasRect(rect), image);
    }
    runGL([layer](OpenGLDabPainter& painter) { painter.replaceLayer(layer); });
}

void OpenGLDrawView::setImage(const QImage& image)
{
    loadLayer(image, QRectF(QPointF(0, 0), QSizeF(CanvasGeometry::kDrawingSize)));
    // Loading a whole picture is not an edit, so the delegate hears edit false.
    m_didEdit = false;
    finishChanging();
}

void OpenGLDrawView::setImage(const QImage& image, const QRectF& rect)
{
    loadLayer(image, rect);
    // Placing a picture in a rectangle counts as an edit.
    m_didEdit = true;
    finishChanging();
}

void OpenGLDrawView::updateImage(const QImage& image)
{
    // Unlike the one-argument setImage, this full-size load counts as an edit.
    setImage(image, QRectF(QPointF(0, 0), QSizeF(CanvasGeometry::kDrawingSize)));
}

void OpenGLDrawView::clear()
{
    runGL([](OpenGLDabPainter& painter) { painter.clear(); });
}

QImage OpenGLDrawView::image()
{
    // Reads back only after an edit with a ready painter; otherwise answers the copy
    // finishChanging last stored.
    if (m_didEdit && m_ready) {
        makeCurrent();
        m_currentImage = m_painter.readLayer();
        doneCurrent();
    }
    return m_currentImage;
}

QImage OpenGLDrawView::imageWithRect(const QRectF&) const
{
    return {};
}

void OpenGLDrawView::finishChanging()
{
    // Taken now, because the work may run later from the queue after m_didEdit has changed.
    const bool edit = m_didEdit;
    runGL([this, edit](OpenGLDabPainter& painter) {
        m_currentImage = painter.readLayer();
        // Each report carries a number one higher than the report before it.
        ++m_changeNumber;
        if (m_delegate)
            m_delegate->drawViewFinishChanging({m_changeNumber, m_currentImage, edit});
    });
}

OpenGLDrawView::Pointer OpenGLDrawView::pointerFrom(const QPointerEvent* event, QPointF localPosition) const
{
    // The position is converted against the view's height into the y-up view point the rest of the
    // class uses.
    return {SpecGeometry::fromQt(localPosition, height()), event->modifiers(), PenPressure::of(event)};
}

QPointF OpenGLDrawView::canvasPoint(QPointF viewPoint) const
{
    return CanvasGeometry::canvasPointFromViewPoint(viewPoint, QSizeF(size()));
}

void OpenGLDrawView::mousePressEvent(QMouseEvent* event)
{
    // Only the left button draws; presses of other buttons are ignored.
    if (event->button() == Qt::LeftButton)
        mouseDown(pointerFrom(event, event->position()));
}

void OpenGLDrawView::mouseMoveEvent(QMouseEvent* event)
{
    // A move with the left button held is a drag; any other move is a hover.
    if (event->buttons() & Qt::LeftButton)
        mouseDragged(pointerFrom(event, event->position()));
    else
        mouseMoved(pointerFrom(event, event->position()));
}

void OpenGLDrawView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        mouseUp(pointerFrom(event, event->position()));
}

void OpenGLDrawView::tabletEvent(QTabletEvent* event)
{
    // Taken here rather than through the mouse events Qt would make of it, which carry no pressure.
    const Pointer pointer = pointerFrom(event, event->position());
    // As with the mouse, a move without the left button is a hover, and presses and releases of
    // other buttons do nothing.
    if (event->type() == QEvent::TabletPress && event->button() == Qt::LeftButton)
        mouseDown(pointer);
    else if (event->type() == QEvent::TabletMove && (event->buttons() & Qt::LeftButton))
        mouseDragged(pointer);
    else if (event->type() == QEvent::TabletMove)
        mouseMoved(pointer);
    else if (event->type() == QEvent::TabletRelease && event->button() == Qt::LeftButton)
        mouseUp(pointer);
    // Accepted so Qt does not also make a mouse event of the same input.
    event->accept();
}

void OpenGLDrawView::leaveEvent(QEvent* event)
{
    m_panZoom.leave();
    QOpenGLWidget::leaveEvent(event);
}

void OpenGLDrawView::mouseDown(const Pointer& pointer)
{
    // While the hold is on, a press starts a pan or zoom instead of a stroke, and m_pressed stays
    // false.
    if (m_panZoom.isHeld()) {
        m_panZoom.press(pointer.viewPoint);
        return;
    }
    NotificationCenter::defaultCenter().postNotification(kDesktopBaseViewDidTouchNotification);
    m_pressed = true;
    m_pressure = pointer.pressure;
    // Each stroke starts a fresh curve at the brush's size; the answer for the first point is
    // ignored, so pieces are drawn only from drags and the release.
    m_cuLine.beginOneNewQuardCurveLineWithBrushMaxSize(static_cast<float>(m_brush.brushSize()), 1.0f, false);
    m_cuLine.canGetQuardCurveLinePointsAfterSendingPoint(canvasPoint(pointer.viewPoint), false, false);
}

void OpenGLDrawView::mouseDragged(const Pointer& pointer)
{
    if (m_panZoom.isHeld()) {
        // A stroke cut by the hold ends here, so the first drag after the hold starts a new one
        // through mouseDown.
        m_pressed = false;
        m_panZoom.drag(pointer.viewPoint, pointer.modifiers);
        return;
    }
    if (!m_pressed)
        mouseDown(pointer);
    if (!m_cuLine.canGetQuardCurveLinePointsAfterSendingPoint(canvasPoint(pointer.viewPoint), false, false))
        return;
    m_pressure = pointer.pressure;
    drawPiece();
}

void OpenGLDrawView::mouseUp(const Pointer& pointer)
{
    if (m_panZoom.isHeld()) {
        m_panZoom.release(pointer.viewPoint, pointer.modifiers);
        m_pressed = false;
        return;
    }
    if (!m_pressed)
        mouseDown(pointer);
    // The last piece keeps the pressure of the last drag: a lifting pen reports next to none.
    if (m_cuLine.canGetQuardCurveLinePointsAfterSendingPoint(canvasPoint(pointer.viewPoint), true, false))
        drawPiece();
    m_pressed = false;
    // Every stroke ends with a read-back and a report, even when no piece was drawn.
    finishChanging();
}

// The arrow comes back for a cursor the hold left behind.
void OpenGLDrawView::mouseMoved(const Pointer& pointer)
{
    PTCursor& cursor = PTCursor::sharedCursor();
    if (m_panZoom.isHeld())
        m_panZoom.move(pointer.modifiers);
    else if (cursor.isCustomCursor())
        cursor.resetCursor();
}

void OpenGLDrawView::drawPiece()
{
    m_didEdit = true;
    // m_dabs is reused between pieces to keep its storage, so the dabs are copied into the work,
    // which may run later from the queue.
    m_dabs.clear();
    m_brush.drawLine(m_cuLine.GetQuardCurveLinePointsWithSizes(), m_pressure, m_preferences->sizeEnablePressure(),
                     m_preferences->opacityEnablePressure(), m_dabs);
    // The colour and the eraser flag are captured now, so a later change of brush does not alter a
    // queued piece.
    runGL([dabs = m_dabs, color = m_brush.brushColor(), erase = OpenGLBrush::erases(m_brush.brushType())](
              OpenGLDabPainter& painter) { painter.drawDabs(dabs, color, erase); });
}

QRectF OpenGLDrawView::frame() const
{
    return m_frame.frame();
}

void OpenGLDrawView::setFrame(const QRectF& frame)
{
    m_frame.setFrame(frame, m_delegate);
}

void OpenGLDrawView::setFrameOrigin(QPointF origin)
{
    m_frame.setOrigin(origin);
    // Unlike setFrame, only the origin moves here, and the delegate hears the whole resulting
    // frame.
    if (m_delegate)
        m_delegate->drawViewDidSetFrameTo(frame());
}

bool OpenGLDrawView::zoomWithPoint(QPointF viewPoint, double degree)
{
    // The delegate may change the step before the frame is worked out.
    if (m_delegate)
        degree = m_delegate->zoomViewShouldZoom(this, degree);
    // The view does not resize itself: it only proposes the frame to the delegate, and nothing
    // here applies it.
    const QRectF proposed = CanvasGeometry::overlayZoomFrame(frame(), viewPoint, degree, m_preferences->zoomDegree());
    if (m_delegate)
        m_delegate->zoomViewDidZoom(this, proposed);
    return true;
}
