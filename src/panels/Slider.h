#pragma once

#include <QWidget>

class SliderDelegate;

// A value slider's common part: a float value in a float range, a dragging flag and the delegate. It draws
// nothing and handles no events; its horizontal and vertical forms, which do, are the slider family's own.
// Enabling is the widget's.
class Slider : public QWidget {
    Q_OBJECT

public:
    explicit Slider(QWidget* parent = nullptr);

    float minValue() const { return m_minValue; }
    virtual void setMinValue(float value);
    float maxValue() const { return m_maxValue; }
    virtual void setMaxValue(float value);
    float value() const { return m_value; }
    virtual void setValue(float value);
    // True while the knob is being dragged.
    bool isChanging() const { return m_isChanging; }
    void setIsChanging(bool changing) { m_isChanging = changing; }

    SliderDelegate* delegate() const { return m_delegate; }
    // Not owned; the owner clears it before it goes away.
    void setDelegate(SliderDelegate* delegate) { m_delegate = delegate; }

private:
    SliderDelegate* m_delegate = nullptr;
    float m_minValue = 0;
    float m_maxValue = 1;
    float m_value = 0;
    bool m_isChanging = false;
};
