#include "canvas/PointsArrayOfQuardCurveLine.h"

#include <cmath>
#include <limits>

namespace {

// A segment is sampled at t = 0, 0.01, ... while t <= 10, with u = t / 10 along the curve. t is kept in
// single precision and each step added in double precision; the rounding makes the loop stop just short
// of the segment's end, which the next segment starts from anyway.
constexpr float kLastT = 10.0f;
constexpr double kTStep = 0.01;
constexpr double kUPerT = 0.1;
constexpr int kTypicalSamples = 256;

float floatDistance(QPointF a, QPointF b)
{
    const float dx = static_cast<float>(a.x() - b.x());
    const float dy = static_cast<float>(a.y() - b.y());
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

void PointsArrayOfQuardCurveLine::beginOneNewQuardCurveLineWithBrushMaxSize(float size, float scale, bool anti)
{
    m_brushMaxSize = size * scale;
    m_brushSize = 1;
    m_ctrlPtCount = 0;
    m_isEnd = false;
    m_anti = anti;
    m_samples.clear();
    m_samples.reserve(kTypicalSamples);

    const float e = (std::pow(size / 10.0f, 1.2f) + 1.0f) * 4.0f * scale;
    m_distances = {e, 2 * e, 3 * e, 4.3f * e, 6 * e};

    const double root = std::sqrt(static_cast<double>(size) / 64.0);
    const float g = size < 2 ? 0.0f : static_cast<float>(size / 10.0 * root * scale * root);
    const float m = m_brushMaxSize;
    if (anti)
        m_targets = {2 * g, m - 5 * g, m - 3 * g, m - 2 * g, m - g, m};
    else
        m_targets = {m, m - g, m - 2 * g, m - 3 * g, m - 5 * g, 2 * g};

    // A zero size would divide by zero; an endless spread keeps the width where it is instead.
    m_sizeBase = size > 0 ? static_cast<float>(std::sqrt(64.0 / size) * 150.0)
                          : std::numeric_limits<float>::infinity();
}

bool PointsArrayOfQuardCurveLine::canGetQuardCurveLinePointsAfterSendingPoint(QPointF point, bool isEndPoint,
                                                                              bool isInterpolation)
{
    m_isEnd = isEndPoint;
    if (m_ctrlPtCount == 0) {
        m_ctrlPoints[2] = point;
        m_ctrlPtCount = 1;
        return false;
    }
    // A line whose first steps are short starts at full width; a fast one starts thin and grows.
    if (m_ctrlPtCount <= 2) {
        const float step = floatDistance(point, m_ctrlPoints[2]);
        if (m_brushMaxSize * m_brushMaxSize * 0.5f > step * step || m_brushMaxSize < 3)
            m_brushSize = m_brushMaxSize;
    }
    shift(point);
    if (m_ctrlPtCount <= 2)
        ++m_ctrlPtCount;
    if (m_ctrlPtCount <= 2) {
        if (!isEndPoint && !isInterpolation)
            return false;
        if (!isEndPoint) {
            for (; m_ctrlPtCount < 3; ++m_ctrlPtCount)
                shift(point);
        }
    }
    bSplineLinePointsInfo();
    return true;
}

void PointsArrayOfQuardCurveLine::shift(QPointF point)
{
    m_ctrlPoints = {m_ctrlPoints[1], m_ctrlPoints[2], point};
}

void PointsArrayOfQuardCurveLine::bSplineLinePointsInfo()
{
    m_samples.clear();
    if (m_ctrlPtCount == 3) {
        searchPoints();
        if (m_isEnd) {
            // The closing segment runs from the midpoint of the last two points to the last point itself.
            shift(m_ctrlPoints[2]);
            searchPoints();
        }
    } else if (m_isEnd) {
        for (int i = m_ctrlPtCount; i < 3; ++i)
            shift(m_ctrlPoints[2]);
        searchPoints();
    }
}

float PointsArrayOfQuardCurveLine::targetForLength(float length) const
{
    for (int i = static_cast<int>(m_distances.size()) - 1; i >= 0; --i) {
        if (length > m_distances[static_cast<size_t>(i)])
            return m_targets[static_cast<size_t>(i) + 1];
    }
    return m_targets[0];
}

void PointsArrayOfQuardCurveLine::emitSample(float x, float y, float step)
{
    m_brushSize += step;
    if (m_brushSize < 1)
        m_brushSize = 1;
    if (m_brushSize > m_brushMaxSize)
        m_brushSize = m_brushMaxSize;
    m_samples.push_back({x, y, m_brushSize});
}

void PointsArrayOfQuardCurveLine::searchPoints()
{
    const QPointF p0 = m_ctrlPoints[0];
    const QPointF p1 = m_ctrlPoints[1];
    const QPointF p2 = m_ctrlPoints[2];
    const QPointF m01 = (p0 + p1) / 2;
    const QPointF m12 = (p1 + p2) / 2;

    // The closing segment takes its step by the same rule as every other, from its own length, so the
    // width stays continuous to the stroke's last sample.
    const float step = (targetForLength(floatDistance(m12, m01)) - m_brushSize) / m_sizeBase;

    const float startX = static_cast<float>(m01.x());
    const float startY = static_cast<float>(m01.y());
    const float ax = static_cast<float>(p1.x() - p0.x());
    const float ay = static_cast<float>(p1.y() - p0.y());
    const float bx = static_cast<float>((p0.x() - 2 * p1.x() + p2.x()) / 2);
    const float by = static_cast<float>((p0.y() - 2 * p1.y() + p2.y()) / 2);

    if (m_brushSize >= 1 && m_brushSize <= m_brushMaxSize)
        m_samples.push_back({startX, startY, m_brushSize});
    float lastX = startX;
    float lastY = startY;
    for (float t = 0; t <= kLastT; t = static_cast<float>(t + kTStep)) {
        const double u = t * kUPerT;
        const float x = static_cast<float>(startX + ax * u + bx * u * u);
        const float y = static_cast<float>(startY + ay * u + by * u * u);
        if (std::trunc(x - lastX) != 0 || std::trunc(y - lastY) != 0) {
            emitSample(x, y, step);
            lastX = x;
            lastY = y;
        }
    }
}
