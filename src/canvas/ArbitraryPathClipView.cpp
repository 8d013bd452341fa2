/*
 * Collects pointer points into a free-hand outline and turns them into a painter path on
 * pointer-up. Pointer-down restarts the list and drags extend it. Pointer-up records the current
 * size as the mark size, builds the path and starts a timer whose ticks move the dash offset and
 * request a repaint. Each later resize rebuilds the path from the same points, scaled by the new
 * size over the mark size.
 */
#include "canvas/ArbitraryPathClipView.h"

#include "model/MyTools.h"
#include "platform/SpecGeometry.h"

#include <QPainter>
#include <QPen>

ArbitraryPathClipView::ArbitraryPathClipView(QObject* parent)
    : QObject(parent)
{
    m_timer.setInterval(kDashStepMs);
    connect(&m_timer, &QTimer::timeout, this, &ArbitraryPathClipView::dotLineOffset);
}

void ArbitraryPathClipView::setSize(QSizeF size)
{
    m_size = size;
    updatePath();
    Q_EMIT changed();
}

void ArbitraryPathClipView::mouseDown(QPointF point)
{
    // The dashes stand still while a new outline is drawn, and draw shows the raw polyline until
    // pointer-up.
    m_timer.stop();
    m_dotline = false;
    m_points = {point};
    Q_EMIT changed();
}

void ArbitraryPathClipView::mouseDragged(QPointF point)
{
    m_points.append(point);
    Q_EMIT changed();
}

void ArbitraryPathClipView::mouseUp(QPointF point)
{
    m_points.append(point);
    m_dotline = true;
    m_markSize = m_size;
    updatePath();
    if (!m_timer.isActive())
        m_timer.start();
    Q_EMIT changed();
    Q_EMIT didFinishPath();
}

void ArbitraryPathClipView::clear()
{
    m_points.clear();
    m_path.reset();
    m_dotline = false;
    m_timer.stop();
    Q_EMIT changed();
}

void ArbitraryPathClipView::updatePath()
{
    m_path.reset();
    // Without a finished outline, or with a zero mark size, the path stays empty.
    if (!m_dotline || m_markSize.isEmpty())
        return;
    m_path = MyTools::createPathWithPoints(m_points, float(m_size.width() / m_markSize.width()),
                                           float(m_size.height() / m_markSize.height()));
}

std::optional<QPainterPath> ArbitraryPathClipView::pathInPicture(QSizeF pictureSize) const
{
    if (!m_path || m_size.isEmpty())
        return {};
    return (QTransform::fromScale(pictureSize.width() / m_size.width(), pictureSize.height() / m_size.height())
            * SpecGeometry::flip(pictureSize.height()))
        .map(*m_path);
}

void ArbitraryPathClipView::draw(QPainter& painter) const
{
    painter.save();
    painter.setTransform(SpecGeometry::flip(m_size.height()) * painter.transform());
    QPen pen(Qt::red, 2);
    if (m_dotline && m_path) {
        pen.setDashPattern({5, 5});  // 10 on, 10 off at width 2
        // QPen counts the offset in pen widths, so each timer step of 2 shifts the dashes by one
        // 2-pixel width.
        pen.setDashOffset(m_offSet / 2);
        painter.setPen(pen);
        painter.drawPath(*m_path);
    } else if (m_points.size() >= 2) {
        painter.setPen(pen);
        painter.drawPolyline(QPolygonF(m_points));
    }
    painter.restore();
}

void ArbitraryPathClipView::dotLineOffset()
{
    m_offSet += 2;
    Q_EMIT changed();
}
