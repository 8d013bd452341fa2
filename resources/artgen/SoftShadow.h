#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>

class QPainter;

// Paints a blurred silhouette of `shape` (a soft drop shadow) in `color`, moved by `offset`; the caller paints
// the object itself on top afterwards.
void paintSoftShadow(QPainter& painter, const QPainterPath& shape, QPointF offset, int radius, const QColor& color);
