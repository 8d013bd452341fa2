/*
 * Translates between a drawing widget's Qt geometry and y-up frames measured in its container's
 * height, runs frame changes past the delegate behind a re-entry guard, and derives the turn
 * transform from where the view sits in its container.
 */
#include "canvas/DrawViewFrame.h"

#include "canvas/CanvasGeometry.h"
#include "canvas/OpenGLDrawViewDelegate.h"
#include "platform/SpecGeometry.h"

#include <QWidget>

#include <cmath>

namespace {

qreal containerHeight(const QWidget* view, qreal fallback)
{
    return view->parentWidget() ? view->parentWidget()->height() : fallback;
}

}  // namespace

QRectF DrawViewFrame::frame() const
{
    return SpecGeometry::fromQt(QRectF(m_view->geometry()), containerHeight(m_view, m_view->height()));
}

void DrawViewFrame::setFrame(const QRectF& frame, OpenGLDrawViewDelegate* delegate,
                             const std::function<void()>& placed)
{
    // Set by the outer call and cleared only after the delegate's report, so a frame change
    // started from inside drawViewShouldSetFrameTo or drawViewDidSetFrameTo is ignored.
    if (m_changing)
        return;
    m_changing = true;
    if (!delegate || delegate->drawViewShouldSetFrameTo(frame)) {
        const QRectF qt = SpecGeometry::toQt(frame, containerHeight(m_view, frame.height()));
        // Rounded to whole pixels, so frame() may afterwards read back a fraction away from the
        // frame asked for.
        m_view->setGeometry(qRound(qt.x()), qRound(qt.y()), qRound(qt.width()), qRound(qt.height()));
        if (placed)
            placed();
        if (delegate)
            delegate->drawViewDidSetFrameTo(frame);
    }
    m_changing = false;
}

void DrawViewFrame::setOrigin(QPointF origin)
{
    // The y-up top-left corner is the origin's y plus the view's height; that point, converted, is
    // the Qt position the widget moves to.
    const QPointF topLeft = SpecGeometry::toQt(QPointF(origin.x(), origin.y() + m_view->height()),
                                               containerHeight(m_view, m_view->height()));
    m_view->move(qRound(topLeft.x()), qRound(topLeft.y()));
}

bool DrawViewFrame::isTurned() const
{
    // Whole turns count as upright: 360 and -720 both leave fmod at 0.
    return std::fmod(m_turn, 360.0) != 0;
}

QTransform DrawViewFrame::turnTransform() const
{
    if (!isTurned())
        return {};
    // Without a container the view turns about its own centre.
    const QWidget* container = m_view->parentWidget();
    if (!container)
        return CanvasGeometry::turnTransform(QPointF(), QSizeF(m_view->size()), m_turn);
    return CanvasGeometry::turnTransform(QPointF(m_view->pos()), QSizeF(container->size()), m_turn);
}

QPointF DrawViewFrame::unturned(QPointF widgetPosition) const
{
    return isTurned() ? turnTransform().inverted().map(widgetPosition) : widgetPosition;
}
