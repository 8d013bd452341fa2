#include "canvas/DrawToolView.h"

#include "canvas/ClipBoxGeometry.h"
#include "canvas/DrawToolViewController.h"
#include "platform/SpecGeometry.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

const QColor kBoxColor(40, 44, 52, 200);
const QColor kControlColor(235, 238, 242);
const QColor kActiveColor(255, 196, 64);

QString controlTitle(DrawToolViewController::Control control)
{
    switch (control) {
    case DrawToolViewController::DupControl:
        return DrawToolView::tr("Copy");
    case DrawToolViewController::CutControl:
        return DrawToolView::tr("Cut");
    case DrawToolViewController::AlbumControl:
        return DrawToolView::tr("Picture");
    case DrawToolViewController::ShapeControl:
        return DrawToolView::tr("Stamps");
    case DrawToolViewController::LassoControl:
        return DrawToolView::tr("Lasso");
    case DrawToolViewController::StampControl:
        return DrawToolView::tr("Stamp");
    case DrawToolViewController::ClearControl:
        return DrawToolView::tr("Clear");
    case DrawToolViewController::RubbingControl:
        return DrawToolView::tr("Rub In");
    case DrawToolViewController::CloseControl:
        return QStringLiteral("\u00d7");
    case DrawToolViewController::ControlCount:
        break;
    }
    return {};
}

}  // namespace

DrawToolView::DrawToolView(DrawToolViewController* controller, QWidget* host)
    : QWidget(host)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("drawToolView"));
    setMouseTracking(true);
    hide();
    connect(controller, &DrawToolViewController::changed, this, &DrawToolView::updateFromController);
}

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

const QImage& DrawToolView::displayPicture(QSize size)
{
    const QImage& picture = m_controller->picture();
    const qint64 key = picture.cacheKey();
    if (picture.width() <= size.width() || picture.height() <= size.height())
        return picture;
    if (key != m_displayKey || m_displayPicture.size() != size) {
        m_displayPicture = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_displayKey = key;
    }
    return m_displayPicture;
}

void DrawToolView::paintEvent(QPaintEvent*)
{
    if (m_controller->frame().isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(boxToWidget());
    if (m_controller->isClosing())
        painter.setOpacity(1 - 0.7 * m_controller->closingProgress());
    const QSizeF boxSize = m_controller->frame().size();
    const qreal boxHeight = boxSize.height();
    const QRectF content = SpecGeometry::toQt(m_controller->contentRect(), boxHeight);

    // The band around the content area, and the content area's edge.
    QPainterPath band;
    band.addRect(QRectF(QPointF(0, 0), boxSize));
    band.addRect(content);
    painter.fillPath(band, kBoxColor);
    painter.setPen(QPen(QColor(255, 255, 255, 120), 1, Qt::DashLine));
    painter.drawRect(content);

    if (m_controller->holdsPicture()) {
        const qreal opacity = painter.opacity();
        painter.setOpacity(opacity * m_controller->pictureOpacity());
        const QSize shown = painter.transform().mapRect(content).size().toSize();
        painter.drawImage(content, displayPicture(shown));
        painter.setOpacity(opacity);
    }
    if (m_controller->drawViewShown())
        painter.drawImage(content, m_controller->drawView().layer());
    if (m_controller->clipViewShown()) {
        painter.save();
        painter.translate(content.topLeft());
        m_controller->clipView().draw(painter);
        painter.restore();
    }
    paintControls(painter);
    if (m_controller->moveViewShown())
        paintHandles(painter);
}

void DrawToolView::paintControls(QPainter& painter)
{
    const qreal boxHeight = m_controller->frame().height();
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    for (int c = 0; c < DrawToolViewController::ControlCount; ++c) {
        const auto control = DrawToolViewController::Control(c);
        const DrawToolViewController::ControlLook look = m_controller->control(control);
        if (!look.shown)
            continue;
        const QRectF rect = SpecGeometry::toQt(m_controller->controlFrame(control), boxHeight);
        painter.save();
        painter.setOpacity(painter.opacity() * look.opacity);
        painter.setPen(Qt::NoPen);
        painter.setBrush(look.active ? kActiveColor : QColor(255, 255, 255, 40));
        painter.drawRoundedRect(rect, 4, 4);
        painter.setPen(look.active ? Qt::black : kControlColor);
        painter.drawText(rect, Qt::AlignCenter, controlTitle(control));
        painter.restore();
    }
}

void DrawToolView::paintHandles(QPainter& painter)
{
    const qreal boxHeight = m_controller->frame().height();
    painter.save();
    painter.setPen(QPen(kControlColor, 2));
    painter.setBrush(Qt::NoBrush);
    // Rotation: a circular arrow in the lower-left corner.
    const QRectF rotate = SpecGeometry::toQt(m_controller->rotateHandleFrame(), boxHeight).adjusted(9, 9, -9, -9);
    painter.drawArc(rotate, 30 * 16, 280 * 16);
    painter.drawLine(QLineF(rotate.center() + QPointF(rotate.width() / 2 * std::cos(0.52),
                                                      -rotate.height() / 2 * std::sin(0.52)),
                            rotate.topRight() + QPointF(0, 2)));
    // Scaling: a diagonal arrow in the lower-right corner.
    const QRectF scale = SpecGeometry::toQt(m_controller->scaleHandleFrame(), boxHeight).adjusted(10, 10, -10, -10);
    painter.drawLine(scale.topLeft(), scale.bottomRight());
    painter.drawLine(scale.bottomRight(), scale.bottomRight() - QPointF(7, 0));
    painter.drawLine(scale.bottomRight(), scale.bottomRight() - QPointF(0, 7));
    painter.restore();
}

void DrawToolView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    m_controller->mouseDown(windowPoint(event->position()));
}

void DrawToolView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (event->buttons() & Qt::LeftButton)
        m_controller->mouseDragged(windowPoint(event->position()));
    else
        m_controller->mouseMoved(windowPoint(event->position()));
}

void DrawToolView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    m_controller->mouseUp(windowPoint(event->position()));
}
