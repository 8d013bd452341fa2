#pragma once

#include <QRectF>

class BackgroundManagerVC;
class QWidget;

// Where the background manager shows its parts. Each placement query gets the rectangle the manager
// proposes and answers the one it should use.
class BackgroundManagerVCDataSource {
public:
    virtual ~BackgroundManagerVCDataSource() = default;

    virtual QRectF backgroundManagerVCShouldShowMenu(BackgroundManagerVC* manager, const QRectF& frame) = 0;
    virtual QRectF backgroundManagerVCShouldShowLibrary(BackgroundManagerVC* manager, const QRectF& frame) = 0;
    virtual QRectF backgroundManagerVCShouldShowColorPickerPanel(BackgroundManagerVC* manager, const QRectF& frame) = 0;
    // The view to which the manager adds its parts.
    virtual QWidget* backgroundManagerVCShouldShowSubview(BackgroundManagerVC* manager) = 0;
};
