#pragma once

class LayerItemView;

// The owner of a layer row. Unanswered, a proposal is taken and a report goes nowhere.
class LayerItemViewDelegate {
public:
    virtual ~LayerItemViewDelegate() = default;

    virtual bool layerItemViewShouldUpdateVisable(LayerItemView*, bool) { return true; }
    virtual void layerItemViewDidUpdateVisable(LayerItemView*, bool) {}
    virtual bool layerItemViewShouldUpdateSelect(LayerItemView*, bool) { return true; }
    virtual void layerItemViewDidUpdateSelect(LayerItemView*, bool) {}
};
