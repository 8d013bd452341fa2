#include "canvas/OpenGLDrawView.h"

#include "canvas/BrushMaskCache.h"
#include "canvas/CanvasGeometry.h"
#include "canvas/OpenGLDrawViewDelegate.h"
#include "canvas/PenPressure.h"
#include "model/MyTools.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/SpecGeometry.h"

#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPainter>
#include <QTabletEvent>

namespace {

constexpr qint64 kInitialBrushSize = 32;

}  // namespace

OpenGLDrawView::OpenGLDrawView(std::shared_ptr<CanvasPreferences> preferences, QWidget* parent,
                               BrushEngine::MaskLoader maskLoader)
    : QOpenGLWidget(parent)
    , m_preferences(std::move(preferences))
    , m_engine(std::move(maskLoader))
    , m_painter(CanvasGeometry::kDrawingSize)
{
    m_engine.setBrushType(BrushTypePen);
    m_engine.setBrushColor(QColor(0, 0, 0));
    m_engine.setBrushAlpha(1.0f);
    m_engine.setBrushSize(kInitialBrushSize);
    reloadMasks();
}

OpenGLDrawView::~OpenGLDrawView()
{
    // The base class destroys the context after this class is gone.
    disconnect(m_contextGoes);
    releaseGL(false);
}

void OpenGLDrawView::releaseGL(bool keepLayer)
{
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
    m_contextGoes = connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] { releaseGL(true); });
    m_ready = m_painter.initialize();
    if (!m_ready) {
        m_error = m_painter.errorString();
        m_pending.clear();
        return;
    }
    if (!m_keptLayer.isNull()) {
        m_painter.replaceLayer(m_keptLayer);
        m_keptLayer = QImage();
        m_painter.setMasks(maskCopies());
    }
    std::vector<GLWork> pending;
    pending.swap(m_pending);
    for (const GLWork& work : pending)
        work(m_painter);
}

void OpenGLDrawView::paintGL()
{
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
    update();
}

std::array<QImage, BrushMaskCache::kCopyCount> OpenGLDrawView::maskCopies() const
{
    std::array<QImage, BrushMaskCache::kCopyCount> copies;
    for (int k = 0; k < BrushMaskCache::kCopyCount; ++k)
        copies[static_cast<size_t>(k)] = m_engine.masks().brushImageCopy(k);
    return copies;
}

void OpenGLDrawView::reloadMasks()
{
    runGL([copies = maskCopies()](OpenGLDabPainter& painter) { painter.setMasks(copies); });
}

void OpenGLDrawView::setBrushType(BrushType brushType)
{
    m_engine.setBrushType(brushType);
    reloadMasks();
}

void OpenGLDrawView::setBrushColor(const QColor& color)
{
    QColor rgb = color.toRgb();
    rgb.setAlphaF(1.0f);
    m_engine.setBrushColor(rgb);
    reloadMasks();
}

QColor OpenGLDrawView::brushColor() const
{
    QColor color = m_engine.brushColor();
    color.setAlphaF(static_cast<float>(m_engine.brushAlpha()));
    return color;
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
    m_didEdit = false;
    finishChanging();
}

void OpenGLDrawView::setImage(const QImage& image, const QRectF& rect)
{
    loadLayer(image, rect);
    m_didEdit = true;
    finishChanging();
}

void OpenGLDrawView::updateImage(const QImage& image)
{
    setImage(image, QRectF(QPointF(0, 0), QSizeF(CanvasGeometry::kDrawingSize)));
}

void OpenGLDrawView::clear()
{
    runGL([](OpenGLDabPainter& painter) { painter.clear(); });
}

QImage OpenGLDrawView::image()
{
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
    const bool edit = m_didEdit;
    runGL([this, edit](OpenGLDabPainter& painter) {
        m_currentImage = painter.readLayer();
        ++m_changeNumber;
        if (m_delegate)
            m_delegate->drawViewFinishChanging({m_changeNumber, m_currentImage, edit});
    });
}

QPointF OpenGLDrawView::canvasPoint(QPointF localPosition) const
{
    return CanvasGeometry::canvasPointFromViewPoint(SpecGeometry::fromQt(localPosition, height()), QSizeF(size()));
}

void OpenGLDrawView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        mouseDown(canvasPoint(event->position()), PenPressure::of(event));
}

void OpenGLDrawView::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        mouseDragged(canvasPoint(event->position()), PenPressure::of(event));
}

void OpenGLDrawView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        mouseUp(canvasPoint(event->position()), PenPressure::of(event));
}

void OpenGLDrawView::tabletEvent(QTabletEvent* event)
{
    // Taken here rather than through the mouse events Qt would make of it, which carry no pressure.
    const QPointF point = canvasPoint(event->position());
    const float pressure = PenPressure::of(event);
    if (event->type() == QEvent::TabletPress && event->button() == Qt::LeftButton)
        mouseDown(point, pressure);
    else if (event->type() == QEvent::TabletMove && (event->buttons() & Qt::LeftButton))
        mouseDragged(point, pressure);
    else if (event->type() == QEvent::TabletRelease && event->button() == Qt::LeftButton)
        mouseUp(point, pressure);
    event->accept();
}

void OpenGLDrawView::mouseDown(QPointF point, float pressure)
{
    NotificationCenter::defaultCenter().postNotification(kDesktopBaseViewDidTouchNotification);
    m_pressed = true;
    m_pressure = pressure;
    m_cuLine.beginOneNewQuardCurveLineWithBrushMaxSize(static_cast<float>(m_engine.brushSize()), 1.0f,
                                                       m_engine.anti());
    m_cuLine.canGetQuardCurveLinePointsAfterSendingPoint(point, false, false);
}

void OpenGLDrawView::mouseDragged(QPointF point, float pressure)
{
    if (!m_pressed)
        mouseDown(point, pressure);
    if (!m_cuLine.canGetQuardCurveLinePointsAfterSendingPoint(point, false, false))
        return;
    m_pressure = pressure;
    drawPiece();
}

void OpenGLDrawView::mouseUp(QPointF point, float pressure)
{
    if (!m_pressed)
        mouseDown(point, pressure);
    // The last piece keeps the pressure of the last drag: a lifting pen reports next to none.
    if (m_cuLine.canGetQuardCurveLinePointsAfterSendingPoint(point, true, false))
        drawPiece();
    m_pressed = false;
    finishChanging();
}

void OpenGLDrawView::drawPiece()
{
    m_didEdit = true;
    m_dabs.clear();
    m_engine.drawLine(m_cuLine.GetQuardCurveLinePointsWithSizes(), m_pressure, m_preferences->sizeEnablePressure(),
                      m_preferences->opacityEnablePressure(), m_dabs);
    runGL([dabs = m_dabs](OpenGLDabPainter& painter) { painter.drawDabs(dabs); });
}

QRectF OpenGLDrawView::frame() const
{
    const qreal parentHeight = parentWidget() ? parentWidget()->height() : height();
    return SpecGeometry::fromQt(QRectF(geometry()), parentHeight);
}

void OpenGLDrawView::setFrame(const QRectF& frame)
{
    // A frame change asked for from within a frame change is dropped.
    if (m_zooming)
        return;
    m_zooming = true;
    if (!m_delegate || m_delegate->drawViewShouldSetFrameTo(frame)) {
        const qreal parentHeight = parentWidget() ? parentWidget()->height() : frame.height();
        const QRectF qt = SpecGeometry::toQt(frame, parentHeight);
        setGeometry(qRound(qt.x()), qRound(qt.y()), qRound(qt.width()), qRound(qt.height()));
        if (m_delegate)
            m_delegate->drawViewDidSetFrameTo(frame);
    }
    m_zooming = false;
}

void OpenGLDrawView::setFrameOrigin(QPointF origin)
{
    const qreal parentHeight = parentWidget() ? parentWidget()->height() : height();
    const QPointF qt = SpecGeometry::toQt(QPointF(origin.x(), origin.y() + height()), parentHeight);
    move(qRound(qt.x()), qRound(qt.y()));
    if (m_delegate)
        m_delegate->drawViewDidSetFrameTo(frame());
}

bool OpenGLDrawView::zoomWithPoint(QPointF viewPoint, double degree)
{
    if (m_delegate)
        degree = m_delegate->zoomViewShouldZoom(this, degree);
    const QRectF proposed = CanvasGeometry::overlayZoomFrame(frame(), viewPoint, degree, m_preferences->zoomDegree());
    if (m_delegate)
        m_delegate->zoomViewDidZoom(this, proposed);
    return true;
}
