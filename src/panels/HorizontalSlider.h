#pragma once

#include "panels/ImageSlider.h"

// The slider that runs left to right: a thin track with a knob, the minimum at the left.
class HorizontalSlider : public ImageSlider {
    Q_OBJECT

public:
    explicit HorizontalSlider(QWidget* parent = nullptr);
};
