#pragma once

#include "model/ProjectDataModel.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRandomGenerator>

// A transparent layer with a few dozen strokes, as a drawn lay looks; the same seed draws the same lay.
inline QImage drawnLay(quint32 seed)
{
    QRandomGenerator random(seed);
    QImage image(gDrawingSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int stroke = 0; stroke < 40; ++stroke) {
        painter.setPen(QPen(QColor::fromRgb(random.generate()), 2 + random.bounded(12), Qt::SolidLine, Qt::RoundCap));
        QPointF at(random.bounded(gDrawingSize.width()), random.bounded(gDrawingSize.height()));
        for (int step = 0; step < 20; ++step) {
            const QPointF next = at + QPointF(random.bounded(60) - 30, random.bounded(60) - 30);
            painter.drawLine(at, next);
            at = next;
        }
    }
    return image;
}
