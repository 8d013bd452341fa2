#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

// The editor window's size follows one zoom degree: it is designed at 1280 x 750 and shown at that size
// times the degree, centred on the screen. The limits come from the screen: the window never starts larger
// than the design size, and never grows beyond what the screen holds. The window manager's frame (title bar
// and borders, `margins` around the client area) counts: the whole framed window is what must fit and what
// is centred, while the degree sizes the client area inside it.
class MainWindowGeometry {
public:
    static constexpr QSize kDesignSize{1280, 750};

    struct ZoomLimits {
        float min = 1.0f;
        float max = 1.0f;
    };

    // From the screen's usable size (without panels and bars) less the frame: c = min(W / 1280, H / 750);
    // the minimum is c when the design size does not fit, 1 otherwise; the maximum is c.
    static ZoomLimits zoomLimits(const QSize& screen, const QMargins& margins = QMargins());
    // The window's client rectangle at a zoom degree, its frame centred in the screen's usable area (screen
    // coordinates, origin of that area included, so a second screen left or above the first one is kept).
    // The client is never smaller than `minimum` (what the window's controls need); on a screen too small
    // even for that, the frame's top-left corner stays on the screen, so the title bar can still be grabbed.
    static QRect frame(const QRect& screen, double zoom, const QSize& minimum = QSize(),
                       const QMargins& margins = QMargins());
    // A client rectangle moved, as little as it takes, so that the framed window lies in the screen's usable
    // area; where the framed window is larger than the area, its top-left corner stays in it.
    static QRect keptOnScreen(const QRect& client, const QRect& screen, const QMargins& margins = QMargins());
};
