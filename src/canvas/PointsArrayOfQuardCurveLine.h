#pragma once

#include <QPointF>

#include <array>
#include <vector>

// Turns the raw pointer positions of one stroke into a densely sampled smooth line with a width per sample.
// It keeps the last three input points and samples the quadratic B-spline segment between the midpoints of
// consecutive pairs, one sample wherever the curve has moved a whole pixel along an axis. The width drifts
// towards a target picked from the segment's length: fast pointer motion (long segments) aims thinner,
// slow motion at the full size; `anti` reverses that. Coordinates are canvas pixels.
class PointsArrayOfQuardCurveLine {
public:
    struct Sample {
        float x = 0;
        float y = 0;
        float size = 0;
        bool operator==(const Sample&) const = default;
    };

    // Starts a line for a brush of `size` at `scale`; `anti` reverses the widths.
    void beginOneNewQuardCurveLineWithBrushMaxSize(float size, float scale, bool anti);
    // Takes one input point; true when new samples are ready. `interpolation` makes the second point of a
    // line answer at once, as if it had been sent three times.
    bool canGetQuardCurveLinePointsAfterSendingPoint(QPointF point, bool isEndPoint, bool isInterpolation);
    // The samples of the last answer; valid until the next point is sent.
    const std::vector<Sample>& GetQuardCurveLinePointsWithSizes() const { return m_samples; }

    float brushMaxSize() const { return m_brushMaxSize; }
    float brushSize() const { return m_brushSize; }
    float sizeBase() const { return m_sizeBase; }
    // D1 .. D5, shortest first.
    const std::array<float, 5>& distances() const { return m_distances; }
    // T1 .. T6, the targets for segments up to D1, up to D2, ..., beyond D5.
    const std::array<float, 6>& targetSizes() const { return m_targets; }

private:
    void shift(QPointF point);
    void bSplineLinePointsInfo();
    void searchPoints();
    float targetForLength(float length) const;
    void emitSample(float x, float y, float step);

    float m_brushMaxSize = 0;
    float m_brushSize = 1;
    std::array<QPointF, 3> m_ctrlPoints{};
    int m_ctrlPtCount = 0;
    std::vector<Sample> m_samples;
    std::array<float, 5> m_distances{};
    std::array<float, 6> m_targets{};
    float m_sizeBase = 0;
    bool m_anti = false;
    bool m_isEnd = false;
};
