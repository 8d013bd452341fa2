#pragma once

class PropertySliderView;

// The owner of a labelled slider: the slider's drag, and the pressure toggle, which it may refuse.
class PropertySliderViewDelegate {
public:
    virtual ~PropertySliderViewDelegate() = default;

    virtual void sliderViewDidBeginSlider(PropertySliderView* slider, float value) = 0;
    virtual void sliderViewValueDidChanged(PropertySliderView* slider, float value) = 0;
    virtual void sliderViewDidFinishSlider(PropertySliderView* slider, float value) = 0;
    virtual bool sliderViewShouldUpdateEffectStatus(PropertySliderView* slider, bool enabled) = 0;
    virtual void sliderViewDidUpdateEffectStatus(PropertySliderView* slider, bool enabled) = 0;
};
