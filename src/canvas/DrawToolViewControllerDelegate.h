#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

class DrawToolViewController;

// What the clip tool hands the desk. Unanswered optional messages leave the tool's own defaults.
class DrawToolViewControllerDelegate {
public:
    virtual ~DrawToolViewControllerDelegate() = default;

    // A layer-sized picture to composite over the layer: one edit.
    virtual void drawToolViewControllerStamp(DrawToolViewController* tool, const QImage& image) = 0;
    // The whole layer after a cut, to replace the layer with: one edit.
    virtual void drawToolViewControllerCut(DrawToolViewController* tool, const QImage& image) = 0;

    // The frame a move step takes (window content coordinates).
    virtual std::optional<QRectF> drawToolViewControllerShouldMoveFromRect(DrawToolViewController*, const QRectF&,
                                                                           const QRectF&)
    {
        return {};
    }
    virtual void drawToolViewControllerDidMoveFromRect(DrawToolViewController*, const QRectF&, const QRectF&) {}
    // The point the closing box shrinks towards.
    virtual std::optional<QPointF> drawToolViewControllerShouldClose(DrawToolViewController*) { return {}; }
    virtual void drawToolViewControllerDidClose(DrawToolViewController*) {}
    virtual std::optional<float> drawToolViewControllerRequestBrushSizeForLasso(DrawToolViewController*) { return {}; }
    virtual std::optional<float> drawToolViewControllerRequestBrushSizeForRubbing(DrawToolViewController*)
    {
        return {};
    }
    virtual std::optional<float> drawToolViewControllerRequestBrushAlphaForLasso(DrawToolViewController*)
    {
        return {};
    }
    virtual std::optional<float> drawToolViewControllerRequestBrushAlphaForRubbing(DrawToolViewController*)
    {
        return {};
    }
    virtual std::optional<QColor> drawToolViewControllerRequestBrushColorForLasso(DrawToolViewController*)
    {
        return {};
    }
    virtual std::optional<QColor> drawToolViewControllerRequestBrushColorForRubbing(DrawToolViewController*)
    {
        return {};
    }
    // A picture the user chose could not be used; the text says why.
    virtual void drawToolViewControllerDidFail(DrawToolViewController*, const QString&) {}
};
