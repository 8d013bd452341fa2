#include "canvas/PTScrollView.h"

#include "canvas/PTScrollViewDelegate.h"

#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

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

int PTScrollView::wholeLines(double& pending)
{
    const double whole = std::trunc(pending);
    pending -= whole;
    return static_cast<int>(whole);
}

void PTScrollView::wheelEvent(QWheelEvent* event)
{
    event->accept();
    QPointF offset = wheelOffset(*event);
    if (m_lineStep > 0) {
        // Vertical text: a notch is a line, a touchpad's pixels count as themselves.
        const double lines = event->pixelDelta().isNull() ? event->angleDelta().y() / kAnglePerNotch
                                                          : event->pixelDelta().y() / m_lineStep;
        // A turn the other way starts afresh.
        if (lines * m_pendingLines < 0)
            m_pendingLines = 0;
        m_pendingLines += lines;
        const int whole = wholeLines(m_pendingLines);
        offset = QPointF(0, whole * m_lineStep);
        // A part of a line waits for the rest of the turn; at the text's end the turn goes on to the delegate.
        if (whole == 0 && lines != 0) {
            const QRectF frame(widget() ? QRectF(widget()->geometry()) : QRectF());
            if (movedOrigin(frame, QSizeF(size()), QPointF(0, lines > 0 ? m_lineStep : -m_lineStep)) != frame.topLeft())
                return;
        }
    }
    if (!documentViewMoveOffset(offset) && m_delegate)
        m_delegate->scrollWheel(event);
}
