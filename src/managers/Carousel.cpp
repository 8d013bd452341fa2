/*
 * A vertical cover flow: a fractional offset in items decides which items the layout places, views
 * come from the data source and are recycled through a pool, and drags, taps and wheel turns move
 * the offset directly or through a timed glide. A drag's recent samples set the speed of the fling
 * on release; a tap selects the item under it, gliding there when needed, and tells the delegate.
 */
#include "managers/Carousel.h"

#include "canvas/PressHold.h"
#include "managers/CarouselDataSource.h"
#include "managers/CarouselDelegate.h"
#include "managers/CoverFlowLayout.h"
#include "managers/CoverFlowReuse.h"
#include "platform/SpecGeometry.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Pointer travel in points before a press becomes a drag.
constexpr double kDragThreshold = 4.0;
// How far past either end a drag may pull, in items; the glide brings it back.
constexpr double kOverpull = 0.3;
// The release speed is measured over the last part of the drag.
constexpr qint64 kVelocityWindowMs = 80;
// The glide timer's interval, about 60 steps a second.
constexpr int kFrameMs = 16;

}  // namespace

Carousel::Carousel(QWidget* parent)
    : QWidget(parent)
{
    m_glideTimer.setInterval(kFrameMs);
    connect(&m_glideTimer, &QTimer::timeout, this, &Carousel::glideStep);
    // A pull whose release is taken comes to rest on the nearest item, as a release without a fling does; a
    // press that did not pull chooses nothing.
    new PressHold(this, [this] {
        // Acts only on a tracked press, and clears it so that the coming release is ignored.
        if (!m_pressPoint)
            return;
        m_pressPoint.reset();
        if (std::exchange(m_dragging, false))
            startGlide(CoverFlowDeceleration::fling(m_offset, 0.0, m_count));
    });
}

Carousel::~Carousel() = default;

void Carousel::setDataSource(CarouselDataSource* dataSource)
{
    m_dataSource = dataSource;
    reloadData();
}

void Carousel::setItemSize(const QSizeF& size)
{
    m_itemSize = size;
    layoutItems();
}

CoverFlowLayout Carousel::layout() const
{
    return CoverFlowLayout(QSizeF(size()), m_itemSize);
}

void Carousel::reloadData()
{
    // A negative count from the data source counts as none.
    m_count = m_dataSource ? std::max(0, m_dataSource->numberOfItemsInCarousel(this)) : 0;
    // Every view goes to the pool, so each placed item is asked for anew.
    for (const QPointer<QWidget>& view : std::as_const(m_itemViews)) {
        if (view) {
            view->hide();
            m_reusePool.append(view);
        }
    }
    m_itemViews.clear();
    m_glide.reset();
    m_glideTimer.stop();
    // With 5 items the offset lies within 0 to 4; with none, it is 0.
    m_offset = std::clamp(m_offset, 0.0, std::max(0.0, m_count - 1.0));
    layoutItems();
}

int Carousel::currentItemIndex() const
{
    return CoverFlowLayout::restingIndex(m_offset, m_count);
}

QWidget* Carousel::itemViewAtIndex(int index) const
{
    return m_itemViews.value(index);
}

QList<QWidget*> Carousel::visibleItemViews() const
{
    QList<QWidget*> views;
    for (const QPointer<QWidget>& view : m_itemViews) {
        if (view)
            views.append(view);
    }
    return views;
}

void Carousel::scrollToItemAtIndex(int index, bool animated)
{
    const int target = CoverFlowLayout::restingIndex(index, m_count);
    if (!animated) {
        m_glide.reset();
        m_glideTimer.stop();
        setOffset(target);
        return;
    }
    startGlide(CoverFlowDeceleration(m_offset, target, CoverFlowDeceleration::kJump));
}

void Carousel::setOffset(double offset)
{
    m_offset = offset;
    layoutItems();
}

void Carousel::layoutItems()
{
    const QList<CoverFlowLayout::Placement> placements = layout().placements(m_offset, m_count);
    QList<int> wanted;
    for (const CoverFlowLayout::Placement& p : placements)
        wanted.append(p.index);
    // Views of items no longer placed go to the pool; placed items without a view are loaded.
    const CoverFlowReuse::Plan plan = CoverFlowReuse::plan(m_itemViews.keys(), wanted);
    for (int index : plan.recycle) {
        QPointer<QWidget> view = m_itemViews.take(index);
        if (view) {
            view->hide();
            m_reusePool.append(view);
        }
    }
    for (int index : plan.load) {
        if (!m_dataSource)
            break;
        QPointer<QWidget> reusing;
        // Pool entries whose widgets were deleted are null and are passed over.
        while (!reusing && !m_reusePool.isEmpty())
            reusing = m_reusePool.takeLast();
        QWidget* view = m_dataSource->carouselViewForItemAtIndex(this, index, reusing);
        // A pooled view that the data source did not return is deleted rather than kept.
        if (reusing && view != reusing)
            reusing->deleteLater();
        if (!view)
            continue;
        view->setParent(this);
        // Item views let the mouse through, so presses and drags reach the carousel.
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_itemViews.insert(index, view);
    }
    const double h = height();
    for (const CoverFlowLayout::Placement& p : placements) {
        QWidget* view = m_itemViews.value(p.index);
        if (!view)
            continue;
        // Placements are y-up frames, turned into Qt's y-down geometry against the widget's
        // height.
        view->setGeometry(SpecGeometry::toQt(p.frame, h).toRect());
        view->show();
        view->raise();
    }
}

void Carousel::startGlide(const CoverFlowDeceleration& glide)
{
    m_glide = glide;
    m_glideClock.start();
    // The first step runs at once; the timer starts only if that step did not finish the glide.
    glideStep();
    if (m_glide)
        m_glideTimer.start();
}

void Carousel::glideStep()
{
    if (!m_glide) {
        m_glideTimer.stop();
        return;
    }
    const double seconds = m_glideClock.elapsed() / 1000.0;
    // A copy, because a finished glide is reset before its last offset is applied.
    const CoverFlowDeceleration glide = *m_glide;
    if (glide.finishedAt(seconds)) {
        m_glide.reset();
        m_glideTimer.stop();
    }
    setOffset(glide.offsetAt(seconds));
}

double Carousel::velocity(qint64 releaseTime) const
{
    if (m_samples.size() < 2)
        return 0.0;
    const QPair<qint64, double>& last = m_samples.last();
    const QPair<qint64, double>& first = m_samples.first();
    const qint64 ms = last.first - first.first;
    // No speed without a time span, or when the last move came more than 80 ms before the release.
    if (ms <= 0 || releaseTime - last.first > kVelocityWindowMs)
        return 0.0;
    // Items per second: offsets 2.0 and 2.5 sampled 50 ms apart give 10.
    return (last.second - first.second) * 1000.0 / static_cast<double>(ms);
}

void Carousel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A press halts any glide where it stands.
    m_glide.reset();
    m_glideTimer.stop();
    m_pressPoint = event->position();
    m_pressOffset = m_offset;
    m_dragging = false;
    m_samples.clear();
}

void Carousel::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressPoint)
        return;
    // Pulling the pointer up brings later items (which stand below) to the middle.
    const double travel = m_pressPoint->y() - event->position().y();
    // Under 4 points of travel nothing moves; once dragging, every move counts.
    if (!m_dragging && std::abs(travel) < kDragThreshold)
        return;
    m_dragging = true;
    const double low = -kOverpull;
    const double high = std::max(0.0, m_count - 1.0) + kOverpull;
    // Dividing by the item step turns points into items, allowed 0.3 past either end.
    setOffset(std::clamp(m_pressOffset + travel / layout().itemStep(), low, high));
    const auto now = static_cast<qint64>(event->timestamp());
    m_samples.append({now, m_offset});
    // Samples older than 80 ms go, but at least two remain.
    while (m_samples.size() > 2 && now - m_samples.first().first > kVelocityWindowMs)
        m_samples.removeFirst();
}

void Carousel::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressPoint)
        return;
    m_pressPoint.reset();
    if (m_dragging) {
        m_dragging = false;
        startGlide(CoverFlowDeceleration::fling(m_offset, velocity(static_cast<qint64>(event->timestamp())), m_count));
        return;
    }
    const QPointF yUp = SpecGeometry::fromQt(event->position(), height());
    const std::optional<int> chosen = layout().itemAt(yUp, m_offset, m_count);
    if (!chosen)
        return;
    // Scrolls unless the item already rests exactly there; the delegate is told either way.
    if (*chosen != currentItemIndex() || m_offset != *chosen)
        scrollToItemAtIndex(*chosen, true);
    if (m_delegate)
        m_delegate->carouselDidSelectItemAtIndex(this, *chosen);
}

void Carousel::wheelEvent(QWheelEvent* event)
{
    // Only whole notches count; a turn under 120 does nothing and is not carried over.
    const int notches = event->angleDelta().y() / 120;
    if (notches == 0)
        return;
    // During a glide, turns count from its target, so quick turns add up.
    const int from = m_glide ? m_glide->target() : currentItemIndex();
    // Turning the wheel away from the user goes back toward the first item, as a list scrolls up.
    scrollToItemAtIndex(from - notches, true);
}

void Carousel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutItems();
}
