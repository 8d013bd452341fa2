#pragma once

#include <QColor>
#include <QRectF>

class PTColorSelectedViewController;
class QWidget;

// The owner of a swatch bar; every message is optional.
class PTColorSelectedViewControllerDelegate {
public:
    virtual ~PTColorSelectedViewControllerDelegate() = default;

    virtual void setDrawViewBrushColor(const QColor&) {}
    virtual void colorSelectedViewControllerShouldShowColorTicketsViewRect(PTColorSelectedViewController*,
                                                                           const QRectF&) {}
    virtual void colorSelectedViewControllerShouldShowColorTicketsViewInView(PTColorSelectedViewController*,
                                                                             QWidget*) {}
};
