#include "canvas/DrawToolView.h"

#include "canvas/ClipBoxGeometry.h"
#include "canvas/ClipBoxPainter.h"
#include "canvas/ClipBoxTurnArea.h"
#include "canvas/DrawToolViewController.h"
#include "canvas/PressHold.h"
#include "platform/SpecGeometry.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {

// How long the pointer rests before the draft of a scaled box is replaced, and the time between making
// the exact box and showing it.
constexpr int kRestMs = 50;
constexpr int kApartMs = 10;

}  // namespace

DrawToolView::DrawToolView(DrawToolViewController* controller, QWidget* host)
    : QWidget(host)
    , m_controller(controller)
    , m_painter(std::make_unique<ClipBoxPainter>(controller))
    , m_pacer(this, [this] {
        updateFromController();
        // Shown during a gesture, the next change waits for the frame, the gesture's end too: its repaint would
        // otherwise follow the last one in one step.
        return m_controller->isScale() || m_controller->isRotated();
    })
{
    setObjectName(QStringLiteral("drawToolView"));
    m_exactTimer.setSingleShot(true);
    connect(&m_exactTimer, &QTimer::timeout, this, &DrawToolView::replaceDraft);
    setMouseTracking(true);
    hide();
    connect(controller, &DrawToolViewController::changed, &m_pacer, &FramePacer::request);
    // Moves over the stamp area's widgets go to those widgets (or nowhere, where they do not track the
    // pointer); the application's filters see them all.
    qApp->installEventFilter(this);
    new PressHold(this, [this] { m_controller->pressTaken(m_lastPoint); });
}

DrawToolView::~DrawToolView() = default;

QTransform DrawToolView::boxToHost() const
{
    const qreal hostHeight = parentWidget() ? parentWidget()->height() : height();
    const QRectF frame = m_controller->frame();
    QTransform shrink;
    if (m_controller->isClosing() && m_controller->closingShrinks()) {
        // The closing box shrinks towards the target, its lower-left corner leading.
        const qreal t = m_controller->closingProgress();
        const QPointF corner = frame.topLeft();
        shrink = QTransform::fromTranslate(-corner.x(), -corner.y()) * QTransform::fromScale(1 - t, 1 - t)
            * QTransform::fromTranslate(corner.x(), corner.y())
            * QTransform::fromTranslate((m_controller->closingTarget().x() - corner.x()) * t,
                                        (m_controller->closingTarget().y() - corner.y()) * t);
    }
    return SpecGeometry::flip(frame.height()) * ClipBoxGeometry::boxToWindow(frame, m_controller->frameCenterRotation())
        * shrink * SpecGeometry::flip(hostHeight);
}

QTransform DrawToolView::boxToWidget() const
{
    return boxToHost() * QTransform::fromTranslate(-x(), -y());
}

QPointF DrawToolView::windowPoint(QPointF widgetPoint) const
{
    const qreal hostHeight = parentWidget() ? parentWidget()->height() : height();
    return SpecGeometry::fromQt(widgetPoint + QPointF(pos()), hostHeight);
}

void DrawToolView::updateFromController()
{
    const QPolygonF outline = boxToHost().map(QPolygonF(QRectF(QPointF(0, 0), m_controller->frame().size())));
    if (m_controller->isRotated() && parentWidget()) {
        followTurn(outline);
        return;
    }
    const QRect bounds = outline.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
    if (bounds != geometry())
        setGeometry(bounds);
    // Only the turned box takes the pointer; the corners around it belong to the canvas below.
    setMask(QRegion(outline.translated(-bounds.topLeft()).toPolygon()));
    if (QWidget* stamps = m_controller->stampContentView()) {
        // The stamps state keeps the box unturned, so the stamp area is a plain child over it.
        const QRectF area = SpecGeometry::toQt(m_controller->stampContentRect(), m_controller->frame().height());
        stamps->setGeometry(boxToWidget().mapRect(area).toRect());
        stamps->setVisible(m_controller->stampContentShown() && !m_controller->isClosing());
    }
    update();
}

void DrawToolView::followTurn(const QPolygonF& outline)
{
    // The pointer is the gesture's until the release, which masks the view to the box again.
    const QRect bounds = ClipBoxTurnArea::turnBounds(outline, parentWidget()->rect());
    if (bounds != geometry() || !mask().isEmpty()) {
        setGeometry(bounds);
        clearMask();
        update();
    } else {
        const QPointF corner = pos();
        update(ClipBoxTurnArea::bands(m_turnOutline.translated(-corner))
               + ClipBoxTurnArea::bands(outline.translated(-corner)));
    }
    m_turnOutline = outline;
}

bool DrawToolView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseMove)
        return false;
    const auto* move = static_cast<const QMouseEvent*>(event);
    const QWidget* stamps = m_controller->stampContentView();
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (move->buttons() == Qt::NoButton && stamps && widget && stamps->isVisible()
        && (widget == stamps || stamps->isAncestorOf(widget)))
        m_controller->mouseMoved(windowPoint(mapFromGlobal(move->globalPosition())));
    return false;
}

void DrawToolView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_controller->isClosing())
        painter.setOpacity(1 - 0.7 * m_controller->closingProgress());
    m_painter->paint(painter, boxToWidget(), size(), devicePixelRatioF());
    if (m_painter->draftShown() && !m_controller->isScale())
        m_exactTimer.start(kRestMs);
}

void DrawToolView::replaceDraft()
{
    if (m_controller->isScale())
        return;
    if (m_painter->draftShown()) {
        m_painter->prepareExact(devicePixelRatioF());
        m_exactTimer.start(kApartMs);
    } else {
        update();
    }
}

void DrawToolView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    m_lastPoint = windowPoint(event->position());
    m_controller->mouseDown(m_lastPoint);
}

void DrawToolView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (event->buttons() & Qt::LeftButton) {
        m_lastPoint = windowPoint(event->position());
        m_controller->mouseDragged(m_lastPoint);
    } else {
        m_controller->mouseMoved(windowPoint(event->position()));
    }
}

void DrawToolView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    m_controller->mouseUp(windowPoint(event->position()));
}
