#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

// Where the alert's parts sit, in y-up numbers from the bottom-left of the alert's view.
namespace AlertViewLayout {

// The view as designed; its window adds a 22-point band that the view grows into at the top.
inline constexpr QSizeF kViewSize{380, 190};
inline constexpr double kWindowExtraHeight = 22;
inline constexpr QSizeF kButtonSize{120, 36};
// The card's rounded corners, as its artwork draws them.
inline constexpr double kCornerRadius = 10;
// What a tall alert leaves of the screen above and below it.
inline constexpr int kScreenMargin = 24;

struct Frames {
    QRectF title;
    QRectF message;
    QRectF cancelButton;
    QRectF okButton;
};

// The width of the message at the designed size, and the view that fits a message needing `messageHeight`
// points at that width: the designed view, taller by what the message needs beyond its designed frame.
double messageWidth();
QSizeF fittedViewSize(double messageHeight);
// The same, no taller than `mostHeight` (the screen's room, less the window's band) and never shorter than
// designed: a message that needs more scrolls in its frame, so the buttons stay on the screen.
QSizeF fittedViewSize(double messageHeight, double mostHeight);
// The frames for a view of the given size. With both buttons, cancel sits left of OK; with one, it is
// centred at a height equal to its own height.
Frames frames(const QSizeF& view, bool hasCancel, bool hasOk);
// The window's content rectangle for a view of the given size centred on a point; both y-up, in screen
// coordinates.
QRectF windowRect(const QPointF& centre, const QSizeF& view);

}  // namespace AlertViewLayout
