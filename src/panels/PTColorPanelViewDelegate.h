#pragma once

#include <QColor>

class PTColorPanelView;

// Whoever opened the colour panel: it hears every colour the panel offers.
class PTColorPanelViewDelegate {
public:
    virtual ~PTColorPanelViewDelegate() = default;

    // The colour changed while the user works: a wheel point or brightness taken, or an eyedropper sample.
    virtual void colorPanelViewValueChanging(PTColorPanelView* panel, const QColor& color) = 0;
    // A final colour: an eyedropper release, or the panel closed while the eyedropper runs.
    virtual void colorPanelViewValueChanged(PTColorPanelView* panel, const QColor& color) = 0;
};
