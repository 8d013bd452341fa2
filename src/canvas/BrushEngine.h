#pragma once

#include "canvas/BrushMaskCache.h"
#include "canvas/BrushTraits.h"
#include "canvas/BrushType.h"
#include "canvas/Dab.h"
#include "canvas/DrawType.h"
#include "canvas/PointsArrayOfQuardCurveLine.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRandomGenerator>
#include <QRectF>
#include <QString>

#include <functional>
#include <vector>

// Turns pieces of a stroke into brush dabs: the tool's traits (BrushTraits: mask, rotation, spacing, opacity
// divisor), the sizes from pressure or the smoother's widths, and the fountain pen's own curve. It answers
// dab lists and the rectangle they touch; BrushMaskCache draws them.
class BrushEngine {
public:
    using MaskLoader = std::function<QImage(const QString& name)>;

    // Masks are looked up by name through `loader` (the bundle's resources in the application).
    explicit BrushEngine(MaskLoader loader, quint32 randomSeed = QRandomGenerator::global()->generate());

    // The fill tool keeps the previous tool's flags and masks; every other tool rebuilds them.
    void setBrushType(BrushType brushType);
    BrushType brushType() const { return m_brushType; }
    void setBrushColor(const QColor& color);
    QColor brushColor() const { return m_brushColor; }
    void setBrushAlpha(float alpha) { m_alpha = alpha; }
    double brushAlpha() const { return m_alpha; }
    void setBrushSize(qint64 size) { m_brushSize = size; }
    qint64 brushSize() const { return m_brushSize; }

    DrawType drawType() const { return BrushTraits::of(m_brushType).drawType; }
    // The flags of the last tool that draws dabs (the fill tool keeps them).
    bool enableRotate() const { return m_stroke->enableRotate; }
    bool enableDis() const { return m_stroke->enableDis; }
    bool anti() const { return m_stroke->anti; }
    float alphaDegree() const { return m_stroke->alphaDegree; }

    // Copy 0 when `rotate` is false, else one of copies 1 to 7 at random.
    int brushImage(bool rotate);
    static float distanceOfPoint(QPointF a, QPointF b);
    static bool shouldDrawPoint(QPointF point, float size, QPointF oldPoint);

    // The dabs of one smoother answer; the rectangle touched (canvas pixels, empty without samples).
    QRectF drawLine(const std::vector<PointsArrayOfQuardCurveLine::Sample>& samples, float pressure,
                    bool sizeEnablePressure, bool opacityEnablePressure, std::vector<Dab>& dabs);

    // The fountain pen: a stroke start resets its three points; each further point moves them on.
    void beginFountainPen(QPointF point);
    void addPoint(QPointF point);
    QRectF drawFountainPen(std::vector<Dab>& dabs);

    BrushMaskCache& masks();
    const BrushMaskCache& masks() const;
    // What the brush ring shows: the eraser's own mask, nothing for the fill tool, else the tinted mask.
    QImage ringImage() const;

private:
    void reloadBrushImage();
    void loadPendingMasks() const;

    MaskLoader m_loader;
    QRandomGenerator m_random;
    // Made from the mask and colour of the last reload when first used: a canvas is set up with one tool
    // and colour after another before anything is drawn, and the window's build need not wait for masks.
    mutable BrushMaskCache m_masks;
    mutable QImage m_maskImage;
    mutable bool m_masksPending = false;
    const char* m_pendingMaskName = nullptr;
    QColor m_pendingMaskColor;
    BrushType m_brushType = BrushTypePen;
    // The traits of the last tool that draws dabs.
    const BrushTraits* m_stroke = &BrushTraits::of(BrushTypePen);
    QColor m_brushColor = QColor(0, 0, 0);
    float m_alpha = 1;
    qint64 m_brushSize = 128;
    QPointF m_previousLocation;
    QPointF m_control;
    QPointF m_location;
    float m_preSize = 0;
};
