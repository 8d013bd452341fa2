#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

// The desk's painted controls under a press. Everything is in the desk view's y-up numbers. The windowed
// desk's rectangles are designed for a desk 1280 points wide and scale with its width (x, y, width and
// height alike; the page slider's track line follows the desk's height as well); in full screen the page
// slider follows the page on the board (`fullPage`), scaled by its width over 800. A rectangle holds its
// left and bottom edges but not its right and top ones, so that two controls that touch never both take a
// press.
enum class DeskControl { None, Roller, SizeBar, OpacityBar, PageSlider };

// Which painted controls the desk shows now; a control that is not shown takes no press.
struct DeskControlsShown {
    QRectF roller;  // the roller's frame; empty when it is not on the desk
    bool bars = false;
    bool pageSlider = false;
};

namespace DeskHitTest {

QRectF sizeBarRect(double deskWidth);
QRectF opacityBarRect(double deskWidth);
QRectF pageSliderRect(bool fullScreen, const QRectF& fullPage, const QSizeF& desk);
bool contains(const QRectF& rect, QPointF point);

// The control a press at `point` lands on, tested in the order roller, size bar, opacity bar, page slider.
DeskControl controlAt(QPointF point, const QSizeF& desk, bool fullScreen, const QRectF& fullPage,
                      const DeskControlsShown& shown);

// A drag on the roller from `start` to `end` turns a page once it has gone more than 10 points: upwards one
// page back (false), downwards one page on (true); nothing otherwise.
std::optional<bool> rollerPagesForward(QPointF start, QPointF end);

}  // namespace DeskHitTest
