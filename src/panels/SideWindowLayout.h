#pragma once

#include <QRectF>
#include <QSizeF>

// Where the desk puts its floating panels on a screen, y-up inside the screen (origin at its
// bottom-left). Tucked away, a panel stays on screen by its tab only.
namespace SideWindowLayout {

// The layer panel, 212 x 217 at the right edge, its top 207 below the screen's top on the desk (525 in
// full screen); tucked away only its left 25 show.
QRectF layerPanelFrame(const QSizeF& screen, bool shown, bool fullScreen);
// The navigator, 243 x 182 at the left edge, its top 25 below the screen's top; tucked away only its
// right 25 show.
QRectF navigatorFrame(const QSizeF& screen, bool shown);

}  // namespace SideWindowLayout
