/*
 * Resets the shared cursor if it is empty, then locks cursor changes for longer inside the
 * margin-inset bounds than near the edge.
 */
#include "panels/PopUpCursor.h"

#include "canvas/PTCursor.h"

#include <QRectF>

namespace PopUpCursor {

namespace {

constexpr double kLockInside = 5.0;
constexpr double kLockNearEdge = 0.1;

}  // namespace

void keepArrow(QPointF position, QSizeF size, double margin)
{
    PTCursor& cursor = PTCursor::sharedCursor();
    if (cursor.isEmptyCursor())
        cursor.resetCursor();
    // Example: size 100×50 with margin 10 gives the inner rect from (10,10) to (90,40); a pointer
    // at (5,20) lies outside it and gets the short lock.
    const QRectF inner = QRectF(QPointF(0, 0), size).adjusted(margin, margin, -margin, -margin);
    cursor.lockForTimeSeconds(inner.contains(position) ? kLockInside : kLockNearEdge);
}

}  // namespace PopUpCursor
