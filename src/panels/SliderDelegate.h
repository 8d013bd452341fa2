#pragma once

class Slider;

// The owner of a Slider; the value is the slider's (for the speed slider, frames per second).
class SliderDelegate {
public:
    virtual ~SliderDelegate() = default;

    virtual void sliderDidBeginSlider(Slider* slider, float value) = 0;
    virtual void sliderValueDidChanged(Slider* slider, float value) = 0;
    virtual void sliderDidFinishSlider(Slider* slider, float value) = 0;
};
