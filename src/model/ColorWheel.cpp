#include "model/ColorWheel.h"

#include "model/DefaultSwatches.h"

#include <QLineF>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kFullCircle = 360;
// How fast the colour leaves white towards the rim: the share of the rim's saturation at a distance ρ (0 at
// the centre, 1 at the rim) is 1 - (1 - ρ)^p. Above 1, colours gather their strength early, as the built-in
// blues and violet, which lie at 0.7 of the radius, ask of the rim beyond them; near 1 the centre stays white
// across its few pixels.
constexpr double kStrength = 1.3;
// The farthest out locate places a colour: within the pick radius with room for the point's trip through the
// preferences' single-precision numbers.
constexpr double kLocateRadius = ColorWheel::kPickRadius - 0.5;

// The white centre and the ring beyond it where the colour sets in, as shares of the radius.
constexpr double kWhite = ColorWheel::kWhiteRadius / ColorWheel::kRadius;
constexpr double kSetIn = 2 * kWhite;

double openShare(double rho)
{
    return 1 - std::pow(1 - std::clamp(rho, 0.0, 1.0), kStrength);
}

// Rises with ρ from 0 at the white centre's edge, meeting the open curve with its slope at the set-in ring.
double share(double rho)
{
    if (rho <= kWhite)
        return 0;
    if (rho >= kSetIn)
        return openShare(rho);
    const double t = (rho - kWhite) / (kSetIn - kWhite);
    return openShare(rho) * t * t * (3 - 2 * t);
}

double distanceForShare(double value)
{
    if (value <= 0)
        return 0;
    if (value >= openShare(kSetIn))
        return 1 - std::pow(1 - std::min(value, 1.0), 1 / kStrength);
    double low = kWhite;
    double high = kSetIn;
    for (int step = 0; step < 50; ++step) {
        const double middle = (low + high) / 2;
        (share(middle) < value ? low : high) = middle;
    }
    return (low + high) / 2;
}

double angleOf(QPointF offset)
{
    const double degrees = std::atan2(offset.y(), offset.x()) * 180 / std::numbers::pi;
    return degrees < 0 ? degrees + kFullCircle : degrees;
}

struct Hsv {
    double hue = 0;  // degrees, 0 .. 360
    double saturation = 0;
    double value = 0;
};

Hsv toHsv(double red, double green, double blue)
{
    const double high = std::max({red, green, blue});
    const double low = std::min({red, green, blue});
    const double chroma = high - low;
    Hsv hsv{0, high > 0 ? chroma / high : 0, high};
    if (chroma <= 0)
        return hsv;
    double sector = 0;
    if (high == red)
        sector = std::fmod((green - blue) / chroma + 6, 6);
    else if (high == green)
        sector = (blue - red) / chroma + 2;
    else
        sector = (red - green) / chroma + 4;
    hsv.hue = sector * 60;
    return hsv;
}

QColor fromHsv(const Hsv& hsv)
{
    const double sector = std::fmod(hsv.hue / 60, 6);
    const double chroma = hsv.value * hsv.saturation;
    const double second = chroma * (1 - std::abs(std::fmod(sector, 2) - 1));
    const double low = hsv.value - chroma;
    std::array<double, 3> rgb{};
    switch (static_cast<int>(sector)) {
    case 0: rgb = {chroma, second, 0}; break;
    case 1: rgb = {second, chroma, 0}; break;
    case 2: rgb = {0, chroma, second}; break;
    case 3: rgb = {0, second, chroma}; break;
    case 4: rgb = {second, 0, chroma}; break;
    default: rgb = {chroma, 0, second}; break;
    }
    const auto unit = [low](double v) { return static_cast<float>(std::clamp(v + low, 0.0, 1.0)); };
    return QColor::fromRgbF(unit(rgb[0]), unit(rgb[1]), unit(rgb[2]));
}

// A smooth function of the angle through given values at given angles, once around the circle: piecewise
// cubic with slopes that keep it monotonic between neighbouring values (no overshoot past them). `turn` is
// what the values gain once around (360 for the hue, which keeps rising; 0 for the others).
class AngleCurve {
public:
    AngleCurve(std::vector<double> angles, std::vector<double> values, double turn)
        : m_angles(std::move(angles)), m_values(std::move(values)), m_turn(turn)
    {
        const std::size_t n = m_angles.size();
        std::vector<double> widths(n);
        std::vector<double> secants(n);
        for (std::size_t k = 0; k < n; ++k) {
            widths[k] = angle(k + 1) - angle(k);
            secants[k] = (value(k + 1) - value(k)) / widths[k];
        }
        m_slopes.resize(n);
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t before = (k + n - 1) % n;
            const double d0 = secants[before];
            const double d1 = secants[k];
            if (d0 * d1 <= 0) {
                m_slopes[k] = 0;
                continue;
            }
            const double w0 = 2 * widths[k] + widths[before];
            const double w1 = widths[k] + 2 * widths[before];
            m_slopes[k] = (w0 + w1) / (w0 / d0 + w1 / d1);
        }
    }

    double operator()(double degrees) const
    {
        const double turns = std::floor((degrees - m_angles.front()) / kFullCircle);
        const double a = degrees - turns * kFullCircle;
        std::size_t k = 0;
        while (k + 1 < m_angles.size() && a >= m_angles[k + 1])
            ++k;
        const double width = angle(k + 1) - angle(k);
        const double u = (a - angle(k)) / width;
        const double u2 = u * u;
        const double u3 = u2 * u;
        const double next = k + 1 == m_angles.size() ? m_slopes.front() : m_slopes[k + 1];
        return (2 * u3 - 3 * u2 + 1) * value(k) + (u3 - 2 * u2 + u) * width * m_slopes[k]
               + (-2 * u3 + 3 * u2) * value(k + 1) + (u3 - u2) * width * next + turns * m_turn;
    }

    double firstAngle() const { return m_angles.front(); }

private:
    // The knots continued past the last one into the next turn.
    double angle(std::size_t k) const
    {
        const std::size_t n = m_angles.size();
        return m_angles[k % n] + kFullCircle * static_cast<double>(k / n);
    }
    double value(std::size_t k) const
    {
        const std::size_t n = m_values.size();
        return m_values[k % n] + m_turn * static_cast<double>(k / n);
    }

    std::vector<double> m_angles;
    std::vector<double> m_values;
    std::vector<double> m_slopes;
    double m_turn;
};

struct Layout {
    AngleCurve hue;
    AngleCurve rimSaturation;
    AngleCurve darkening;  // of the value at the rim: the value is 1 - darkening x share
};

// The wheel through the built-in colours: each one's angle carries its hue, and the saturation and darkening
// that, at its distance, give its colour at full brightness (its colour over its brightness).
Layout layoutThroughSwatches()
{
    struct Knot {
        double angle, hue, rim, dark;
    };
    std::vector<Knot> knots;
    for (const DefaultSwatch& swatch : kDefaultSwatches) {
        const QPointF offset = QPointF(swatch.x, swatch.y) - ColorWheel::kCentre;
        const double rho = std::hypot(offset.x(), offset.y()) / ColorWheel::kRadius;
        if (swatch.slide <= 0 || rho <= 0)
            continue;
        const auto full = [&](int channel) { return std::min(1.0, channel / 255.0 / swatch.slide); };
        const Hsv hsv = toHsv(full(swatch.red), full(swatch.green), full(swatch.blue));
        if (hsv.saturation <= 0)
            continue;
        const double s = share(rho);
        knots.push_back({angleOf(offset), hsv.hue, std::min(1.0, hsv.saturation / s), std::max(0.0, (1 - hsv.value) / s)});
    }
    std::sort(knots.begin(), knots.end(), [](const Knot& a, const Knot& b) { return a.angle < b.angle; });
    std::vector<double> angles, hues, rims, darks;
    for (const Knot& knot : knots) {
        double hue = knot.hue;
        // The hue rises with the angle all the way round.
        while (!hues.empty() && hue < hues.back())
            hue += kFullCircle;
        angles.push_back(knot.angle);
        hues.push_back(hue);
        rims.push_back(knot.rim);
        darks.push_back(knot.dark);
    }
    return {AngleCurve(angles, hues, kFullCircle), AngleCurve(angles, rims, 0), AngleCurve(angles, darks, 0)};
}

const Layout& layout()
{
    static const Layout wheel = layoutThroughSwatches();
    return wheel;
}

// The angle at which the wheel shows a hue (degrees): the hue rises with the angle, once round per turn.
double angleOfHue(double hue)
{
    const AngleCurve& curve = layout().hue;
    double low = curve.firstAngle();
    double high = low + kFullCircle;
    const double start = curve(low);
    const double wanted = start + std::fmod(std::fmod(hue - start, kFullCircle) + kFullCircle, kFullCircle);
    for (int step = 0; step < 50; ++step) {
        const double middle = (low + high) / 2;
        (curve(middle) < wanted ? low : high) = middle;
    }
    return (low + high) / 2;
}

}  // namespace

QColor ColorWheel::colorAt(QPointF point)
{
    const QPointF offset = point - kCentre;
    const double rho = std::min(1.0, std::hypot(offset.x(), offset.y()) / kRadius);
    if (rho <= kWhite)
        return QColor::fromRgbF(1, 1, 1);
    const Layout& wheel = layout();
    const double angle = angleOf(offset);
    const double s = share(rho);
    const double hue = std::fmod(wheel.hue(angle), kFullCircle);
    return fromHsv({hue < 0 ? hue + kFullCircle : hue, std::clamp(wheel.rimSaturation(angle) * s, 0.0, 1.0),
                    std::clamp(1 - wheel.darkening(angle) * s, 0.0, 1.0)});
}

ColorWheel::Place ColorWheel::locate(const QColor& color)
{
    const QColor rgb = color.toRgb();
    const Hsv hsv = toHsv(rgb.redF(), rgb.greenF(), rgb.blueF());
    if (hsv.value <= 0)
        return {kCentre, 0};
    if (hsv.saturation <= 0)
        return {kCentre, hsv.value};
    const Layout& wheel = layout();
    const double angle = angleOfHue(hsv.hue);
    const double s = std::min(hsv.saturation / wheel.rimSaturation(angle), share(kLocateRadius / kRadius));
    const double distance = distanceForShare(s) * kRadius;
    const double radians = angle * std::numbers::pi / 180;
    const QPointF point = kCentre + QPointF(std::cos(radians), std::sin(radians)) * distance;
    return {point, std::min(1.0, hsv.value / (1 - wheel.darkening(angle) * s))};
}

bool ColorWheel::givesBack(QPointF point, double brightness, const QColor& color)
{
    if (!std::isfinite(point.x()) || !std::isfinite(point.y()) || std::isnan(brightness)
        || QLineF(point, kCentre).length() > kPickRadius)
        return false;
    const QColor wanted = color.toRgb();
    const QRgba64 channels = wanted.rgba64();
    const bool grey = channels.red() == channels.green() && channels.green() == channels.blue();
    if (grey && QLineF(point, kCentre).length() > kNeutralRadius)
        return false;
    const double b = std::clamp(brightness, 0.0, 1.0);
    const QColor wheel = colorAt(point);
    return std::abs(wheel.redF() * b - wanted.redF()) <= kTolerance
           && std::abs(wheel.greenF() * b - wanted.greenF()) <= kTolerance
           && std::abs(wheel.blueF() * b - wanted.blueF()) <= kTolerance;
}
