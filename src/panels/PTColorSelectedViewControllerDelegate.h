#pragma once

#include <QColor>
#include <QRectF>

#include <optional>

class PTColorSelectedViewController;
class QWidget;

// The owner of a swatch bar (the desk, or the full-screen tool palette); every message is optional.
class PTColorSelectedViewControllerDelegate {
public:
    virtual ~PTColorSelectedViewControllerDelegate() = default;

    // The brush colour has to become this colour.
    virtual void setDrawViewBrushColor(const QColor&) {}
    // Where the palette list goes, in the coordinates of the view that holds it; empty keeps the proposal.
    virtual std::optional<QRectF> colorSelectedViewControllerShouldShowColorTicketsViewRect(
        PTColorSelectedViewController*, const QRectF&)
    {
        return std::nullopt;
    }
    // The view that holds the palette list and the colour panel opened from a swatch; null keeps the
    // proposal.
    virtual QWidget* colorSelectedViewControllerShouldShowColorTicketsViewInView(PTColorSelectedViewController*,
                                                                                 QWidget*)
    {
        return nullptr;
    }
};
