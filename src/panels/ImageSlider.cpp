/*
 * Draws the track and knob images and maps between values and knob positions along one axis, in
 * y-up numbers. Every setter goes through updateValue, which lets the base class store the value
 * and range, then repaints. A left press starts a drag, moves follow it and the release ends it;
 * each step converts the pointer with valueWithOffset and reports to the delegate. A press-hold
 * helper finishes a drag whose release never arrives.
 */
#include "panels/ImageSlider.h"

#include "canvas/PressHold.h"
#include "panels/SliderDelegate.h"
#include "platform/SpecGeometry.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Below this a range or a travel counts as none.
constexpr float kEpsilon = 0.0001f;

}  // namespace

ImageSlider::ImageSlider(Axis axis, const QImage& track, const QImage& knob, QWidget* parent)
    : Slider(parent)
    , m_axis(axis)
    , m_track(track)
    , m_knob(knob)
    , m_knobSize(axis == Axis::Horizontal ? QSizeF(20, 22) : QSizeF(28, 20))
{
    updateValue(0, 0, 1);
    setEnabled(true);
    // A drag whose release is taken ends where the knob stands, as its release there would.
    new PressHold(this, [this] {
        if (!isChanging())
            return;
        setIsChanging(false);
        if (SliderDelegate* d = delegate())
            d->sliderDidFinishSlider(this, value());
    });
}

void ImageSlider::setMinValue(float value)
{
    updateValue(this->value(), value, maxValue());
}

void ImageSlider::setMaxValue(float value)
{
    updateValue(this->value(), minValue(), value);
}

void ImageSlider::setValue(float value)
{
    updateValue(value, minValue(), maxValue());
}

void ImageSlider::updateValue(float value, float minValue, float maxValue)
{
    Slider::updateValue(value, minValue, maxValue);
    update();
}

void ImageSlider::setEnabled(bool enabled)
{
    Slider::setEnabled(enabled);
    update();
}

float ImageSlider::positionOffsetMax() const
{
    // For example, a 200-wide horizontal slider with its 20-wide knob travels 180.
    return m_axis == Axis::Horizontal ? float(width() - m_knobSize.width()) : float(height() - m_knobSize.height());
}

QRectF ImageSlider::trackFrame() const
{
    const qreal w = width();
    const qreal h = height();
    // The track is inset by 10 at each end, half the knob's length along the axis, so it spans
    // from the knob's centre at the minimum to its centre at the maximum.
    return m_axis == Axis::Horizontal ? QRectF(10, (h - 3) / 2, w - 20, 3) : QRectF((w - 28) / 2, 10, 28, h - 20);
}

float ImageSlider::valueWithOffset(QPointF point) const
{
    const float travel = positionOffsetMax();
    // With no travel the result is 0, not the minimum.
    if (travel < kEpsilon)
        return 0;
    const float half = float(m_axis == Axis::Horizontal ? m_knobSize.width() : m_knobSize.height()) / 2;
    // The pointer marks the knob's centre. With a travel of 180 and a range of 0 to 1, x = 100
    // gives (100 − 10) / 180 = 0.5.
    return (along(point) - half) / travel * valueOffsetMax() + minValue();
}

QPointF ImageSlider::offsetWithValue(float value) const
{
    const float range = valueOffsetMax();
    float position = 0;
    if (range >= kEpsilon) {
        // An empty range leaves the knob at 0, and the clamp keeps it within the travel.
        const float held = std::clamp(value, minValue(), maxValue());
        // For example, 0.5 of a 0 to 1 range over a travel of 180 puts the knob's origin at 90 and
        // its centre at 100.
        position = positionOffsetMax() * (held - minValue()) / range;
    }
    if (m_axis == Axis::Horizontal)
        return {position, (height() - m_knobSize.height()) / 2};
    return {(width() - m_knobSize.width()) / 2, position};
}

void ImageSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Both images share the alpha, so a disabled slider is drawn at half strength.
    painter.setOpacity(alpha());
    const qreal h = height();
    if (!m_track.isNull())
        painter.drawImage(SpecGeometry::toQt(trackFrame(), h), m_track);
    if (!m_knob.isNull())
        painter.drawImage(SpecGeometry::toQt(knobFrame(), h), m_knob);
}

void ImageSlider::acceptEvent(const QMouseEvent* event)
{
    if (!enabled() || !isChanging())
        return;
    setValue(valueWithOffset(SpecGeometry::fromQt(event->position(), height())));
}

void ImageSlider::mousePressEvent(QMouseEvent* event)
{
    // Presses of any button are accepted so they do not reach the parent, even those ignored here.
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    setIsChanging(true);
    const float before = value();
    if (SliderDelegate* d = delegate())
        d->sliderDidBeginSlider(this, before);
    acceptEvent(event);
    // A change is reported only when the press moved the value by more than the epsilon.
    if (std::fabs(value() - before) > kEpsilon) {
        if (SliderDelegate* d = delegate())
            d->sliderValueDidChanged(this, value());
    }
}

void ImageSlider::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!isChanging())
        return;
    acceptEvent(event);
    // Reported on every move, even when the value did not change.
    if (SliderDelegate* d = delegate())
        d->sliderValueDidChanged(this, value());
}

void ImageSlider::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (!isChanging() || event->button() != Qt::LeftButton)
        return;
    acceptEvent(event);
    if (SliderDelegate* d = delegate())
        d->sliderValueDidChanged(this, value());
    // The drag is cleared before the finish, so the press-hold helper finds no drag and never
    // finishes it a second time.
    setIsChanging(false);
    if (SliderDelegate* d = delegate())
        d->sliderDidFinishSlider(this, value());
}
