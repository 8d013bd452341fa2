#pragma once

#include "panels/PanelViewController.h"

class PTColorSelectedViewControllerDelegate;

// A swatch bar: the current colour and the palette's swatches, whose view the caller places. The swatches
// are the bar's own interface, still to come. Main thread only.
class PTColorSelectedViewController : public PanelViewController {
    Q_OBJECT

public:
    explicit PTColorSelectedViewController(QObject* parent = nullptr);

    PTColorSelectedViewControllerDelegate* delegate() const { return m_delegate; }
    // Not owned; the owner clears it before it goes away.
    void setDelegate(PTColorSelectedViewControllerDelegate* delegate) { m_delegate = delegate; }

private:
    PTColorSelectedViewControllerDelegate* m_delegate = nullptr;
};
