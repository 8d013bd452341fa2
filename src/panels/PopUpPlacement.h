#pragma once

#include <QRect>

// Where a pop-up opens in the view that holds it: at the place its opener asks for, moved as little as it
// takes to lie whole in the view, so that neither the view's edge cuts it nor anything beside the view (a
// side window) covers it. A pop-up larger than the view keeps its top-left corner in it.
namespace PopUpPlacement {

QRect keptInside(const QRect& frame, const QRect& view);

}  // namespace PopUpPlacement
