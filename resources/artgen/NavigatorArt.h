#pragma once

#include <QImage>

// The zoom navigator's card (243 x 182, its tab strip on the right, where the panel stays on screen when
// tucked away) and its three small buttons: the zoom-mode magnifier, closer (plus) and further (minus).
enum class NavigatorGlyph { ZoomMode, Closer, Further };

QImage drawNavigatorBackdrop();
QImage drawNavigatorButton(NavigatorGlyph glyph, bool pressed);
