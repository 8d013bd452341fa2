/*
 * Computes the indicator's frames from the view size alone: the spinner and label are centred, and
 * the plate is placed 10 points around both.
 */
#include "panels/ActivityViewLayout.h"

namespace ActivityViewLayout {

namespace {
constexpr double kSpinnerSide = 32;
constexpr double kSpinnerRise = 17;
constexpr QSizeF kLabelSize{200, 25};
constexpr double kLabelDrop = 16;
constexpr double kPlateMargin = 10;
}  // namespace

QRectF spinnerFrame(const QSizeF& view)
{
    // Example: in a 200 x 100 view the spinner sits at (84, 51) and the label at (0, 21.5), with y
    // counted upward.
    return QRectF((view.width() - kSpinnerSide) / 2, (view.height() - kSpinnerSide) / 2 + kSpinnerRise,
                  kSpinnerSide, kSpinnerSide);
}

QRectF labelFrame(const QSizeF& view)
{
    return QRectF((view.width() - kLabelSize.width()) / 2, (view.height() - kLabelSize.height()) / 2 - kLabelDrop,
                  kLabelSize.width(), kLabelSize.height());
}

QRectF plateFrame(const QSizeF& view)
{
    const QRectF parts = spinnerFrame(view).united(labelFrame(view));
    return parts.adjusted(-kPlateMargin, -kPlateMargin, kPlateMargin, kPlateMargin);
}

QRectF viewFrame(const QSizeF& view, bool running)
{
    // Stopped, a 200-wide view moves to x = -400.
    return QRectF(running ? 0 : -2 * view.width(), 0, view.width(), view.height());
}

}  // namespace ActivityViewLayout
