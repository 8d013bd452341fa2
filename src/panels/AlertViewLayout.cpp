/*
 * Places the alert's parts in y-up points from the view's bottom-left: the title hangs from the
 * top, the buttons sit one button height up, and the message takes the room between.
 * fittedViewSize grows the view by what a message needs beyond that room.
 */
#include "panels/AlertViewLayout.h"

#include <algorithm>
#include <cmath>

namespace AlertViewLayout {

namespace {
constexpr double kSideMargin = 24;
constexpr double kTitleTopMargin = 28;
constexpr double kTitleHeight = 28;
// Room for the groove that the card's artwork draws under the title.
constexpr double kTitleGap = 16;
constexpr double kButtonGap = 20;
constexpr double kMessageGap = 8;
}  // namespace

Frames frames(const QSizeF& view, bool hasCancel, bool hasOk)
{
    const double w = view.width();
    const double h = view.height();
    const double bw = kButtonSize.width();
    const double bh = kButtonSize.height();
    Frames f;
    f.title = QRectF(kSideMargin, h - kTitleTopMargin - kTitleHeight, w - 2 * kSideMargin, kTitleHeight);
    // At the designed window, 380 by 212, the title starts at 156 and the message runs from 80 to
    // 140, which gives it 60 points.
    const double messageBottom = 2 * bh + kMessageGap;
    f.message = QRectF(kSideMargin, messageBottom, w - 2 * kSideMargin, f.title.y() - kTitleGap - messageBottom);
    const QRectF centred((w - bw) / 2, bh, bw, bh);
    if (hasCancel && hasOk) {
        // With a 380-wide view, cancel starts at 60 and OK at 200, ten points either side of the
        // middle.
        f.cancelButton = QRectF(w / 2 - kButtonGap / 2 - bw, bh, bw, bh);
        f.okButton = QRectF(w / 2 + kButtonGap / 2, bh, bw, bh);
    } else {
        f.cancelButton = centred;
        f.okButton = centred;
    }
    return f;
}

double messageWidth()
{
    return kViewSize.width() - 2 * kSideMargin;
}

QSizeF fittedViewSize(double messageHeight)
{
    const QSizeF designed(kViewSize.width(), kViewSize.height() + kWindowExtraHeight);
    const double room = frames(designed, true, true).message.height();
    // A message needing 100 points against 60 of room gives 380 by 230; a message that fits keeps
    // 190.
    return QSizeF(kViewSize.width(), kViewSize.height() + std::max(0.0, std::ceil(messageHeight - room)));
}

QSizeF fittedViewSize(double messageHeight, double mostHeight)
{
    const QSizeF fitted = fittedViewSize(messageHeight);
    // For example, 230 with 200.5 of room gives 200, and room under 190 still gives 190.
    return QSizeF(fitted.width(), std::max(kViewSize.height(), std::min(fitted.height(), std::floor(mostHeight))));
}

QRectF windowRect(const QPointF& centre, const QSizeF& view)
{
    // The band only adds height, so in y-up it lies above the centred view.
    return QRectF(centre.x() - view.width() / 2, centre.y() - view.height() / 2, view.width(),
                  view.height() + kWindowExtraHeight);
}

}  // namespace AlertViewLayout
