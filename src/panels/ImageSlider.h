#pragma once

#include "panels/Slider.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

// A slider drawn from a track image and a knob image along one axis; the horizontal and the vertical
// slider are this with their own axis and artwork. Every setter clamps through updateValue, so the knob
// never leaves the track. The geometry is y-up from the view's bottom-left, as the layout is written: the
// vertical slider's minimum is at the bottom.
//
// Drag: a press starts a drag whether or not the slider is enabled and reports its begin with the value
// before the press, then a change when the press moved the value; every drag event and the release report
// the value; the release ends the drag and reports its finish. Only an enabled slider moves its value.
class ImageSlider : public Slider {
    Q_OBJECT

public:
    enum class Axis { Horizontal, Vertical };

    void setMinValue(float value) override;
    void setMaxValue(float value) override;
    void setValue(float value) override;
    void updateValue(float value, float minValue, float maxValue) override;
    // Disabled, the slider is drawn at half strength.
    void setEnabled(bool enabled) override;

    Axis axis() const { return m_axis; }
    qreal alpha() const { return enabled() ? 1.0 : 0.5; }
    QSizeF sliderSize() const { return m_knobSize; }
    float valueOffsetMax() const { return maxValue() - minValue(); }
    // How far the knob travels along the axis.
    float positionOffsetMax() const;
    // The value under a point of the view (y-up), not yet held inside the range.
    float valueWithOffset(QPointF point) const;
    // The knob's origin (y-up) for a value.
    QPointF offsetWithValue(float value) const;
    QRectF knobFrame() const { return QRectF(offsetWithValue(value()), m_knobSize); }
    QRectF trackFrame() const;

protected:
    // A slider of range 0 to 1 at 0, enabled, drawn with the given artwork.
    ImageSlider(Axis axis, const QImage& track, const QImage& knob, QWidget* parent);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Moves the value to the pointer, while a drag of an enabled slider is under way.
    void acceptEvent(const QMouseEvent* event);
    float along(QPointF point) const { return float(m_axis == Axis::Horizontal ? point.x() : point.y()); }

    Axis m_axis;
    QImage m_track;
    QImage m_knob;
    QSizeF m_knobSize;
};
