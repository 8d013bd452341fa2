#pragma once

// Brush mask pictures made in code for the canvas tests and benchmarks, so that neither depends on the
// bundle's artwork. Test code only.

#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>

namespace TestBrushMasks {

constexpr int kMaskSize = 192;

// A round tip: fully opaque out to `solidFraction` of the radius, fading to nothing at the rim.
inline QImage roundMask(double solidFraction)
{
    QImage mask(kMaskSize, kMaskSize, QImage::Format_ARGB32);
    const double radius = kMaskSize / 2.0;
    for (int row = 0; row < kMaskSize; ++row) {
        auto* line = reinterpret_cast<QRgb*>(mask.scanLine(row));
        for (int x = 0; x < kMaskSize; ++x) {
            const double r = std::hypot(x + 0.5 - radius, row + 0.5 - radius) / radius;
            const double fade = solidFraction >= 1 ? (r <= 1 ? 1.0 : 0.0)
                                                   : std::clamp((1 - r) / (1 - solidFraction), 0.0, 1.0);
            line[x] = qRgba(0, 0, 0, static_cast<int>(std::lround(255 * fade)));
        }
    }
    return mask;
}

inline QImage softMask()
{
    return roundMask(0.3);
}

inline QImage hardMask()
{
    return roundMask(1.0);
}

// A mask loader that answers a soft tip for every tool's mask name and nothing for the fill tool's.
inline QImage softLoader(const QString& name)
{
    return name.isEmpty() ? QImage() : softMask();
}

inline QImage hardLoader(const QString& name)
{
    return name.isEmpty() ? QImage() : hardMask();
}

}  // namespace TestBrushMasks
