#include "app/FileStripLayout.h"

namespace {

constexpr double kNavigatorHeight = 182;
constexpr double kTopMargin = 25;
constexpr double kFrameStripHeight = 252;
constexpr double kMaximumHeight = 423;

}  // namespace

QRectF FileStripLayout::frame(const QSizeF& screen, bool expanded)
{
    const double top = screen.height() - kTopMargin - kNavigatorHeight;
    // On a short screen the strip leaves room for the frame strip along the bottom.
    const double height = top - kFrameStripHeight < kMaximumHeight ? top - kFrameStripHeight : kMaximumHeight;
    return {expanded ? 0.0 : -kTuckedAway, top - height, kWidth, height};
}
