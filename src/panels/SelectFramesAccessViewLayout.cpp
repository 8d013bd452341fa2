/*
 * Places four elements on one line, each starting (viewHeight - 20) / 2 up.
 */
#include "panels/SelectFramesAccessViewLayout.h"

namespace SelectFramesAccessViewLayout {

Frames frames(double viewHeight)
{
    const double y0 = (viewHeight - 20) / 2;
    return {QRectF(0, y0, 100, 20), QRectF(100, y0, 200, 26), QRectF(350, y0, 100, 20), QRectF(450, y0, 40, 20)};
}

}  // namespace SelectFramesAccessViewLayout
