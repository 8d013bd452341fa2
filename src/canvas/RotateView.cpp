/*
 * Turns left-button drags, or the first touch point, into an angle and reports press, each step
 * and release to the delegate. Mouse and touch both come down to pressAt, dragTo and releaseAt on
 * y-up points. m_oldPoint and m_finishRotate carry one turn between these calls, while m_radian
 * persists across presses so turns add up. Each step is decided by the static rotateStep.
 */
#include "canvas/RotateView.h"

#include "canvas/PressHold.h"
#include "canvas/RotateViewDelegate.h"
#include "platform/Resources.h"
#include "platform/SpecGeometry.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPixmap>
#include <QToolButton>
#include <QTouchEvent>

namespace {

constexpr qreal kOffAlpha = 0.5;

}  // namespace

RotateView::RotateView(QWidget* parent)
    : QWidget(parent)
{
    // Lets touch events reach event() below.
    setAttribute(Qt::WA_AcceptTouchEvents);
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("rotateBtn"));
    button->setAutoRaise(true);
    button->setIcon(QPixmap::fromImage(Resources::image(QStringLiteral("button_rotate_canvas.png"))));
    button->setIconSize(QSize(kButtonSide, kButtonSide));
    button->setToolTip(tr("Rotate the canvas"));
    // setRotateStatus casts graphicsEffect() to this type, so the effect must be set before the
    // setRotateStatus(false) call that follows.
    button->setGraphicsEffect(new QGraphicsOpacityEffect(button));
    connect(button, &QAbstractButton::clicked, this, [this] { setRotateStatus(!m_rotateStatus); });
    m_rotateBtn = button;
    setRotateStatus(false);
    // A turn whose release is taken ends where it stands.
    new PressHold(this, [this] { releaseAt(m_oldPoint); });
}

float RotateView::rotateWithOffset(QPointF offset, float begin, bool top)
{
    // Example: a drag of +10 in x from 30 gives 20 in the top half and 40 in the bottom half.
    return static_cast<float>(static_cast<double>(begin) + offset.x() * (top ? -1.0 : 1.0));
}

std::optional<float> RotateView::rotateStep(QPointF newPoint, QPointF oldPoint, qreal height, float radian)
{
    if (newPoint == oldPoint)
        return std::nullopt;
    const qreal middle = height * 0.5;
    // Across the middle line (or on it) the hand has left the rim it was turning.
    if (!((newPoint.y() - middle) * (oldPoint.y() - middle) > 0))
        return std::nullopt;
    // The half is judged from the new point; the test above has already put both points on the
    // same side.
    return rotateWithOffset(newPoint - oldPoint, radian, newPoint.y() > middle);
}

void RotateView::setRotateStatus(bool on)
{
    m_rotateStatus = on;
    static_cast<QGraphicsOpacityEffect*>(m_rotateBtn->graphicsEffect())->setOpacity(on ? 1.0 : kOffAlpha);
}

void RotateView::setNeedRotateBtn(bool need)
{
    m_needRotateBtn = need;
    m_rotateBtn->setVisible(need);
}

void RotateView::rotateValueChangeWithNewPoint(QPointF point)
{
    const std::optional<float> angle = rotateStep(point, m_oldPoint, height(), m_radian);
    if (!angle)
        return;
    m_radian = *angle;
    m_oldPoint = point;
    if (m_delegate)
        m_delegate->rotateViewDidRotate(this, m_radian);
}

QPointF RotateView::viewPoint(QPointF localPosition) const
{
    // Converts Qt's y-down position to y-up using the view height, which the half test in
    // rotateStep depends on.
    return SpecGeometry::fromQt(localPosition, height());
}

void RotateView::pressAt(QPointF point)
{
    // Opens a new turn so that its release is reported.
    m_finishRotate = false;
    m_oldPoint = point;
    if (m_delegate)
        m_delegate->rotateViewDidBeginRotate(this, m_radian);
}

void RotateView::dragTo(QPointF point)
{
    // A drag after a finished turn (a touch that ended before its mouse release) starts a new one.
    if (m_finishRotate)
        pressAt(point);
    else
        rotateValueChangeWithNewPoint(point);
}

void RotateView::releaseAt(QPointF point)
{
    // Only the first release after a press steps and notifies. A second one, for example from the
    // hold callback after a real release, does nothing.
    if (m_finishRotate)
        return;
    rotateValueChangeWithNewPoint(point);
    m_finishRotate = true;
    if (m_delegate)
        m_delegate->rotateViewDidFinishRotate(this, m_radian);
}

void RotateView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressAt(viewPoint(event->position()));
    // Accepted for every button, so mouse events never go on to the parent.
    event->accept();
}

void RotateView::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        dragTo(viewPoint(event->position()));
    event->accept();
}

void RotateView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        releaseAt(viewPoint(event->position()));
    event->accept();
}

bool RotateView::event(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::TouchBegin && type != QEvent::TouchUpdate && type != QEvent::TouchEnd)
        return QWidget::event(event);
    const auto* touch = static_cast<QTouchEvent*>(event);
    // An event with no points changes nothing but is still accepted.
    if (!touch->points().isEmpty()) {
        const QPointF point = viewPoint(touch->points().first().position());
        if (type == QEvent::TouchBegin)
            pressAt(point);
        else if (type == QEvent::TouchUpdate)
            dragTo(point);
        else
            releaseAt(point);
    }
    event->accept();
    // Returning true marks the touch as handled, so QWidget::event never sees it.
    return true;
}

void RotateView::resizeEvent(QResizeEvent*)
{
    // Keeps the button centred, using integer division: a width of 101 puts it at x 35.
    m_rotateBtn->setGeometry((width() - kButtonSide) / 2, (height() - kButtonSide) / 2, kButtonSide, kButtonSide);
}
