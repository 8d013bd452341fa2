#pragma once

#include <QRectF>

class QPainter;

// The wooden face every small desk button shares: a soft shadow while raised, a darker face while pressed,
// and a dark outline.
void paintButtonFace(QPainter& painter, const QRectF& face, qreal radius, bool pressed);
