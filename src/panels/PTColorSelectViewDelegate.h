#pragma once

class PTColorSelectView;
class QWidget;

// The swatch bar, as its swatches see it.
class PTColorSelectViewDelegate {
public:
    virtual ~PTColorSelectViewDelegate() = default;

    // The swatch's colour was set.
    virtual void colorSelectViewColorDidChange(PTColorSelectView*) {}
    // May the swatch become the selected colour.
    virtual bool colorSelectViewShouldSelect(PTColorSelectView*) { return true; }
    // The swatch became the selected colour.
    virtual void colorSelectViewDidSelect(PTColorSelectView*) {}
    // The view to show the colour panel in; null for the default.
    virtual QWidget* colorSelectViewShouldShow(PTColorSelectView*) { return nullptr; }
};
