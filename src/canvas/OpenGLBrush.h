#pragma once

#include "canvas/BrushType.h"
#include "canvas/PointsArrayOfQuardCurveLine.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRandomGenerator>

#include <vector>

// One quad of the OpenGL canvas's brush: the brush texture over (centre +- halfSize), turned by `angle`
// degrees (anticlockwise, whole degrees) about the centre, covering at `alpha`.
struct TexturedDab {
    QPointF centre;  // canvas pixels, y up
    float halfSize = 0;
    float angle = 0;
    float alpha = 0;

    bool operator==(const TexturedDab&) const = default;
};

// The OpenGL canvas's own brush, apart from the layer canvas's engine: one texture per tool from its own
// table, each dab a quad of the texture at a random whole angle (except the eraser and brush 4), dabs spaced
// a third of their size apart (except the eraser, brush 3 and brush 4), the opacity divided by the tool's
// divisor. The textures are the mask pictures turned white, coverage only; the brush colour tints them as
// they are drawn.
class OpenGLBrush {
public:
    struct Texture {
        const char* imageName;
        float alphaDivisor;
    };
    static Texture textureFor(BrushType type);
    // The eraser takes coverage away; every other tool paints over.
    static bool erases(BrushType type) { return type == BrushTypeEraser; }
    // Brushes 1 to 5 (and the fill tool) follow the smoother's widths.
    static bool resizes(BrushType type) { return type > BrushTypePen; }
    static bool rotates(BrushType type) { return type != BrushTypeEraser && type != BrushTypeBrush4; }
    static bool spaces(BrushType type)
    {
        return type != BrushTypeEraser && type != BrushTypeBrush3 && type != BrushTypeBrush4;
    }
    // The distance truncated to whole pixels.
    static int distanceOfPoint(QPointF a, QPointF b);
    // A point is drawn at least a third of the dab's size from the last one drawn.
    static bool shouldDrawPoint(QPointF point, float size, QPointF oldPoint);
    // A mask picture as a texture: white, premultiplied, its coverage the picture's alpha.
    static QImage whiteMask(const QImage& picture);

    explicit OpenGLBrush(quint32 randomSeed = QRandomGenerator::global()->generate());

    void setBrushType(BrushType type) { m_type = type; }
    BrushType brushType() const { return m_type; }
    // Only the red, green and blue are kept; the opacity is setBrushAlpha's.
    void setBrushColor(const QColor& color);
    QColor brushColor() const;
    void setBrushAlpha(float alpha) { m_alpha = alpha; }
    float brushAlpha() const { return m_alpha; }
    void setBrushSize(qint64 size) { m_size = size; }
    qint64 brushSize() const { return m_size; }

    // The dabs of one smoother answer (canvas pixels) at a pressure, appended to `dabs`.
    void drawLine(const std::vector<PointsArrayOfQuardCurveLine::Sample>& samples, float pressure,
                  bool sizeEnablePressure, bool opacityEnablePressure, std::vector<TexturedDab>& dabs);

private:
    QRandomGenerator m_random;
    BrushType m_type = BrushTypePen;
    float m_red = 0;
    float m_green = 0;
    float m_blue = 0;
    float m_alpha = 1;
    qint64 m_size = 32;
};
