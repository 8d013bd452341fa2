#pragma once

#include <QImage>
#include <QPainter>
#include <QSizeF>

// A transparent image of a size given in points, drawn at twice that size, and a painter that draws in points.
class ArtCanvas {
public:
    static constexpr int kScale = 2;

    explicit ArtCanvas(QSizeF points);

    QPainter& painter() { return m_painter; }
    // Ends the painting and hands the picture over.
    QImage finish();

private:
    QImage m_image;
    QPainter m_painter;
};
