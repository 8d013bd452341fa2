#pragma once

#include "panels/PropertySliderView.h"

// The brush opacity, 0.1 to 1.0 (1.0 at first), shown to a tenth.
class OpacitySliderView : public PropertySliderView {
    Q_OBJECT

public:
    explicit OpacitySliderView(QWidget* parent = nullptr);
};
