#pragma once

#include <QRectF>

class NavigatorViewController;

// The owner of the zoom navigator. Rectangles are the mark's frame and the whole page's rectangle, both
// y-up in the navigator's thumbnail area.
class NavigatorViewControllerDelegate {
public:
    virtual ~NavigatorViewControllerDelegate() = default;

    virtual void navigatorViewControllerDidFinishLaunching(NavigatorViewController* navigator) = 0;
    // The zoom-mode toggle was pressed: the session's zoom state when it is not 0, else 2.
    virtual void navigatorViewControllerDidChangeZoomState(NavigatorViewController* navigator, int zoomState) = 0;
    // The user moved the mark.
    virtual void navigatorViewControllerDidChangeWithMarkRect(NavigatorViewController* navigator,
                                                              const QRectF& markRect, const QRectF& originRect) = 0;
    // A zoom step ended, or the mark is sent again.
    virtual void navigatorViewControllerDidZoomWithMarkRect(NavigatorViewController* navigator,
                                                            const QRectF& markRect, const QRectF& originRect) = 0;
    virtual void navigatorViewControllerDidReceiveCloseAction(NavigatorViewController* navigator) = 0;
};
