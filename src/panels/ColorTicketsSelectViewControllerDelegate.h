#pragma once

class ColorTicketsSelectViewController;

// The swatch bar that opened the palette list.
class ColorTicketsSelectViewControllerDelegate {
public:
    virtual ~ColorTicketsSelectViewControllerDelegate() = default;

    // A palette was loaded into the current colours.
    virtual void colorTicketsSelectViewControllerTicketsDidChange(ColorTicketsSelectViewController* list) = 0;
    // The list went away by its timer or when the editor closed it.
    virtual void colorTicketsSelectViewControllerDidDisapper(ColorTicketsSelectViewController* list) = 0;
};
