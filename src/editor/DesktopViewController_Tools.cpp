// DesktopViewController: the answers to the tool palette beside the strip.

#include "editor/DesktopViewController.h"

#include "editor/BrushKnobPanel.h"
#include "editor/DrawToolHost.h"
#include "editor/EditorState.h"
#include "panels/DrawToolsViewController.h"
#include "panels/ImageButton.h"

// The palette's 64-bit brush type is narrowed to int for brushSelected.
void DesktopViewController::drawToolsViewControllerDidSelectBrush(DrawToolsViewController*, quint64 brushType)
{
    brushSelected(static_cast<int>(brushType));
}

void DesktopViewController::drawToolsViewControllerDidBeginChange(DrawToolsViewController* palette, float value,
                                                                  DrawToolsSliderType type)
{
    // A drag's first value is applied like any later one, so the brush follows from the first
    // touch.
    drawToolsViewControllerDidChange(palette, value, type);
}

void DesktopViewController::drawToolsViewControllerDidChange(DrawToolsViewController*, float value,
                                                             DrawToolsSliderType type)
{
    // Only the size slider goes to setSize; every other slider type is taken as opacity.
    if (type == DrawToolsSliderTypeSize)
        setSize(value);
    else
        setOpacity(value);
}

// Nothing is left to do when a drag ends: each value was already applied as it changed.
void DesktopViewController::drawToolsViewControllerDidFinishChange(DrawToolsViewController*, float, DrawToolsSliderType)
{
}

void DesktopViewController::drawToolsViewControllerDidUpdateEffect(DrawToolsViewController* palette, bool,
                                                                   DrawToolsSliderType type)
{
    // The palette's toggles are the desk's pressure buttons in sight: each press works the button it
    // stands for, which sets the drawing's pressure flag.
    const bool size = type == DrawToolsSliderTypeSize;
    // The palette's bool is ignored: the button's checked state is copied from the palette's own
    // toggle before the press, so buttonPressed acts on the palette's choice.
    ImageButton* button = size ? brushKnobs()->ecPressureBtn() : brushKnobs()->eoPressureBtn();
    button->setChecked(size ? palette->enableSizePresses() : palette->enableOpacityPresses());
    buttonPressed(button);
}

void DesktopViewController::drawToolsViewControllerBrushColorDidChange(DrawToolsViewController*, const QColor& color)
{
    setDrawViewBrushColor(color);
}

bool DesktopViewController::drawToolsViewControllerGraphToolShouldOpen(DrawToolsViewController*)
{
    // The graph tool is refused while the editor is playing.
    return state() != EditorStatePlaying;
}

void DesktopViewController::drawToolsViewControllerGraphToolDidOpen(DrawToolsViewController*)
{
    // An enabled draw-tool button is pressed as if by hand; a disabled one closes the host's open
    // tool instead.
    if (drawToolButton()->isEnabled())
        buttonPressed(drawToolButton());
    else
        m_drawToolHost->closeTool();
}
