/*
 * Holds the current tool, colour, opacity and size, and turns stroke samples into dabs, each with
 * a centre, size, opacity, mask copy and draw type. Tool and colour changes only mark the mask for
 * reloading; the mask cache is rebuilt through the loader on the first masks() or ringImage() call
 * after them. drawLine spaces dabs along the smoother's samples. The fountain pen keeps three
 * points, which addPoint moves on, lays dabs along a quadratic curve through them and eases its
 * size towards a target set by speed.
 */
#include "canvas/BrushEngine.h"

#include "canvas/CanvasGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRotatedCopies = 7;
constexpr float kSpacing = 0.125f;
constexpr float kPressureEpsilon = 0.001f;
// A stroke piece's last placed dab starts far off the canvas, so its first point is always placed.
constexpr qreal kNoPlacedDab = -10000;

// The extent of a piece's dab centres, with negative coordinates counted as 0.
class TouchedExtent {
public:
    void add(qreal x, qreal y)
    {
        x = std::max<qreal>(x, 0);
        y = std::max<qreal>(y, 0);
        m_minX = std::min(m_minX, x);
        m_minY = std::min(m_minY, y);
        m_maxX = std::max(m_maxX, x);
        m_maxY = std::max(m_maxY, y);
        m_any = true;
    }
    QRectF rect(qreal largestDab) const
    {
        return m_any ? CanvasGeometry::touchedRect(m_minX, m_minY, m_maxX, m_maxY, largestDab) : QRectF();
    }

private:
    // Minimums start at the drawing's far edge and maximums at 0, so added centres pull them in;
    // m_any keeps an extent with no points from producing a rectangle.
    qreal m_minX = CanvasGeometry::kDrawingWidth;
    qreal m_minY = CanvasGeometry::kDrawingHeight;
    qreal m_maxX = 0;
    qreal m_maxY = 0;
    bool m_any = false;
};

}  // namespace

BrushEngine::BrushEngine(MaskLoader loader, quint32 randomSeed)
    : m_loader(std::move(loader))
    , m_random(randomSeed)
{
    setBrushType(BrushTypePen);
}

void BrushEngine::setBrushType(BrushType brushType)
{
    m_brushType = brushType;
    const BrushTraits& traits = BrushTraits::of(brushType);
    // A tool without a mask name leaves m_stroke and the masks as they were, so m_stroke only ever
    // moves to traits that have a mask.
    if (!traits.maskName)
        return;
    m_stroke = &traits;
    reloadBrushImage();
}

void BrushEngine::setBrushColor(const QColor& color)
{
    m_brushColor = color;
    if (BrushTraits::of(m_brushType).maskName)
        reloadBrushImage();
}

void BrushEngine::reloadBrushImage()
{
    // Only the request is stored; the loader runs on the next masks() or ringImage() call, so
    // several tool and colour changes in a row load one mask.
    m_pendingMaskName = m_stroke->maskName;
    m_pendingMaskColor = m_brushColor;
    m_masksPending = true;
}

void BrushEngine::loadPendingMasks() const
{
    if (!m_masksPending)
        return;
    m_masksPending = false;
    m_maskImage = m_loader(QString::fromLatin1(m_pendingMaskName));
    m_masks.reloadBrushImage(m_maskImage, m_pendingMaskColor);
}

BrushMaskCache& BrushEngine::masks()
{
    loadPendingMasks();
    return m_masks;
}

const BrushMaskCache& BrushEngine::masks() const
{
    loadPendingMasks();
    return m_masks;
}

QImage BrushEngine::ringImage() const
{
    const BrushTraits& traits = BrushTraits::of(m_brushType);
    if (!traits.maskName)
        return {};
    loadPendingMasks();
    if (!traits.tintedRing)
        return m_maskImage;
    return m_masks.isEmpty() ? QImage() : m_masks.brushImageCopy(0);
}

int BrushEngine::brushImage(bool rotate)
{
    return rotate ? static_cast<int>(m_random.generate() % kRotatedCopies) + 1 : 0;
}

float BrushEngine::distanceOfPoint(QPointF a, QPointF b)
{
    // The distance is truncated to whole pixels, so 15.9 counts as 15.
    return std::abs(std::trunc(static_cast<float>(std::hypot(a.x() - b.x(), a.y() - b.y()))));
}

bool BrushEngine::shouldDrawPoint(QPointF point, float size, QPointF oldPoint)
{
    // Dabs are spaced at an eighth of their size: a 128-pixel dab needs its centre at least 16
    // pixels from the last placed one.
    return distanceOfPoint(point, oldPoint) >= size * kSpacing;
}

QRectF BrushEngine::drawLine(const std::vector<PointsArrayOfQuardCurveLine::Sample>& samples, float pressure,
                             bool sizeEnablePressure, bool opacityEnablePressure, std::vector<Dab>& dabs)
{
    // The tool's alphaDegree divides the opacity; pressure then scales it when opacity follows
    // pressure.
    float alpha = m_alpha / m_stroke->alphaDegree;
    if (opacityEnablePressure)
        alpha *= pressure;
    // Pressure sets the size only when it differs from 1 by more than 0.001. Otherwise the
    // smoother's widths are used if the tool follows them, else the plain brush size.
    const bool sizeFromPressure = std::abs(pressure - 1) > kPressureEpsilon && sizeEnablePressure;
    const bool sizeFromWidths = sizeEnablePressure && m_stroke->followsWidths;
    const float brushSize = static_cast<float>(m_brushSize);

    QPointF lastPlaced(kNoPlacedDab, kNoPlacedDab);
    TouchedExtent extent;
    float largest = 0;
    for (const auto& sample : samples) {
        const QPointF point(sample.x, sample.y);
        const float size = sizeFromPressure ? brushSize * pressure : (sizeFromWidths ? sample.size : brushSize);
        // Tools without spacing get a dab on every sample.
        if (!m_stroke->enableDis || shouldDrawPoint(point, size, lastPlaced)) {
            dabs.push_back({point, size, alpha, brushImage(m_stroke->enableRotate), drawType()});
            lastPlaced = point;
            largest = std::max(largest, size);
        }
        // Every sample widens the extent, placed or not, while the margin comes only from the
        // largest placed dab.
        extent.add(sample.x, sample.y);
    }
    return extent.rect(largest);
}

void BrushEngine::beginFountainPen(QPointF point)
{
    m_preSize = static_cast<float>(m_brushSize) / 3;
    m_previousLocation = point;
    m_control = point;
    m_location = point;
}

void BrushEngine::addPoint(QPointF point)
{
    m_previousLocation = m_control;
    m_control = m_location;
    m_location = point;
}

QRectF BrushEngine::drawFountainPen(std::vector<Dab>& dabs)
{
    const float s = static_cast<float>(m_brushSize);
    const float dist = std::ceil(static_cast<float>(std::hypot(m_location.x() - m_previousLocation.x(),
                                                               m_location.y() - m_previousLocation.y())));
    if (dist < 1)
        return {};
    // About 1.2 curve steps per pixel of distance from P to L. Under 2 steps nothing is drawn, and
    // the points and size stay as they were.
    const int n = static_cast<int>(dist * 1.2f);
    if (n < 2)
        return {};

    // The size aims thinner the faster the pen moves, but never jumps far from the last size.
    float target = std::max(s / 4, std::min(20 * s / static_cast<float>(n), s));
    const float previous = m_preSize;
    const float quarter = s / 4;
    // Example with s = 40: a slow move gives n = 20 and target 20 * 40 / 20 = 40. From a previous
    // 13.33 that is more than 10 over, and the gap is at least 2.1, so the target becomes 13.33 +
    // 10 / 1.5 = 20.
    const float damping = std::abs(target - previous) < 2.1f ? 1.2f : 1.5f;
    if (target > previous + quarter)
        target = previous + quarter / damping;
    else if (target < previous - quarter)
        target = previous - quarter / damping;

    TouchedExtent extent;
    float largest = 0;
    if (n < 4) {
        // Too short for dabs: the control point is set back to P, yet the size still moves to the
        // target below.
        m_control = m_previousLocation;
    } else {
        // Dabs cover the first half of the curve from P towards L; the next curve starts at the last dab.
        const int half = n / 2;
        const float increment = 1.0f / static_cast<float>(n);
        float t = 0;
        QPointF last = m_control;
        for (int i = 1; i < half; ++i) {
            // t reaches i / n, so it stops just under 0.5.
            t += increment;
            const qreal u = 1 - t;
            last = u * u * m_previousLocation + 2 * t * u * m_control + t * t * m_location;
            const float step = (target - previous) / static_cast<float>(half - 1);
            // Sizes run linearly from previous to target over half - 1 steps and reach the target
            // at i = half - 1, then are drawn at two thirds. For example, n = 60 gives 29 dabs.
            const float size = (static_cast<float>(i) * step + previous) / 1.5f;
            // Unlike drawLine, this opacity is not divided by alphaDegree or scaled by pressure.
            dabs.push_back({last, size, m_alpha, brushImage(m_stroke->enableRotate), drawType()});
            extent.add(last.x(), last.y());
            largest = std::max(largest, size);
        }
        m_control = last;
    }
    m_preSize = target;
    return extent.rect(largest);
}
