#include "editor/PageSlider.h"

#include <algorithm>

namespace {

constexpr qreal kWindowDesignWidth = 1280;
constexpr qreal kWindowDesignHeight = 750;
constexpr qreal kWindowTrackX = 200;
constexpr qreal kWindowTrackY = 680;
// The page as designed, and the track over it: from 42 left of it to 42 right of it, 3 above its top.
constexpr qreal kFullScreenPageWidth = 800;
constexpr qreal kFullScreenTrackOverhang = 42;
constexpr qreal kFullScreenTrackAbovePage = 3;
constexpr qreal kTrackLength = 884;

}  // namespace

PageSliderTrack PageSlider::track(bool fullScreen, const QRectF& fullPage, const QSizeF& desk)
{
    if (fullScreen) {
        const qreal k = fullPage.width() / kFullScreenPageWidth;
        return {fullPage.x() - kFullScreenTrackOverhang * k,
                fullPage.y() + fullPage.height() + kFullScreenTrackAbovePage * k, kTrackLength * k};
    }
    // Along x with the desk's width; its height keeps the track under the title bar.
    const qreal k = desk.width() / kWindowDesignWidth;
    return {kWindowTrackX * k, kWindowTrackY * desk.height() / kWindowDesignHeight, kTrackLength * k};
}

PageSliderPosition PageSlider::positionFor(qreal pointerX, qreal knobWidth, const PageSliderTrack& track,
                                           qint64 pageCount)
{
    const auto half = static_cast<qreal>(static_cast<float>(knobWidth / 2));
    // The upper bound first, then the lower, so that a knob wider than the track sits at its start.
    const qreal center = std::max(std::min(pointerX, track.x0 + track.length - half), track.x0 + half);
    const qreal span = track.length - 2 * half;
    const qreal fraction = span > 0 ? (center - track.x0 - half) / span : 0;
    const auto page = static_cast<qint64>(static_cast<qreal>(pageCount - 1) * fraction + 1);
    return {center, page};
}

qreal PageSlider::knobX(qint64 page, qint64 pageCount, qreal knobWidth, const PageSliderTrack& track)
{
    const qint64 steps = pageCount - 1 > 0 ? pageCount - 1 : 1;
    // Before a project is bound there is no page: the knob waits at the track's start.
    const qint64 step = std::max<qint64>(page - 1, 0);
    return track.x0 + static_cast<qreal>(step) * (track.length - knobWidth) / static_cast<qreal>(steps);
}
