#pragma once

#include "panels/DrawToolsSliderType.h"

#include <QColor>
#include <QtGlobal>

class DrawToolsViewController;

// The owner of the full-screen tool palette.
class DrawToolsViewControllerDelegate {
public:
    virtual ~DrawToolsViewControllerDelegate() = default;

    virtual void drawToolsViewControllerDidSelectBrush(DrawToolsViewController* palette, quint64 brushType) = 0;
    virtual void drawToolsViewControllerDidBeginChange(DrawToolsViewController* palette, float value,
                                                       DrawToolsSliderType type) = 0;
    virtual void drawToolsViewControllerDidChange(DrawToolsViewController* palette, float value,
                                                  DrawToolsSliderType type) = 0;
    virtual void drawToolsViewControllerDidFinishChange(DrawToolsViewController* palette, float value,
                                                        DrawToolsSliderType type) = 0;
    // A pressure switch was turned on or off.
    virtual void drawToolsViewControllerDidUpdateEffect(DrawToolsViewController* palette, bool enabled,
                                                        DrawToolsSliderType type) = 0;
    // The palette's swatch bar chose a colour (and where the palette starts, its bar's colour).
    virtual void drawToolsViewControllerBrushColorDidChange(DrawToolsViewController* palette, const QColor& color) = 0;
    virtual bool drawToolsViewControllerGraphToolShouldOpen(DrawToolsViewController* palette) = 0;
    virtual void drawToolsViewControllerGraphToolDidOpen(DrawToolsViewController* palette) = 0;
};
