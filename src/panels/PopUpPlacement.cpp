/*
 * Shifts the frame by the least amount that puts it inside the view, clamping its left and top
 * edges.
 */
#include "panels/PopUpPlacement.h"

#include <algorithm>

QRect PopUpPlacement::keptInside(const QRect& frame, const QRect& view)
{
    // With QRect, right()+1 is the view's true edge; a 30-wide frame at x 80 in a 100-wide view
    // moves to x 70, and for a frame wider than the view the max keeps its left at the view's
    // left.
    const int x = std::max(view.left(), std::min(frame.left(), view.right() + 1 - frame.width()));
    const int y = std::max(view.top(), std::min(frame.top(), view.bottom() + 1 - frame.height()));
    return frame.translated(x - frame.left(), y - frame.top());
}
