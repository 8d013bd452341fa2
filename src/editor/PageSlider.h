#pragma once

#include <QRectF>
#include <QSizeF>

// The page slider's track, in the desk's y-up numbers, scaled with the desk: designed for a 1280-point
// wide window, and in full screen along the top of the page, designed over an 800-point wide page.
struct PageSliderTrack {
    qreal x0 = 0;      // where the track starts
    qreal y = 0;       // the track line
    qreal length = 0;  // L
};

// Where a drag puts the knob and which page it previews.
struct PageSliderPosition {
    qreal knobCenter = 0;
    qint64 page = 1;
};

namespace PageSlider {

// The track over the full-screen page (the player area's frame on the board) or of the window (the desk's size).
PageSliderTrack track(bool fullScreen, const QRectF& fullPage, const QSizeF& desk);
// The knob's centre follows the pointer's x inside the track, and the page is that share of the project's
// pages, truncated: the left end is page 1 and the right end the last page. A knob as wide as the track
// previews page 1.
PageSliderPosition positionFor(qreal pointerX, qreal knobWidth, const PageSliderTrack& track, qint64 pageCount);
// The knob's left edge for a page: page 1 at the start of the track, the last page at its end.
qreal knobX(qint64 page, qint64 pageCount, qreal knobWidth, const PageSliderTrack& track);

}  // namespace PageSlider
