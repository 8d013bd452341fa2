/*
 * Lays out the scroll container and tracks its scroll position as plain rectangles, with no
 * widgets. updateContentViewFrame does the full layout, and setViewSize and setContentSize both go
 * through it: it picks the bars, sizes the bounds, content and bar frames, clamps the offsets and
 * places the knobs. Wheel turns, scrollMove, setContentOffset, setScrollValue and knob drags then
 * move only the content frame and the knobs inside that last layout. So offsets mean nothing until
 * a size has been set. A knob drag is begin, move, end, and its three calls share m_prePoint and
 * the m_is*Scroll flags.
 */
#include "panels/ScrollVCGeometry.h"

#include <algorithm>

namespace {

// The knobs run in the middle of their 20-point bars.
constexpr double kKnobInset = 4;
// 20 - 2 * 4 = 12 points thick, starting 4 points into the bar.
constexpr double kKnobThickness = ScrollVCGeometry::kBarThickness - 2 * kKnobInset;

// Answers 0 when there is nothing to divide by, so a bar with no room to scroll reads value 0
// rather than dividing by zero.
double ratio(double part, double whole)
{
    return whole > 0 ? part / whole : 0;
}

// The visible share of the track, at least a knob's shortest, at most the track.
double knobLength(double track, double content)
{
    // A 200-point track over 1000 points of content gives 40; over 100000 it gives 0.4, raised to
    // 24. Content shorter than the track gives a ratio above 1, capped at the track.
    return std::min(track, std::max(track * ratio(track, content), ScrollVCGeometry::kMinKnobLength));
}

}  // namespace

// Only the knobs' cross position is fixed here; their length and position along the bar come from
// each layout.
ScrollVCGeometry::ScrollVCGeometry()
    : m_horizontalKnobFrame(0, kKnobInset, 0, kKnobThickness),
      m_verticalKnobFrame(kKnobInset, 0, kKnobThickness, 0)
{
}

void ScrollVCGeometry::setViewSize(const QSizeF& size)
{
    m_viewSize = size;
    // Relaid with the size last asked for, not the current content frame, which was grown to at
    // least the visible area and would otherwise stay large after the view shrinks.
    updateContentViewFrame(QRectF(m_contentFrame.topLeft(), m_wantedContentSize));
}

void ScrollVCGeometry::setContentSize(const QSizeF& size)
{
    m_wantedContentSize = size;
    // The current origin is passed, so the offsets survive as far as the new size allows.
    updateContentViewFrame(QRectF(m_contentFrame.topLeft(), size));
}

float ScrollVCGeometry::scrollValue() const
{
    // Measured against the largest vertical offset, so that 0 and 1 reach both ends also when a horizontal
    // bar takes 20 points of the height.
    const double exV = sizeOffset().height();
    // exV is never negative, since the content frame is at least the bounds' height; 0 means
    // nothing scrolls. With exV 300 and yo 150 the value is 0.5.
    if (exV <= 0)
        return 1;
    return float(1 - yo() / exV);
}

void ScrollVCGeometry::setScrollValue(float value)
{
    const double v = std::clamp(double(value), 0.0, 1.0);
    const double exV = sizeOffset().height();
    // Nothing scrolls vertically, so the horizontal offset is left as it is too.
    if (exV <= 0)
        return;
    // Value 0 gives yo = exV, the content moved fully down with its top shown. The x of 0 sends xo
    // back to 0.
    setContentOffset(QPointF(0, (1 - v) * exV));
}

QPointF ScrollVCGeometry::contentOffset() const
{
    return QPointF(xo(), -yo());
}

void ScrollVCGeometry::setContentOffset(const QPointF& point)
{
    updateContentViewFrameOrigin(point);
}

void ScrollVCGeometry::updateContentViewFrame(const QRectF& wanted)
{
    const double vw = m_viewSize.width();
    const double vh = m_viewSize.height();
    const double cw = wanted.width();
    const double ch = wanted.height();
    // The second clause covers a vertical bar taking 20 points of width. A 300x200 view with
    // 290x250 content needs the vertical bar, which leaves 280 < 290, so both bars show.
    const bool needH = cw > vw || (ch > vh && cw > vw - kBarThickness);
    const bool needV = ch > vh || (needH && ch > vh - kBarThickness);
    updateScrollBarViewEnableH(needH, needV);

    const double hBarHeight = needH ? kBarThickness : 0;
    const double bw = vw - (needV ? kBarThickness : 0);
    const double bh = vh - hBarHeight;
    const double contentW = std::max(bw, cw);
    const double contentH = std::max(bh, ch);
    const double exH = contentW - bw;
    const double exV = contentH - bh;
    // A wanted origin of (-xo, -yo) gives back xo and yo, cut to the new range. If exV shrinks to
    // 100 while yo is 250, yo becomes 100.
    const double newXo = needH && wanted.x() <= 0 ? std::min(-wanted.x(), exH) : 0;
    const double newYo = needV && wanted.y() <= 0 ? std::min(-wanted.y(), exV) : 0;

    // In y-up numbers the bounds sit above the horizontal bar and leave room for the vertical bar
    // on the right.
    m_boundsFrame = QRectF(0, hBarHeight, bw, bh);
    m_contentFrame = QRectF(-newXo, -newYo, contentW, contentH);
    m_horizontalValue = ratio(newXo, exH);
    m_verticalValue = ratio(newYo, exV);
    m_horizontalBarFrame = QRectF(0, 0, bw, kBarThickness);
    m_verticalBarFrame = QRectF(vw - kBarThickness, hBarHeight, kBarThickness, bh);
    // A knob is placed only while its bar shows. With bw 280, content 560 and value 0.5, the knob
    // is 140 long at x 70.
    if (needH) {
        const double knob = knobLength(bw, contentW);
        m_horizontalKnobFrame.setWidth(knob);
        m_horizontalKnobFrame.moveTo((bw - knob) * m_horizontalValue, m_horizontalKnobFrame.y());
    }
    if (needV) {
        const double knob = knobLength(bh, contentH);
        m_verticalKnobFrame.setHeight(knob);
        m_verticalKnobFrame.moveTo(m_verticalKnobFrame.x(), (bh - knob) * m_verticalValue);
    }
}

QPointF ScrollVCGeometry::updateContentViewFrameOrigin(const QPointF& point)
{
    const QSizeF ex = sizeOffset();
    // The axes are read differently: x as an origin (0 or below), y as an offset (0 or above).
    // Each is clamped to its range, and an axis without a bar goes to 0.
    const double newXo = horizontalBarShown() && point.x() <= 0 ? std::min(-point.x(), ex.width()) : 0;
    const double newYo = verticalBarShown() ? std::min(std::max(0.0, point.y()), ex.height()) : 0;
    m_contentFrame.moveTo(-newXo, -newYo);
    if (horizontalBarShown()) {
        m_horizontalValue = ratio(newXo, ex.width());
        m_horizontalKnobFrame.moveTo(m_horizontalValue * horizontalWidth(), m_horizontalKnobFrame.y());
    }
    if (verticalBarShown()) {
        m_verticalValue = ratio(newYo, ex.height());
        m_verticalKnobFrame.moveTo(m_verticalKnobFrame.x(), m_verticalValue * verticalHeight());
    }
    return m_contentFrame.topLeft();
}

void ScrollVCGeometry::updateScrollBarViewEnableH(bool enableH, bool enableV)
{
    // Horizontal counts 1 and vertical 2, so both make 3.
    m_type = enableH ? (enableV ? ScrollBarBoth : ScrollBarHorizontal) : (enableV ? ScrollBarVertical : ScrollBarNone);
}

QSizeF ScrollVCGeometry::sizeOffset() const
{
    return m_contentFrame.size() - m_boundsFrame.size();
}

double ScrollVCGeometry::horizontalWidth() const
{
    return m_horizontalBarFrame.width() - m_horizontalKnobFrame.width();
}

double ScrollVCGeometry::verticalHeight() const
{
    return m_verticalBarFrame.height() - m_verticalKnobFrame.height();
}

void ScrollVCGeometry::scrollMove(const QPointF& delta)
{
    // xo grows by delta.x and yo shrinks by delta.y. With xo 50, a delta of (10, 0) gives origin x
    // -60, so xo is 60.
    updateContentViewFrameOrigin(QPointF(-xo() - delta.x(), yo() - delta.y()));
}

void ScrollVCGeometry::scrollWheel(const QPointF& notches)
{
    // One notch away from the user adds 10 to yo, which shows more of the upper part.
    scrollMove(QPointF(-kWheelStep * notches.x(), -kWheelStep * notches.y()));
}

void ScrollVCGeometry::setHorizontalValue(double value)
{
    m_horizontalValue = std::clamp(value, 0.0, 1.0);
    m_horizontalKnobFrame.moveTo(horizontalWidth() * m_horizontalValue, m_horizontalKnobFrame.y());
    // Neither this nor the knob checks whether the bar shows. With exH 400, a value of 0.25 puts
    // the content at x -100.
    m_contentFrame.moveTo(-sizeOffset().width() * m_horizontalValue, m_contentFrame.y());
}

void ScrollVCGeometry::setVerticalValue(double value)
{
    m_verticalValue = std::clamp(value, 0.0, 1.0);
    m_verticalKnobFrame.moveTo(m_verticalKnobFrame.x(), verticalHeight() * m_verticalValue);
    m_contentFrame.moveTo(m_contentFrame.x(), -sizeOffset().height() * m_verticalValue);
}

QPointF ScrollVCGeometry::horizontalScrollBarMove(const QPointF& delta)
{
    const double travel = horizontalWidth();
    const double oldX = m_horizontalKnobFrame.x();
    const double newX = std::max(0.0, std::min(oldX + delta.x(), travel));
    setHorizontalValue(ratio(newX, travel));
    // Answers the knob's real movement, not the pointer's. A knob at 250 of 260 dragged +30 moves
    // 10, and it follows again only once the pointer is back over the spot where it was grabbed.
    return QPointF(m_horizontalKnobFrame.x() - oldX, 0);
}

QPointF ScrollVCGeometry::verticalScrollBarMove(const QPointF& delta)
{
    const double travel = verticalHeight();
    const double oldY = m_verticalKnobFrame.y();
    const double newY = std::max(0.0, std::min(oldY + delta.y(), travel));
    setVerticalValue(ratio(newY, travel));
    return QPointF(0, m_verticalKnobFrame.y() - oldY);
}

bool ScrollVCGeometry::isHorizontalBarMoveWithBeginPoint(const QPointF& point)
{
    // The point is in the container's view, while knob frames are relative to their bar, so the
    // bar's origin is taken off first.
    m_isHScroll = horizontalBarShown() &&
                  m_horizontalKnobFrame.contains(point - m_horizontalBarFrame.topLeft());
    return m_isHScroll;
}

bool ScrollVCGeometry::isVerticalBarMoveWithBeginPoint(const QPointF& point)
{
    m_isVScroll = verticalBarShown() && m_verticalKnobFrame.contains(point - m_verticalBarFrame.topLeft());
    return m_isVScroll;
}

void ScrollVCGeometry::scrollBarBeginMoveWithPoint(const QPointF& point)
{
    // The horizontal knob is tested first; once it is hit, the vertical one is not tested.
    m_isScroll = isHorizontalBarMoveWithBeginPoint(point) || isVerticalBarMoveWithBeginPoint(point);
    if (m_isScroll)
        m_prePoint = point;
}

void ScrollVCGeometry::scrollBarMoveWithPoint(const QPointF& point)
{
    // Moves after a press that caught no knob are ignored.
    if (!m_isScroll)
        return;
    const QPointF delta = point - m_prePoint;
    // One drag moves one axis only, horizontal first.
    if (m_isHScroll)
        m_prePoint += horizontalScrollBarMove(delta);
    else if (m_isVScroll)
        m_prePoint += verticalScrollBarMove(delta);
}

void ScrollVCGeometry::scrollBarEndMoveWithPoint(const QPointF& point)
{
    // The release point still moves the knob before the drag state is cleared.
    scrollBarMoveWithPoint(point);
    m_isScroll = false;
    m_isHScroll = false;
    m_isVScroll = false;
}
