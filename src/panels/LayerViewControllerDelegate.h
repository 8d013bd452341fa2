#pragma once

#include <optional>

class LayerViewController;

// The owner of the layer panel. `layType` is one LayType value.
class LayerViewControllerDelegate {
public:
    virtual ~LayerViewControllerDelegate() = default;

    virtual void layerViewControllerDidReceivedUpdateHiddenAction(LayerViewController* panel) = 0;
    virtual void layerViewControllerDidUpdateVisableStatus(LayerViewController* panel, bool visible, int layType) = 0;
    virtual bool layerViewControllerShouldUpdateSelectStatus(LayerViewController* panel, bool selected, int layType) = 0;
    virtual void layerViewControllerDidUpdateSelectStatus(LayerViewController* panel, bool selected, int layType) = 0;
    // The LayType of the layer being edited, which the panel marks again after a row's report; unanswered,
    // the rows keep what they show.
    virtual std::optional<int> layerViewControllerSelectType(LayerViewController*) { return std::nullopt; }
};
