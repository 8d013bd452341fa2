#pragma once

#include <QImage>

// The canvas's zoom cursors, 32 x 32: a magnifier with a plus or a minus in its lens. The cursor's hot spot
// is its top-left pixel, so the lens sits in that corner and the handle points away from it.
enum class ZoomCursor { In, Out };

QImage drawZoomCursor(ZoomCursor kind);
