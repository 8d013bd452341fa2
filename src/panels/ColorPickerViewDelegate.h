#pragma once

#include <QColor>

class ColorPickerView;

// The receiver of the eyedropper's samples (the colour panel).
class ColorPickerViewDelegate {
public:
    virtual ~ColorPickerViewDelegate() = default;

    // A sample while the button is down (press and drag).
    virtual void colorPickerViewColorChanging(ColorPickerView* view, const QColor& color) = 0;
    // The sample at the release of the button.
    virtual void colorPickerViewColorDidChange(ColorPickerView* view, const QColor& color) = 0;
    virtual void colorPickerViewDidFinished(ColorPickerView* view) = 0;
};
