#include "canvas/PTScrollView.h"

#include "canvas/PTScrollViewDelegate.h"

#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Eighths of a degree in one notch of a wheel.
constexpr double kAnglePerNotch = 120.0;

double clampedOrigin(double origin, double delta, double area, double document)
{
    return std::max(area - document, std::min(origin + delta, 0.0));
}

}  // namespace

QPointF PTScrollView::movedOrigin(const QRectF& document, const QSizeF& area, const QPointF& offset)
{
    return {clampedOrigin(document.x(), offset.x(), area.width(), document.width()),
            clampedOrigin(document.y(), offset.y(), area.height(), document.height())};
}

QPointF PTScrollView::wheelOffset(const QWheelEvent& event)
{
    if (!event.pixelDelta().isNull())
        return QPointF(event.pixelDelta());
    return QPointF(event.angleDelta()) / kAnglePerNotch * kWheelStep;
}

bool PTScrollView::documentViewMoveOffset(const QPointF& offset)
{
    QWidget* document = widget();
    if (!document)
        return false;
    const QRectF frame(document->geometry());
    const QPoint origin = movedOrigin(frame, QSizeF(size()), offset).toPoint();
    if (origin == document->pos())
        return false;
    document->move(origin);
    // The bars only record the place, so that the area's own layout passes leave the document there; a bar
    // that moved would move the document again.
    const QSignalBlocker quietH(horizontalScrollBar());
    const QSignalBlocker quietV(verticalScrollBar());
    horizontalScrollBar()->setValue(-origin.x());
    verticalScrollBar()->setValue(-origin.y());
    return true;
}

void PTScrollView::wheelEvent(QWheelEvent* event)
{
    event->accept();
    if (!documentViewMoveOffset(wheelOffset(*event)) && m_delegate)
        m_delegate->scrollWheel(event);
}
