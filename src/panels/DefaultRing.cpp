/*
 * Draws the ring as a sibling of the button, in the same parent, and keeps it in step through an
 * event filter on that button. A move, resize, show, hide or enabled change of the button calls
 * follow. follow hides the ring for a missing, hidden or disabled button; otherwise it places the
 * ring 3 points outside the button and raises it.
 */
#include "panels/DefaultRing.h"

#include <QEvent>
#include <QPainter>

namespace {

constexpr int kMargin = 3;
constexpr qreal kPenWidth = 2;
constexpr qreal kRadius = 7;
const QColor kColor(250, 240, 200, 230);

}  // namespace

DefaultRing::DefaultRing(QWidget* button) : QWidget(button ? button->parentWidget() : nullptr)
{
    // Clicks pass through to the button under the ring.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setButton(button);
}

void DefaultRing::setButton(QWidget* button)
{
    if (m_button)
        m_button->removeEventFilter(this);
    m_button = button;
    if (m_button)
        m_button->installEventFilter(this);
    follow();
}

bool DefaultRing::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_button) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::EnabledChange:
            follow();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DefaultRing::follow()
{
    if (!m_button || m_button->isHidden() || !m_button->isEnabled()) {
        hide();
        return;
    }
    setGeometry(m_button->geometry().adjusted(-kMargin, -kMargin, kMargin, kMargin));
    show();
    raise();
}

void DefaultRing::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kColor, kPenWidth));
    painter.setBrush(Qt::NoBrush);
    // Insetting by half the pen width keeps the 2-point stroke inside the widget, so no edge is
    // clipped.
    const qreal inset = kPenWidth / 2;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), kRadius, kRadius);
}
