#pragma once

#include "panels/PropertySliderView.h"

// The brush size, 2 to 128 (64 at first), shown whole.
class SizeSliderView : public PropertySliderView {
    Q_OBJECT

public:
    explicit SizeSliderView(QWidget* parent = nullptr);
};
