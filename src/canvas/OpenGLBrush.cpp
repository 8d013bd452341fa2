/*
 * Turns one smoother answer into dabs for the OpenGL canvas. drawLine fixes one alpha for the
 * whole piece, then walks the samples: it picks each dab's half size from the brush, the pressure
 * or the sample, skips points too close to the last drawn one for spacing tools, and draws a
 * random whole-degree angle for rotating tools. The static helpers answer the per-tool rules and
 * turn a mask picture into a coverage texture.
 */
#include "canvas/OpenGLBrush.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr float kPressureEpsilon = 0.001f;
constexpr int kAngles = 360;
// A piece's last drawn point starts far off the canvas, so its first point is always drawn.
constexpr qreal kNoDrawnPoint = -10000;

}  // namespace

OpenGLBrush::Texture OpenGLBrush::textureFor(BrushType type)
{
    switch (type) {
    case BrushTypeEraser:
    case BrushTypeBrush3:
        return {"brushImage4.png", 8.0f};
    case BrushTypeBrush1:
        return {"brushImage2.png", 2.0f};
    case BrushTypeBrush2:
        return {"brushImage3.png", 3.0f};
    case BrushTypeBrush4:
        return {"brushImage5.png", 5.0f};
    default:
        return {"brushImage1.png", 2.0f};
    }
}

int OpenGLBrush::distanceOfPoint(QPointF a, QPointF b)
{
    return static_cast<int>(std::hypot(a.x() - b.x(), a.y() - b.y()));
}

bool OpenGLBrush::shouldDrawPoint(QPointF point, float size, QPointF oldPoint)
{
    // For a dab of size 9, a point 2.9 pixels away truncates to 2, which is under 3, and is
    // skipped; one 3.2 pixels away gives 3 and is drawn.
    return static_cast<float>(distanceOfPoint(point, oldPoint)) >= size / 3;
}

QImage OpenGLBrush::whiteMask(const QImage& picture)
{
    if (picture.isNull())
        return {};
    QImage mask(picture.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    QPainter painter(&mask);
    painter.drawImage(0, 0, picture);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(mask.rect(), Qt::white);
    return mask;
}

OpenGLBrush::OpenGLBrush(quint32 randomSeed)
    : m_random(randomSeed)
{
}

void OpenGLBrush::setBrushColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    m_red = rgb.redF();
    m_green = rgb.greenF();
    m_blue = rgb.blueF();
}

QColor OpenGLBrush::brushColor() const
{
    return QColor::fromRgbF(m_red, m_green, m_blue, m_alpha);
}

void OpenGLBrush::drawLine(const std::vector<PointsArrayOfQuardCurveLine::Sample>& samples, float pressure,
                           bool sizeEnablePressure, bool opacityEnablePressure, std::vector<TexturedDab>& dabs)
{
    // With opacity 0.8 and brush 3 (divisor 8), every dab of the piece gets 0.1; with opacity
    // pressure on, a pressure of 0.5 halves that to 0.05.
    float alpha = m_alpha / textureFor(m_type).alphaDivisor;
    if (opacityEnablePressure)
        alpha *= pressure;
    const float brushSize = static_cast<float>(m_size);
    const bool sizeFromPressure = std::abs(pressure - 1) > kPressureEpsilon && sizeEnablePressure;
    float half = sizeFromPressure ? brushSize * 0.5f * pressure : brushSize * 0.5f;
    QPointF lastDrawn(kNoDrawnPoint, kNoDrawnPoint);
    for (const auto& sample : samples) {
        const QPointF point(sample.x, sample.y);
        if (resizes(m_type) && !sizeFromPressure)
            half = sample.size * 0.5f;
        if (spaces(m_type)) {
            if (!shouldDrawPoint(point, 2 * half, lastDrawn))
                continue;
            lastDrawn = point;
        }
        // The generator advances only for rotating tools, so a brush made with a given seed
        // repeats its angles for the same dabs.
        const float angle = rotates(m_type) ? static_cast<float>(m_random.bounded(kAngles)) : 0.0f;
        dabs.push_back({point, half, angle, alpha});
    }
}
