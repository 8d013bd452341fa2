#pragma once

#include <cstdint>

// Smooth lattice noise from an integer hash: the same seed always draws the same texture, on every machine.
class Noise {
public:
    explicit Noise(std::uint32_t seed);

    // Smoothly interpolated value in [0, 1).
    double at(double x, double y) const;
    // Sum of octaves at doubling frequency and halving weight, normalised to [0, 1).
    double fbm(double x, double y, int octaves) const;

private:
    double lattice(std::int64_t ix, std::int64_t iy) const;

    std::uint32_t m_seed;
};
