/*
 * Decides which painted desk control a press lands on, and which way a roller drag turns the page.
 * The size and opacity bars are fixed rectangles designed for a 1280-wide desk and scaled by the
 * desk's width. The page slider takes its track from PageSlider and a 28-point height scaled the
 * same way.
 */
#include "editor/DeskHitTest.h"

#include "editor/PageSlider.h"

namespace {

constexpr double kDeskDesignWidth = 1280;
constexpr double kFullPageDesignWidth = 800;
constexpr double kPageSliderHeight = 28;
constexpr double kRollerThreshold = 10;

QRectF scaled(const QRectF& design, double k)
{
    return {design.x() * k, design.y() * k, design.width() * k, design.height() * k};
}

}  // namespace

QRectF DeskHitTest::sizeBarRect(double deskWidth)
{
    return scaled({1110, 390, 28, 200}, deskWidth / kDeskDesignWidth);
}

QRectF DeskHitTest::opacityBarRect(double deskWidth)
{
    return scaled({1066, 390, 28, 200}, deskWidth / kDeskDesignWidth);
}

QRectF DeskHitTest::pageSliderRect(bool fullScreen, const QRectF& fullPage, const QSizeF& desk)
{
    const PageSliderTrack track = PageSlider::track(fullScreen, fullPage, desk);
    // Full screen scales by the page's width over 800, the desk by its width over 1280: a 640-wide
    // desk gives u = 0.5 and a 14-point slider.
    const double u = fullScreen ? fullPage.width() / kFullPageDesignWidth : desk.width() / kDeskDesignWidth;
    return {track.x0, track.y, track.length, kPageSliderHeight * u};
}

bool DeskHitTest::contains(const QRectF& rect, QPointF point)
{
    // Half-open: a point at x + width or y + height falls outside, so touching controls never
    // share a press.
    return point.x() >= rect.left() && point.x() < rect.right() && point.y() >= rect.top()
           && point.y() < rect.bottom();
}

DeskControl DeskHitTest::controlAt(QPointF point, const QSizeF& desk, bool fullScreen, const QRectF& fullPage,
                                   const DeskControlsShown& shown)
{
    // The roller is tested first, so where it overlaps a bar or the slider it takes the press.
    if (!shown.roller.isEmpty() && contains(shown.roller, point))
        return DeskControl::Roller;
    if (shown.bars && contains(sizeBarRect(desk.width()), point))
        return DeskControl::SizeBar;
    if (shown.bars && contains(opacityBarRect(desk.width()), point))
        return DeskControl::OpacityBar;
    if (shown.pageSlider && contains(pageSliderRect(fullScreen, fullPage, desk), point))
        return DeskControl::PageSlider;
    return DeskControl::None;
}

std::optional<bool> DeskHitTest::rollerPagesForward(QPointF start, QPointF end)
{
    // In y-up numbers a rise from 100 to 115 (15 > 10) gives false; a move of exactly 10 gives
    // nullopt.
    if (end.y() - start.y() > kRollerThreshold)
        return false;
    if (start.y() - end.y() > kRollerThreshold)
        return true;
    return std::nullopt;
}
