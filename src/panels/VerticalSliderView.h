#pragma once

#include "panels/ImageSlider.h"

// The slider that runs bottom to top: a groove with a knob, the minimum at the bottom.
class VerticalSliderView : public ImageSlider {
    Q_OBJECT

public:
    explicit VerticalSliderView(QWidget* parent = nullptr);
};
