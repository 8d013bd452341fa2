/*
 * Runs a scrolling container: a background, a bounds view holding the content view, and a
 * horizontal and a vertical bar, each built from a stretched track, two end caps and a knob. All
 * position math lives in m_geometry; this controller feeds it the container's size, wheel notches
 * and knob drags, and applyGeometry then turns its frames into Qt geometry, each against its own
 * parent's height. Setters lay out at once, while wheel turns and drag moves only ask m_pacer,
 * whose callback runs applyGeometry. The container is made here without a parent; the host adopts
 * it, and if the host deletes it, forgetViews drops every child pointer.
 */
#include "panels/ScrollVC.h"

#include "canvas/PressHold.h"

#include "panels/ImageView.h"
#include "platform/Resources.h"
#include "platform/SpecGeometry.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <QWheelEvent>
#include <QWidget>

namespace {

// The bar thickness is the vertical bar's width and the horizontal bar's height; the caps and the
// knob of the horizontal bar are placed with it as their parent's height.
constexpr double kBar = ScrollVCGeometry::kBarThickness;
// The bars' end images are this long; the track image stretches between them.
constexpr double kEndLength = 6;
// Art is drawn at twice the point size; the knobs keep their rounded ends over any length.
constexpr int kArtScale = 2;
// Horizontal knobs cap 12 points at their left and right ends, vertical knobs at their top and
// bottom.
const QMargins kHorizontalKnobCaps(12, 0, 12, 0);
const QMargins kVerticalKnobCaps(0, 12, 0, 12);

QImage art(const char* name)
{
    QImage image = Resources::image(QString::fromLatin1(name));
    // A device pixel ratio of 2 makes, for example, a 24-pixel-wide image lay out 12 points wide.
    image.setDevicePixelRatio(kArtScale);
    return image;
}

// Converts a frame given against a parent of height parentHeight into Qt's top-left geometry and
// rounds it to whole pixels with toRect.
void place(QWidget* widget, const QRectF& yUp, qreal parentHeight)
{
    widget->setGeometry(SpecGeometry::toQt(yUp, parentHeight).toRect());
}

}  // namespace

ScrollVC::ScrollVC(QObject* parent)
    : QObject(parent)
    , m_view(new QWidget)
    , m_pacer(m_view, [this] {
        applyGeometry();
        return true;
    })
{
    // Sibling widgets stack in creation order: background first, then the content, then the bars
    // above it.
    m_bgIV = new ImageView(m_view);
    m_boundsView = new QWidget(m_view);
    m_contentView = new QWidget(m_boundsView);

    // Within each bar the knob is made last, so it draws over the track and the end caps.
    m_scrollHBarV = new QWidget(m_view);
    m_scrollHBarBGIV = new ImageView(m_scrollHBarV);
    m_scrollHBarLeftIV = new ImageView(m_scrollHBarV);
    m_scrollHBarRightIV = new ImageView(m_scrollHBarV);
    m_scrollHBar = new ImageView(m_scrollHBarV);
    m_scrollHBar->setCaps(kHorizontalKnobCaps);

    m_scrollVBarV = new QWidget(m_view);
    m_scrollVBarBGIV = new ImageView(m_scrollVBarV);
    m_scrollVBarUpIV = new ImageView(m_scrollVBarV);
    m_scrollVBarDownIV = new ImageView(m_scrollVBarV);
    m_scrollVBar = new ImageView(m_scrollVBarV);
    m_scrollVBar->setCaps(kVerticalKnobCaps);

    m_scrollHBarBGIV->setImage(art("scroll_h_bg.png"));
    m_scrollHBarLeftIV->setImage(art("scroll_h_left.png"));
    m_scrollHBarRightIV->setImage(art("scroll_h_right.png"));
    m_scrollHBar->setImage(art("scroll_h_knob.png"));
    m_scrollVBarBGIV->setImage(art("scroll_v_bg.png"));
    m_scrollVBarUpIV->setImage(art("scroll_v_up.png"));
    m_scrollVBarDownIV->setImage(art("scroll_v_down.png"));
    m_scrollVBar->setImage(art("scroll_v_knob.png"));

    // The filter sees the container's resizes, wheel turns and mouse events before the container
    // itself does.
    m_view->installEventFilter(this);
    // Seen before the filter above: a knob drag whose release is taken stops where the knob stands.
    new PressHold(this, m_view, [this] {
        if (!m_geometry.isScroll())
            return;
        m_geometry.scrollBarEndMove();
        applyGeometry();
    });
    // When the container is deleted its children go with it; the image setters and contentSize
    // check the cleared pointers and skip them.
    connect(m_view, &QObject::destroyed, this, &ScrollVC::forgetViews);
    // Seeds the geometry with the starting size and lays out once, so every child has a frame
    // before the first resize.
    m_geometry.setViewSize(m_view->size());
    applyGeometry();
}

ScrollVC::~ScrollVC()
{
    delete m_view;
}

void ScrollVC::forgetViews()
{
    // The host deleted the container's view with its own children: every view of ours went with it.
    m_bgIV = nullptr;
    m_boundsView = nullptr;
    m_contentView = nullptr;
    m_scrollHBarV = nullptr;
    m_scrollHBarBGIV = nullptr;
    m_scrollHBarLeftIV = nullptr;
    m_scrollHBarRightIV = nullptr;
    m_scrollHBar = nullptr;
    m_scrollVBarV = nullptr;
    m_scrollVBarBGIV = nullptr;
    m_scrollVBarUpIV = nullptr;
    m_scrollVBarDownIV = nullptr;
    m_scrollVBar = nullptr;
}

const ScrollVCGeometry& ScrollVC::geometry() const
{
    // Reads sync first, so a container whose size changed without the filter hearing of it is
    // still measured afresh.
    syncViewSize();
    return m_geometry;
}

// Const, yet it updates the geometry; it writes only when the size differs, so a matching size
// leaves the geometry's state untouched.
void ScrollVC::syncViewSize() const
{
    if (m_view && QSizeF(m_view->size()) != m_geometry.viewSize())
        m_geometry.setViewSize(m_view->size());
}

void ScrollVC::setContentSize(const QSizeF& size)
{
    syncViewSize();
    m_geometry.setContentSize(size);
    applyGeometry();
}

QSizeF ScrollVC::contentSize() const
{
    // Once the views are gone, the content size reads as empty.
    return m_contentView ? geometry().contentSize() : QSizeF();
}

float ScrollVC::scrollValue() const
{
    return geometry().scrollValue();
}

void ScrollVC::setScrollValue(float value)
{
    syncViewSize();
    m_geometry.setScrollValue(value);
    applyGeometry();
}

QPointF ScrollVC::contentOffset() const
{
    return geometry().contentOffset();
}

void ScrollVC::setContentOffset(const QPointF& point)
{
    syncViewSize();
    m_geometry.setContentOffset(point);
    applyGeometry();
}

void ScrollVC::scrollMove(const QPointF& delta)
{
    syncViewSize();
    m_geometry.scrollMove(delta);
    applyGeometry();
}

void ScrollVC::setHorizontalValue(double value)
{
    syncViewSize();
    m_geometry.setHorizontalValue(value);
    applyGeometry();
}

void ScrollVC::setVerticalValue(double value)
{
    syncViewSize();
    m_geometry.setVerticalValue(value);
    applyGeometry();
}

void ScrollVC::scrollWheel(const QWheelEvent& event)
{
    // A wheel notch is 120 eighths of a degree; a touchpad reports pixels, taken a tenth at a time so that
    // the content follows the fingers.
    const QPointF notches = !event.pixelDelta().isNull() ? QPointF(event.pixelDelta()) / ScrollVCGeometry::kWheelStep
                                                         : QPointF(event.angleDelta()) / 120.0;
    syncViewSize();
    m_geometry.scrollWheel(notches);
    // The layout waits for the pacer instead of running once per wheel event.
    m_pacer.request();
}

void ScrollVC::setScrollBackgroundImage(const QImage& image)
{
    if (m_bgIV)
        m_bgIV->setImage(image);
}

void ScrollVC::setHorizontalBarBackgroundImage(const QImage& image)
{
    if (m_scrollHBarBGIV)
        m_scrollHBarBGIV->setImage(image);
}

// The end-cap setters ignore a null image and keep the art already set, whereas the background
// setters take a null image as given.
void ScrollVC::setHorizontalBarLeftBarImage(const QImage& image)
{
    if (m_scrollHBarLeftIV && !image.isNull())
        m_scrollHBarLeftIV->setImage(image);
}

void ScrollVC::setHorizontalBarRightBarImage(const QImage& image)
{
    if (m_scrollHBarRightIV && !image.isNull())
        m_scrollHBarRightIV->setImage(image);
}

void ScrollVC::setVerticalBarBackgroundImage(const QImage& image)
{
    if (m_scrollVBarBGIV)
        m_scrollVBarBGIV->setImage(image);
}

void ScrollVC::setVerticalBarUpBarImage(const QImage& image)
{
    if (m_scrollVBarUpIV && !image.isNull())
        m_scrollVBarUpIV->setImage(image);
}

void ScrollVC::setVerticalBarDownBarImage(const QImage& image)
{
    if (m_scrollVBarDownIV && !image.isNull())
        m_scrollVBarDownIV->setImage(image);
}

// Maps a point from the container's Qt coordinates into the geometry's space against the
// container's height; m_view must still exist.
QPointF ScrollVC::specPoint(const QPointF& qtPoint) const
{
    return SpecGeometry::fromQt(qtPoint, m_view->height());
}

bool ScrollVC::eventFilter(QObject* watched, QEvent* event)
{
    // Objects other than the container go to the base filter.
    if (watched != m_view)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Resize:
        // Returning false lets the container handle its own resize as well.
        m_geometry.setViewSize(static_cast<QResizeEvent*>(event)->size());
        applyGeometry();
        return false;
    case QEvent::Wheel:
        // Every wheel turn over the container scrolls it and stops there.
        scrollWheel(*static_cast<QWheelEvent*>(event));
        event->accept();
        return true;
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        // Any left press may start a knob drag; the geometry decides from the point whether a drag
        // began.
        m_geometry.scrollBarBeginMoveWithPoint(specPoint(mouse->position()));
        // A press beside the knobs goes on to whatever holds the container.
        return m_geometry.isScroll();
    }
    case QEvent::MouseMove:
        // Moves and releases with no drag in progress pass through untouched.
        if (!m_geometry.isScroll())
            return false;
        m_geometry.scrollBarMoveWithPoint(specPoint(static_cast<QMouseEvent*>(event)->position()));
        // Drag moves are laid out through the pacer, not once per mouse event.
        m_pacer.request();
        return true;
    case QEvent::MouseButtonRelease:
        if (!m_geometry.isScroll())
            return false;
        // The release ends the drag at its own point and lays out at once, so the final frame
        // never waits on the pacer.
        m_geometry.scrollBarEndMoveWithPoint(specPoint(static_cast<QMouseEvent*>(event)->position()));
        applyGeometry();
        return true;
    default:
        return false;
    }
}

void ScrollVC::applyGeometry()
{
    // A full layout makes any pending pacer request needless, so it is cancelled first; once the
    // host has deleted the container, nothing is placed.
    m_pacer.cancel();
    if (!m_view)
        return;
    const ScrollVCGeometry& g = m_geometry;
    const qreal vh = g.viewSize().height();
    // The background fills the whole container.
    m_bgIV->setGeometry(m_view->rect());
    // Each frame is relative to its own parent: the bounds view against the container's height,
    // the content against the bounds' height.
    place(m_boundsView, g.boundsFrame(), vh);
    place(m_contentView, g.contentFrame(), g.boundsFrame().height());

    const QRectF hBar = g.horizontalBarFrame();
    place(m_scrollHBarV, hBar, vh);
    // A hidden bar is still placed, so it shows at the right size when it appears.
    m_scrollHBarV->setVisible(g.horizontalBarShown());
    m_scrollHBarBGIV->setGeometry(m_scrollHBarV->rect());
    // The left cap sits at x 0 and the right cap ends at the bar's end; for example, a 200-long
    // bar puts the right cap at x 194, with the track under both.
    place(m_scrollHBarLeftIV, QRectF(0, 0, kEndLength, kBar), kBar);
    place(m_scrollHBarRightIV, QRectF(hBar.width() - kEndLength, 0, kEndLength, kBar), kBar);
    place(m_scrollHBar, g.horizontalKnobFrame(), kBar);

    const QRectF vBar = g.verticalBarFrame();
    place(m_scrollVBarV, vBar, vh);
    m_scrollVBarV->setVisible(g.verticalBarShown());
    m_scrollVBarBGIV->setGeometry(m_scrollVBarV->rect());
    // In these frames y counts from the bottom, so the up cap sits at height minus 6 and the down
    // cap at 0; in a 150-high bar the up cap's y of 144 becomes Qt y 0.
    place(m_scrollVBarUpIV, QRectF(0, vBar.height() - kEndLength, kBar, kEndLength), vBar.height());
    place(m_scrollVBarDownIV, QRectF(0, 0, kBar, kEndLength), vBar.height());
    place(m_scrollVBar, g.verticalKnobFrame(), vBar.height());
}
