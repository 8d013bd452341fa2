#pragma once

#include <QRectF>
#include <QSizeF>

// The repeat-count editor's parts, in y-up numbers from the bottom-left of the view: the count between
// its minus and plus buttons, and Cancel and Done under them.
namespace FrameRepeatViewLayout {

inline constexpr QSizeF kViewSize{220, 108};
inline constexpr QRectF kDecButton{16, 58, 36, 36};
inline constexpr QRectF kCountField{58, 62, 104, 28};
inline constexpr QRectF kAddButton{168, 58, 36, 36};
inline constexpr QRectF kCancelButton{16, 12, 90, 32};
inline constexpr QRectF kDoneButton{114, 12, 90, 32};

}  // namespace FrameRepeatViewLayout
