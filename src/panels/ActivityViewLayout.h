#pragma once

#include <QRectF>
#include <QSizeF>

// Where the busy indicator and its parts sit, in y-up numbers: the spinner 17 points above the centre line
// and the label 16 points below it, inside a view of the given size; the view itself at its superview's
// origin while running and twice its width to the left while stopped.
namespace ActivityViewLayout {

QRectF spinnerFrame(const QSizeF& view);
QRectF labelFrame(const QSizeF& view);
QRectF viewFrame(const QSizeF& view, bool running);
// The plate under the spinner and the label: the indicator runs over the canvas, and dark parts alone
// would vanish in a dark drawing.
QRectF plateFrame(const QSizeF& view);

}  // namespace ActivityViewLayout
