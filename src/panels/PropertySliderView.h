#pragma once

#include "panels/SliderDelegate.h"

#include <QString>
#include <QWidget>

class ImageButton;
class PropertySliderViewDelegate;
class QLabel;
class VerticalSliderView;

// A vertical slider under its value, with a pressure toggle below: one of the tool palette's two brush
// properties. The setters go through the slider, which clamps, and the label follows every change; the
// slider's reports reach the delegate after the label has caught up. The toggle only reports: it changes
// nothing but its own state, and a delegate that refuses the new state turns it back. Main thread only.
class PropertySliderView : public QWidget, public SliderDelegate {
    Q_OBJECT

public:
    static constexpr int kWidth = 44;

    float minValue() const;
    void setMinValue(float value);
    float maxValue() const;
    void setMaxValue(float value);
    float value() const;
    void setValue(float value);

    bool effectEnable() const;
    void setEffectEnable(bool enabled);

    QLabel* titleLbl() const { return m_titleLbl; }
    VerticalSliderView* slider() const { return m_slider; }
    ImageButton* effectEnabledBtn() const { return m_effectEnabledBtn; }

    PropertySliderViewDelegate* delegate() const { return m_delegate; }
    // Not owned; the owner clears it before it goes away.
    void setDelegate(PropertySliderViewDelegate* delegate) { m_delegate = delegate; }

    void sliderDidBeginSlider(Slider* slider, float value) override;
    void sliderValueDidChanged(Slider* slider, float value) override;
    void sliderDidFinishSlider(Slider* slider, float value) override;

protected:
    // A slider of this range, at `value`, whose label shows the value with `decimals` places.
    PropertySliderView(float minValue, float maxValue, float value, int decimals, QWidget* parent);

private:
    void updateUI();
    void effectAction();

    PropertySliderViewDelegate* m_delegate = nullptr;
    int m_decimals;
    QLabel* m_titleLbl = nullptr;
    VerticalSliderView* m_slider = nullptr;
    ImageButton* m_effectEnabledBtn = nullptr;
};
