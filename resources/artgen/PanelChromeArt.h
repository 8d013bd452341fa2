#pragma once

#include <QImage>
#include <QSizeF>

#include <cstdint>

// The chrome of the shared widgets, drawn at twice their size in points: the alert's card and buttons, the
// frame action chooser's panel and its two choices, the repeat-count editor's card and buttons, and the
// scroll container's tracks and knobs. The cards are the dark walnut of the floating panels, so that they
// stand out from the light desk; the buttons are a warmer, lighter wood that carries white titles.
enum class ScrollPart { HorizontalTrack, HorizontalLeft, HorizontalRight, HorizontalKnob,
                        VerticalTrack, VerticalUp, VerticalDown, VerticalKnob };
enum class FrameChoice { Delete, Clear };
enum class RepeatSign { Minus, Plus };

// The bare walnut card of the floating panels, for panels that draw their own parts on it.
QImage drawWalnutCard(QSizeF size, double radius, std::uint32_t seed);
QImage drawAlertCard();
QImage drawAlertButton(bool pressed);
QImage drawOptionCard();
QImage drawFrameChoice(FrameChoice choice);
QImage drawRepeatCard();
QImage drawRepeatButton(RepeatSign sign, bool pressed);
QImage drawScrollPart(ScrollPart part);
