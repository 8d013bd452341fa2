#pragma once

#include <QPainterPath>
#include <QRectF>

// The outline of a card, board or button face: the shape most of the art is cut from, filled and shadowed alike.
QPainterPath roundedRectPath(const QRectF& rect, qreal radius);
