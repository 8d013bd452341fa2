#include "canvas/Quartz2DDrawView.h"

#include "canvas/BrushTraits.h"
#include "canvas/CanvasGeometry.h"
#include "canvas/OpenGLDrawViewDelegate.h"
#include "canvas/PenPressure.h"
#include "canvas/PTCursor.h"
#include "canvas/Quartz2DDrawViewDelegate.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/SpecGeometry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPixmap>
#include <QTabletEvent>

#include <cmath>

namespace {

bool g_canvasMouseDown = false;

constexpr double kZoomStep = 0.1;
constexpr double kTouchesEndDelay = 0.2;
// The ring is sized against a 1920-point-wide view.
constexpr qreal kRingReferenceWidth = 1920;
constexpr int kHiddenRingOrigin = -1000;
constexpr Qt::KeyboardModifiers kPanModifiers = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
constexpr Qt::KeyboardModifiers kHoldModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// The canvas's zoom cursor state from Command (Ctrl) and Option (Alt) alone: 1 zoom in, 2 zoom out.
int zoomCursorState(Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers keys = modifiers & (Qt::ControlModifier | Qt::AltModifier);
    if (keys == Qt::ControlModifier)
        return 1;
    if (keys == Qt::AltModifier)
        return 2;
    return 0;
}

}  // namespace

Quartz2DDrawView::Quartz2DDrawView(std::shared_ptr<CanvasPreferences> preferences, QWidget* parent,
                                   BrushEngine::MaskLoader maskLoader)
    : QWidget(parent)
    , m_preferences(preferences)
    , m_canvas(std::move(preferences), std::move(maskLoader))
{
    setMouseTracking(true);
    setAttribute(Qt::WA_TabletTracking);
    m_markContentView = new QWidget(this);
    m_markContentView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_markView = new QLabel(m_markContentView);
    m_markView->setAttribute(Qt::WA_TransparentForMouseEvents);
    setMarkViewHidden(true);
    m_canvas.setFinishHandler([this](const FinishedChange& change) {
        if (m_delegate)
            m_delegate->drawViewFinishChanging(change);
    });
    m_holdEndTimer.setSingleShot(true);
    m_holdEndTimer.setInterval(kHoldEndDelayMs);
    connect(&m_holdEndTimer, &QTimer::timeout, this, [this] { m_holdSpace = false; });
    qApp->installEventFilter(this);
}

Quartz2DDrawView::~Quartz2DDrawView()
{
    qApp->removeEventFilter(this);
}

bool Quartz2DDrawView::canvasMouseDown()
{
    return g_canvasMouseDown;
}

void Quartz2DDrawView::setImage(const QImage& image)
{
    m_canvas.setImage(image);
    update();
}

void Quartz2DDrawView::setImage(const QImage& image, const QRectF& rect)
{
    m_canvas.setImage(image, rect, !m_zooming);
    update();
}

void Quartz2DDrawView::pasteImage(const QImage& image)
{
    m_canvas.pasteImage(image);
    update();
}

void Quartz2DDrawView::pasteImage(const QImage& image, const QRectF& rect)
{
    m_canvas.pasteImage(image, rect);
    update();
}

void Quartz2DDrawView::clear()
{
    m_canvas.clear();
    update();
}

void Quartz2DDrawView::setBrushType(BrushType brushType)
{
    m_canvas.setBrushType(brushType);
    if (brushType != BrushTypeFill)
        updateMarkView();
}

void Quartz2DDrawView::setBrushColor(const QColor& color)
{
    m_canvas.setBrushColor(color);
}

void Quartz2DDrawView::setBrushAlpha(float alpha)
{
    m_canvas.setBrushAlpha(alpha);
    updateMarkView();
}

void Quartz2DDrawView::setBrushSize(qint64 size)
{
    m_canvas.setBrushSize(size);
    updateMarkView();
}

void Quartz2DDrawView::setDrawTool(bool drawTool)
{
    m_drawTool = drawTool;
    if (drawTool)
        qApp->removeEventFilter(this);
}

bool Quartz2DDrawView::zoomWithPoint(QPointF viewPoint, double degree)
{
    if (m_delegate)
        degree = m_delegate->zoomViewShouldZoom(this, degree);
    const QRectF proposed =
        CanvasGeometry::clickZoomFrame(frame(), viewPoint, degree, m_preferences->zoomDegree());
    if (m_delegate)
        m_delegate->zoomViewDidZoom(this, proposed);
    return true;
}

QRectF Quartz2DDrawView::frame() const
{
    const qreal parentHeight = parentWidget() ? parentWidget()->height() : height();
    return SpecGeometry::fromQt(QRectF(geometry()), parentHeight);
}

void Quartz2DDrawView::setFrame(const QRectF& frame)
{
    // A frame change asked for from within a frame change is dropped.
    if (m_zooming)
        return;
    m_zooming = true;
    if (!m_delegate || m_delegate->drawViewShouldSetFrameTo(frame)) {
        const qreal parentHeight = parentWidget() ? parentWidget()->height() : frame.height();
        const QRectF qt = SpecGeometry::toQt(frame, parentHeight);
        setGeometry(qRound(qt.x()), qRound(qt.y()), qRound(qt.width()), qRound(qt.height()));
        // The ring shows the brush at the canvas's scale, so a zoom resizes a ring that is showing.
        if (!markViewHidden())
            updateMarkView();
        if (m_delegate)
            m_delegate->drawViewDidSetFrameTo(frame);
    }
    m_zooming = false;
}

void Quartz2DDrawView::setFrameOrigin(QPointF origin)
{
    const qreal parentHeight = parentWidget() ? parentWidget()->height() : height();
    const QPointF qt = SpecGeometry::toQt(QPointF(origin.x(), origin.y() + height()), parentHeight);
    move(qRound(qt.x()), qRound(qt.y()));
    if (m_delegate)
        m_delegate->drawViewDidSetFrameOrigin(origin);
}

void Quartz2DDrawView::setMarkViewHidden(bool hidden)
{
    m_ringOpacity = hidden ? 0.0 : brushAlpha();
    m_markContentView->setHidden(hidden);
    if (hidden)
        m_markContentView->move(kHiddenRingOrigin, kHiddenRingOrigin);
}

bool Quartz2DDrawView::markViewHidden() const
{
    return m_markContentView->isHidden();
}

QPointF Quartz2DDrawView::viewCenterOfMarkContent() const
{
    return SpecGeometry::fromQt(QRectF(m_markContentView->geometry()).center(), height());
}

void Quartz2DDrawView::updateMarkView()
{
    updateMarkViewWithPoint(viewCenterOfMarkContent());
}

void Quartz2DDrawView::updateMarkViewWithPoint(QPointF viewPoint)
{
    if (m_ringOpacity > 0)
        m_ringOpacity = brushAlpha();
    const qreal diameter =
        BrushTraits::of(brushType()).ringFactor * static_cast<qreal>(brushSize()) * (width() / kRingReferenceWidth);
    const int side = std::max(1, static_cast<int>(std::lround(diameter)));
    const QImage ring = m_canvas.engine().ringImage();
    QPixmap pixmap;
    if (!ring.isNull() && m_ringOpacity > 0) {
        QImage shown(side, side, QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::transparent);
        QPainter painter(&shown);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setOpacity(m_ringOpacity);
        painter.drawImage(QRectF(0, 0, side, side), ring);
        painter.end();
        pixmap = QPixmap::fromImage(shown);
    }
    m_markView->setPixmap(pixmap);
    const int container = side + 2;
    m_markContentView->resize(container, container);
    m_markView->setGeometry((container - side) / 2, (container - side) / 2, side, side);
    m_markContentView->setHidden(false);
    setMarkViewCenter(viewPoint);
}

void Quartz2DDrawView::setMarkViewCenter(QPointF viewPoint)
{
    const QPointF centre = SpecGeometry::toQt(viewPoint, height());
    m_markContentView->move(qRound(centre.x() - m_markContentView->width() / 2.0),
                            qRound(centre.y() - m_markContentView->height() / 2.0));
}

void Quartz2DDrawView::paintEvent(QPaintEvent* event)
{
    const QImage& layer = m_canvas.layer();
    QPainter painter(this);
    if (size() != CanvasGeometry::kDrawingSize)
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const QRect& target : event->region()) {
        const QRectF shown(target);
        painter.drawImage(shown, layer, CanvasGeometry::layerRectShownInViewRect(shown, QSizeF(size())));
    }
}

Quartz2DDrawView::Pointer Quartz2DDrawView::pointerFrom(const QPointerEvent* event, QPointF localPosition) const
{
    return {SpecGeometry::fromQt(localPosition, height()), localPosition, event->modifiers(), PenPressure::of(event)};
}

QPointF Quartz2DDrawView::canvasPoint(QPointF viewPoint) const
{
    return CanvasGeometry::canvasPointFromViewPoint(viewPoint, QSizeF(size()));
}

bool Quartz2DDrawView::isFillTool() const
{
    return m_canvas.drawType() == DrawTypeFill && brushType() == BrushTypeFill;
}

void Quartz2DDrawView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        mouseDown(pointerFrom(event, event->position()));
}

void Quartz2DDrawView::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        mouseDragged(pointerFrom(event, event->position()));
    else
        mouseMoved(pointerFrom(event, event->position()));
}

void Quartz2DDrawView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        mouseUp(pointerFrom(event, event->position()));
}

void Quartz2DDrawView::tabletEvent(QTabletEvent* event)
{
    // Taken here rather than through the mouse events Qt would make of it, which carry no pressure.
    const Pointer pointer = pointerFrom(event, event->position());
    switch (event->type()) {
    case QEvent::TabletPress:
        if (event->button() == Qt::LeftButton)
            mouseDown(pointer);
        break;
    case QEvent::TabletMove:
        if (event->buttons() & Qt::LeftButton)
            mouseDragged(pointer);
        else
            mouseMoved(pointer);
        break;
    case QEvent::TabletRelease:
        if (event->button() == Qt::LeftButton)
            mouseUp(pointer);
        break;
    default:
        break;
    }
    event->accept();
}

void Quartz2DDrawView::leaveEvent(QEvent* event)
{
    PTCursor::sharedCursor().resetCursor();
    m_state = 0;
    setMarkViewHidden(true);
    QWidget::leaveEvent(event);
}

bool Quartz2DDrawView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->key() != Qt::Key_Space)
        return false;
    // X11 repeats a held key as release and press pairs. Qt marks a repeat's release only when the press
    // has already arrived, which under load it sometimes has not: a release therefore ends the hold only when
    // no press follows at once, and every press during the hold is one of its repeats, not the play key.
    if (event->type() == QEvent::KeyRelease) {
        if (m_holdSpace && !key->isAutoRepeat())
            m_holdEndTimer.start();
        return true;
    }
    if (m_holdSpace) {
        m_holdEndTimer.stop();
        return true;
    }
    // Space alone is the play key; with a modifier it starts the hold.
    if (key->modifiers() & kHoldModifiers) {
        m_holdSpace = true;
        return true;
    }
    return false;
}

void Quartz2DDrawView::ringUpdate(QPointF viewPoint)
{
    if (m_drawTool || !markViewHidden() || m_preferences->zoomState() != 0) {
        setMarkViewCenter(viewPoint);
        return;
    }
    PTCursor& cursor = PTCursor::sharedCursor();
    if (!cursor.isEmptyCursor() && !isFillTool()) {
        cursor.clearCursor();
        setMarkViewHidden(false);
        updateMarkViewWithPoint(viewPoint);
    }
}

void Quartz2DDrawView::refreshCanvasRect(const QRectF& canvasRect)
{
    const QRect view = CanvasGeometry::viewRectFromCanvasRect(canvasRect, QSizeF(size()));
    if (!view.isEmpty())
        update(SpecGeometry::toQt(QRectF(view), height()).toRect() & rect());
}

void Quartz2DDrawView::mouseDown(const Pointer& pointer)
{
    if (!m_enabled)
        return;
    if (m_drawTool)
        m_preferences->setDrawTool(true);
    else if (m_preferences->drawTool())
        return;
    ringUpdate(pointer.viewPoint);
    if (m_holdSpace) {
        m_oldPoint = pointer.viewPoint;
        return;
    }
    if (isFillTool())
        return;
    NotificationCenter::defaultCenter().postNotification(kDesktopBaseViewDidTouchNotification);
    g_canvasMouseDown = true;
    m_canvas.beginStroke(canvasPoint(pointer.viewPoint), pointer.pressure);
}

void Quartz2DDrawView::panBy(QPointF viewPoint)
{
    const QPointF proposed = viewPoint - m_oldPoint;
    QSizeF delta(proposed.x(), proposed.y());
    if (m_delegate) {
        delta = m_delegate->zoomViewShouldMove(this, delta);
        m_delegate->zoomViewDidMove(this, delta);
    }
    m_oldPoint = viewPoint - QPointF(delta.width(), delta.height());
}

void Quartz2DDrawView::mouseDragged(const Pointer& pointer)
{
    if (!m_enabled)
        return;
    if (!m_drawTool && m_preferences->drawTool())
        return;
    ringUpdate(pointer.viewPoint);
    if (m_holdSpace) {
        m_isMoved = true;
        g_canvasMouseDown = false;
        if (pointer.modifiers & kPanModifiers)
            return;
        if (m_oldPoint.isNull()) {
            m_oldPoint = pointer.viewPoint;
            return;
        }
        // The anchor stays: the delegate moves the view by the delta, so the grabbed point stays under
        // the pointer.
        const QPointF anchor = m_oldPoint;
        panBy(pointer.viewPoint);
        m_oldPoint = anchor;
        return;
    }
    if (isFillTool())
        return;
    if (!g_canvasMouseDown)
        mouseDown(pointer);
    refreshCanvasRect(m_canvas.continueStroke(canvasPoint(pointer.viewPoint), pointer.pressure));
}

void Quartz2DDrawView::mouseUp(const Pointer& pointer)
{
    if (!m_enabled)
        return;
    if (!m_drawTool && m_preferences->drawTool()) {
        m_preferences->setDrawTool(false);
        return;
    }
    ringUpdate(pointer.viewPoint);
    if (m_holdSpace) {
        const Qt::KeyboardModifiers modifiers = pointer.modifiers & kHoldModifiers;
        if (modifiers) {
            if (!m_isMoved && modifiers == Qt::AltModifier)
                zoomWithPoint(pointer.viewPoint, -kZoomStep);
            else if (!m_isMoved && modifiers == Qt::ControlModifier)
                zoomWithPoint(pointer.viewPoint, kZoomStep);
        } else if (m_oldPoint.isNull()) {
            m_oldPoint = pointer.viewPoint;
        } else {
            panBy(pointer.viewPoint);
        }
        m_isMoved = false;
        g_canvasMouseDown = false;
        return;
    }
    if (isFillTool()) {
        refreshCanvasRect(m_canvas.fillAt(canvasPoint(pointer.viewPoint)));
        return;
    }
    if (!g_canvasMouseDown)
        mouseDown(pointer);
    refreshCanvasRect(m_canvas.endStroke(canvasPoint(pointer.viewPoint)));
    g_canvasMouseDown = false;
    if (m_preferences->drawTool()) {
        m_preferences->setDrawTool(false);
        if (m_drawToolDelegate) {
            MainThread::runAfter(kTouchesEndDelay, this, [this] {
                if (m_drawToolDelegate)
                    m_drawToolDelegate->drawViewTouchesEnd(this);
            });
        }
    }
    if (QWidget* container = parentWidget()) {
        if (!container->rect().contains(mapToParent(pointer.localPoint).toPoint()))
            PTCursor::sharedCursor().resetCursor();
    }
}

void Quartz2DDrawView::mouseMoved(const Pointer& pointer)
{
    if (!m_enabled)
        return;
    PTCursor& cursor = PTCursor::sharedCursor();
    if (m_holdSpace) {
        const int state = zoomCursorState(pointer.modifiers);
        if (state != m_state) {
            m_state = state;
            cursor.setCursorWithImage(Resources::image(state == 2 ? QStringLiteral("zoom_out01.png")
                                                                  : QStringLiteral("zoom_in01.png")));
            setMarkViewHidden(true);
        }
        return;
    }
    if (m_preferences->zoomState() != 0)
        return;
    if (!cursor.isEmptyCursor() && !isFillTool()) {
        cursor.clearCursor();
        setMarkViewHidden(!cursor.isEmptyCursor());
        updateMarkViewWithPoint(pointer.viewPoint);
    }
    setMarkViewCenter(pointer.viewPoint);
}
