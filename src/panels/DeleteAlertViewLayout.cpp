/*
 * Places the chooser's panel and picks how long the cursor stays locked for a point over it.
 */
#include "panels/DeleteAlertViewLayout.h"

namespace DeleteAlertViewLayout {

QRectF panelFrame(const QSizeF& chooser)
{
    return QRectF((chooser.width() - kPanelSize.width()) / 2, (chooser.height() - kPanelSize.height()) / 2,
                  kPanelSize.width(), kPanelSize.height());
}

double cursorLockSeconds(const QPointF& inPanel)
{
    // The inner area runs from (10,10) to (303,155), so a point at (5,80) lies outside it and gets
    // the 0.1-second lock.
    const QRectF inner = QRectF(QPointF(0, 0), kPanelSize).adjusted(kCursorInset, kCursorInset, -kCursorInset,
                                                                     -kCursorInset);
    return inner.contains(inPanel) ? kCursorLockInside : kCursorLockOutside;
}

}  // namespace DeleteAlertViewLayout
