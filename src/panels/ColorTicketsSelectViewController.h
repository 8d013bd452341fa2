#pragma once

#include "panels/PanelViewController.h"

// The one palette list, from which a swatch bar takes its palette. The list itself is the panel's own
// interface, still to come. Main thread only.
class ColorTicketsSelectViewController : public PanelViewController {
    Q_OBJECT

public:
    static ColorTicketsSelectViewController& sharedColorTicketsViewController();

    explicit ColorTicketsSelectViewController(QObject* parent = nullptr);

    // Hides the list; the flag is not used.
    virtual void closeSwatches(bool animated);
};
