#pragma once

#include <QImage>

// Backdrops of the floating layer panel (212 x 217, the panel's window size). The windowed desk's look has a
// wooden tab strip on the left edge, where the panel's title runs and which stays on screen when the panel is
// tucked away; the full-screen look is a darker slate card with a grip in that strip.
enum class LayerPanelLook { Desk, FullScreen };

QImage drawLayerPanelBackdrop(LayerPanelLook look);

// A row's bar (176 x 56), plain or marked as the selected row.
QImage drawLayerBar(bool selected);
// A row's visibility toggle (38 x 42): an open eye when the layer shows, a closed one when it is hidden.
QImage drawLayerVisibleToggle(bool visible);
