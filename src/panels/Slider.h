#pragma once

#include <QWidget>

class SliderDelegate;

// A value slider's common part: a float value in a float range, its own enabled flag, a dragging flag and
// the delegate. It draws nothing and handles no events; its horizontal and vertical forms, which do, are
// the slider family's own. The plain setters store as they are; the drawn forms clamp every setter through
// updateValue.
//
// The enabled flag is the slider's, not the widget's: a disabled slider still takes presses and reports
// the drag (with its value unchanged), which its owner reads through isChanging.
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
    // All three at once: the range collapses to the minimum when the maximum lies below it, and the value
    // is held inside the range.
    virtual void updateValue(float value, float minValue, float maxValue);

    bool enabled() const { return m_enabled; }
    virtual void setEnabled(bool enabled);
    // True from the press to the release of a drag.
    bool isChanging() const { return m_isChanging; }
    void setIsChanging(bool changing) { m_isChanging = changing; }

    SliderDelegate* delegate() const { return m_delegate; }
    // Not owned; the owner clears it before it goes away.
    void setDelegate(SliderDelegate* delegate) { m_delegate = delegate; }

private:
    SliderDelegate* m_delegate = nullptr;
    float m_minValue = 0;
    float m_maxValue = 0;
    float m_value = 0;
    bool m_enabled = false;
    bool m_isChanging = false;
};
