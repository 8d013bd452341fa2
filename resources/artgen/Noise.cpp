/*
 * Value noise: a hash gives each integer lattice point a value in [0, 1), at blends the four
 * corners of a cell with smoothstep weights, and fbm sums octaves of at.
 */
#include "Noise.h"

#include <cmath>

namespace {

std::uint32_t mix(std::uint32_t h)
{
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

double smooth(double t)
{
    return t * t * (3.0 - 2.0 * t);
}

} // namespace

Noise::Noise(std::uint32_t seed)
    : m_seed(mix(seed + 0x9e3779b9U))
{
}

double Noise::lattice(std::int64_t ix, std::int64_t iy) const
{
    const auto x = static_cast<std::uint32_t>(ix);
    const auto y = static_cast<std::uint32_t>(iy);
    // Dividing the 32-bit hash by 2^32 maps it into [0, 1).
    return mix(x ^ mix(y ^ m_seed)) / 4294967296.0;
}

double Noise::at(double x, double y) const
{
    // floor, not truncation, so that -0.3 falls in cell -1 and negative coordinates interpolate
    // the same way as positive ones.
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const auto ix = static_cast<std::int64_t>(fx);
    const auto iy = static_cast<std::int64_t>(fy);
    const double tx = smooth(x - fx);
    const double ty = smooth(y - fy);
    const double top = lattice(ix, iy) + (lattice(ix + 1, iy) - lattice(ix, iy)) * tx;
    const double bottom = lattice(ix, iy + 1) + (lattice(ix + 1, iy + 1) - lattice(ix, iy + 1)) * tx;
    return top + (bottom - top) * ty;
}

double Noise::fbm(double x, double y, int octaves) const
{
    double sum = 0.0;
    double weight = 0.5;
    double total = 0.0;
    for (int i = 0; i < octaves; ++i) {
        sum += at(x, y) * weight;
        total += weight;
        x = x * 2.0 + 17.0;
        y = y * 2.0 + 31.0;
        weight *= 0.5;
    }
    // With three octaves the weights 0.5, 0.25 and 0.125 total 0.875; dividing by that total keeps
    // the sum in [0, 1).
    return sum / total;
}
