#pragma once

#include <QRectF>
#include <QSizeF>

// Where the frame action chooser's parts sit, in y-up numbers: the panel relative to the chooser, the rest
// relative to the panel.
namespace DeleteAlertViewLayout {

inline constexpr QSizeF kPanelSize{313, 165};
inline constexpr QRectF kTitle{10, 111.25, 293, 25};
inline constexpr QRectF kDeleteButton{10, -0.5, 137, 83};
inline constexpr QRectF kDeleteLabel{10, 14.5, 137, 20};
inline constexpr QRectF kClearButton{156.5, -0.5, 137, 83};
inline constexpr QRectF kClearLabel{156.5, 14.5, 137, 20};
// The pointer keeps the arrow for this long while it rests this far inside the panel.
inline constexpr double kCursorInset = 10;
inline constexpr double kCursorLockInside = 5.0;
inline constexpr double kCursorLockOutside = 0.1;

// The panel, centred in a chooser of the given size.
QRectF panelFrame(const QSizeF& chooser);
// How long the cursor stays locked for a pointer at a point of the panel's own coordinates.
double cursorLockSeconds(const QPointF& inPanel);

}  // namespace DeleteAlertViewLayout
