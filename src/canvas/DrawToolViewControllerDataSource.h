#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QTransform>

#include <optional>

class DrawToolViewController;

// What the clip tool reads from the desk. Rectangles are window content coordinates (y-up).
class DrawToolViewControllerDataSource {
public:
    virtual ~DrawToolViewControllerDataSource() = default;

    // The canvas view's frame.
    virtual QRectF drawToolViewControllerRequestDrawViewFrame(DrawToolViewController* tool) = 0;
    // The current layer.
    virtual QImage drawToolViewControllerRequestOriginImage(DrawToolViewController* tool) = 0;
    // Where the box goes when the stamp area opens.
    virtual QRectF drawToolViewControllerRequestBaseFrame(DrawToolViewController* tool) = 0;
    // How the canvas is turned on the desk: the map from where a point of the canvas shows to where it lies
    // on the unturned canvas frame, in window content coordinates. Identity while the canvas is upright.
    virtual QTransform drawToolViewControllerRequestCanvasTurnBack(DrawToolViewController*) { return {}; }
    // The brush colour and opacity that tint "Shapes" stamps.
    virtual std::optional<QColor> drawToolViewControllerRequestSelectColor(DrawToolViewController*) { return {}; }
    virtual std::optional<float> drawToolViewControllerRequestSelectAlpha(DrawToolViewController*) { return {}; }
};
