/*
 * Paints a wooden button face into `face` on the caller's painter: a shadow only when raised, then
 * a vertical gradient that is darker when pressed, then a dark outline last so it lies over the
 * fill. The painter's pen and brush stay changed.
 */
#include "ButtonFace.h"

#include "SoftShadow.h"
#include "RoundedPath.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

void paintButtonFace(QPainter& painter, const QRectF& face, qreal radius, bool pressed)
{
    const QPainterPath path = roundedRectPath(face, radius);
    if (!pressed)
        paintSoftShadow(painter, path, QPointF(0, 1), 1, QColor(0, 0, 0, 110));
    QLinearGradient fill(0, face.top(), 0, face.bottom());
    fill.setColorAt(0.0, pressed ? QColor(104, 72, 44) : QColor(166, 118, 74));
    fill.setColorAt(1.0, pressed ? QColor(90, 62, 38) : QColor(128, 88, 54));
    painter.fillPath(path, fill);
    painter.setPen(QPen(QColor(44, 30, 18), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}
