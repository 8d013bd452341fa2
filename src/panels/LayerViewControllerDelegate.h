#pragma once

class LayerViewController;

// The owner of the layer panel. `layType` is one LayType value.
class LayerViewControllerDelegate {
public:
    virtual ~LayerViewControllerDelegate() = default;

    virtual void layerViewControllerDidReceivedUpdateHiddenAction(LayerViewController* panel) = 0;
    virtual void layerViewControllerDidUpdateVisableStatus(LayerViewController* panel, bool visible, int layType) = 0;
    virtual bool layerViewControllerShouldUpdateSelectStatus(LayerViewController* panel, bool selected, int layType) = 0;
    virtual void layerViewControllerDidUpdateSelectStatus(LayerViewController* panel, bool selected, int layType) = 0;
};
