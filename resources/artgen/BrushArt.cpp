#include "BrushArt.h"

#include "Noise.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>

namespace {

constexpr int kSize = 192;
constexpr int kSamples = 4;  // per axis and pixel, so that hard edges come out smooth
// The unit circle of the shapes stays clear of the square's outermost pixels.
constexpr double kReach = kSize / 2.0 * 0.96;

double smoothstep(double e0, double e1, double x)
{
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// Coverage as a function of the position in the square, both axes running from -1 to 1 (y down) across
// nearly the whole square, averaged over several samples per pixel.
using Coverage = std::function<double(double u, double v)>;

QImage paintCoverage(const Coverage& coverage, QColor colour)
{
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    for (int y = 0; y < kSize; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kSize; ++x) {
            double sum = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double u = (x + (sx + 0.5) / kSamples - kSize / 2.0) / kReach;
                    const double v = (y + (sy + 0.5) / kSamples - kSize / 2.0) / kReach;
                    sum += std::clamp(coverage(u, v), 0.0, 1.0);
                }
            }
            const int alpha = static_cast<int>(std::lround(255.0 * sum / (kSamples * kSamples)));
            row[x] = qRgba(colour.red(), colour.green(), colour.blue(), alpha);
        }
    }
    return image;
}

double radius(double u, double v)
{
    return std::hypot(u, v);
}

// A shape position as a pixel position of the square.
QPointF pixelAt(double u, double v)
{
    return {kSize / 2.0 + u * kReach, kSize / 2.0 + v * kReach};
}

// A fixed-seed source of numbers in [0, 1) that is the same with every compiler and library.
class Dice {
public:
    explicit Dice(std::uint32_t seed)
        : m_state(seed)
    {
    }
    double next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state / 4294967296.0;
    }
    // Normally distributed, mean 0, deviation 1.
    double gauss()
    {
        const double a = std::max(next(), 1e-12);
        return std::sqrt(-2.0 * std::log(a)) * std::cos(2.0 * std::numbers::pi * next());
    }

private:
    std::uint32_t m_state;
};

QImage eraser()
{
    // Light grey: the untinted mask is also the eraser's ring over the paper.
    return paintCoverage([](double u, double v) { return 1.0 - smoothstep(0.55, 1.0, radius(u, v)); },
                         QColor(150, 150, 150));
}

QImage pen()
{
    return paintCoverage([](double u, double v) { return 1.0 - smoothstep(0.82, 1.0, radius(u, v)); }, Qt::black);
}

QImage softBrush()
{
    return paintCoverage(
        [](double u, double v) {
            const double fall = std::max(0.0, 1.0 - u * u - v * v);
            return fall * fall;
        },
        Qt::black);
}

QImage airbrush()
{
    // A faint haze keeps the spray continuous; the speckles, thickest in the middle, give it its grain.
    QImage image = paintCoverage(
        [](double u, double v) {
            const double r = radius(u, v);
            return 0.28 * std::exp(-r * r / (2 * 0.4 * 0.4)) * (1.0 - smoothstep(0.75, 1.0, r));
        },
        Qt::black);
    QImage speckles(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    speckles.fill(Qt::transparent);
    QPainter painter(&speckles);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    Dice dice(20240611);
    constexpr int kSpeckles = 800;
    for (int i = 0; i < kSpeckles; ++i) {
        const double u = dice.gauss() * 0.38;
        const double v = dice.gauss() * 0.38;
        const double size = 0.012 + dice.next() * 0.022;
        const int alpha = 120 + static_cast<int>(dice.next() * 135);
        if (radius(u, v) + size > 0.95)
            continue;
        painter.setBrush(QColor(0, 0, 0, alpha));
        painter.drawEllipse(pixelAt(u, v), size * kReach, size * kReach);
    }
    painter.end();
    painter.begin(&image);
    painter.drawImage(0, 0, speckles);
    return image;
}

QImage chalk()
{
    // Grain that lets through about half of the tip: stamped at every pixel of a stroke, the grains of a
    // row add up along the stroke and leave the streaks of a dry medium.
    const Noise grain(5151);
    return paintCoverage(
        [&grain](double u, double v) {
            const QPointF pixel = pixelAt(u, v);
            const double g = smoothstep(0.46, 0.6, grain.fbm(pixel.x() / 5.0, pixel.y() / 5.0, 3));
            return g * (1.0 - smoothstep(0.7, 0.97, radius(u, v)));
        },
        Qt::black);
}

QImage flatBrush()
{
    // The long side runs from bottom left to top right, as a broad nib is held: strokes in that direction
    // come out thin, strokes across it broad. Bristles of varying strength streak the broad strokes.
    const Noise bristles(7373);
    return paintCoverage(
        [&bristles](double u, double v) {
            const double along = (u - v) / std::numbers::sqrt2;
            const double across = (u + v) / std::numbers::sqrt2;
            const double shape = std::pow(std::abs(along) / 0.97, 6) + std::pow(std::abs(across) / 0.2, 2);
            const double strength = 0.55 + 0.45 * bristles.fbm(along * 22.0 + 3.0, 0.5, 2);
            return (1.0 - smoothstep(0.75, 1.0, shape)) * strength;
        },
        Qt::black);
}

QImage fountainPen()
{
    return paintCoverage(
        [](double u, double v) { return 1.0 - smoothstep(0.95, 1.0, std::hypot(u / 0.93, v / 0.85)); },
        Qt::black);
}

}  // namespace

QImage drawBrushMask(BrushMask mask)
{
    switch (mask) {
    case BrushMask::Eraser:
        return eraser();
    case BrushMask::Pen:
        return pen();
    case BrushMask::SoftBrush:
        return softBrush();
    case BrushMask::Airbrush:
        return airbrush();
    case BrushMask::Chalk:
        return chalk();
    case BrushMask::FlatBrush:
        return flatBrush();
    case BrushMask::FountainPen:
        return fountainPen();
    }
    return {};
}
