#include "DeskArt.h"

#include "Noise.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kPlankHeight = 160;

// One board between two joints: where its growth rings centre and how they run.
struct Board {
    double ringCentreX;
    double ringCentreY;
    double ringSpacing;
    double stretch;  // how long the ring arcs run along the board
    double tone;     // lighter or darker than the average board
    double offset;   // decorrelates the noise of neighbouring boards
};

struct Plank {
    int jointX;  // butt joint between two boards; past the width when the plank is one board
    std::array<Board, 2> boards;
};

Board makeBoard(const Noise& pick, int index)
{
    const double i = index * 3.7;
    return Board{
        pick.at(i, 0.5) * kWidth,
        kPlankHeight * (0.5 + (pick.at(i, 1.5) - 0.5) * 3.0),
        9.0 + pick.at(i, 2.5) * 6.0,
        0.035 + pick.at(i, 3.5) * 0.06,
        (pick.at(i, 4.5) - 0.5) * 0.18,
        index * 57.0,
    };
}

std::array<Plank, kHeight / kPlankHeight> makePlanks()
{
    const Noise pick(4242);
    std::array<Plank, kHeight / kPlankHeight> planks{};
    for (std::size_t p = 0; p < planks.size(); ++p) {
        const double j = pick.at(p * 5.3, 7.5);
        const int index = static_cast<int>(p) * 2;
        planks[p].jointX = j < 0.55 ? static_cast<int>(kWidth * (0.15 + j * 1.3)) : kWidth + 1;
        planks[p].boards = {makeBoard(pick, index), makeBoard(pick, index + 1)};
    }
    return planks;
}

double lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}

double smoothstep(double e0, double e1, double x)
{
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// Brightness of the board's grain at a point of the plank: 0 dark late-wood, 1 light early-wood.
double grain(const Board& b, const Noise& warp, const Noise& fibre, double x, double yl)
{
    const double bend = warp.fbm(x * 0.0025 + b.offset, yl * 0.012 + b.offset, 4) - 0.5;
    const double dx = (x - b.ringCentreX) * b.stretch;
    const double dy = yl - b.ringCentreY + bend * 40.0;
    const double ring = std::sqrt(dx * dx + dy * dy) / b.ringSpacing + bend * 1.5;
    const double phase = ring - std::floor(ring);
    // Late wood is a narrow dark band with a soft leading edge.
    const double late = smoothstep(0.6, 0.85, phase) * (1.0 - smoothstep(0.88, 1.0, phase));
    const double streaks = fibre.fbm(x * 0.03 + b.offset, yl * 0.7, 3) - 0.5;
    return std::clamp(0.74 - late * 0.36 + streaks * 0.5, 0.0, 1.0);
}

} // namespace

QImage drawDeskBackdrop()
{
    const auto planks = makePlanks();
    const Noise warp(1701);
    const Noise fibre(2903);
    const Noise blotch(3301);

    // Honey oak, kept soft so that the paper is what the eye finds first.
    constexpr double dark[3] = {128.0, 90.0, 60.0};
    constexpr double light[3] = {192.0, 152.0, 108.0};

    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
        const Plank& plank = planks[static_cast<std::size_t>(y / kPlankHeight)];
        const int yl = y % kPlankHeight;
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            const Board& board = plank.boards[x < plank.jointX ? 0 : 1];
            double v = grain(board, warp, fibre, x, yl);
            v += (blotch.fbm(x * 0.006, y * 0.01, 3) - 0.5) * 0.25 + board.tone;

            // Board edges: a dark gap, a faint bevel highlight below it, a soft shade above the next gap.
            double shade = 1.0;
            if (yl < 2)
                shade = 0.55 + yl * 0.15;
            else if (yl < 5)
                shade = 1.04;
            else if (yl > kPlankHeight - 5)
                shade = 0.94;
            const int fromJoint = std::abs(x - plank.jointX);
            if (fromJoint < 2)
                shade = std::min(shade, 0.6 + fromJoint * 0.15);

            // Light from above the middle of the desk, falling off gently to the edges.
            const double nx = (x - kWidth * 0.5) / (kWidth * 0.5);
            const double ny = (y - kHeight * 0.42) / (kHeight * 0.5);
            const double lit = 1.05 - 0.16 * std::min(1.0, std::pow(nx * nx * 0.8 + ny * ny, 1.2));
            shade *= lit;

            const double t = std::clamp(v, 0.0, 1.0);
            int c[3];
            for (int k = 0; k < 3; ++k)
                c[k] = std::clamp(static_cast<int>(std::lround(lerp(dark[k], light[k], t) * shade)), 0, 255);
            row[x] = qRgb(c[0], c[1], c[2]);
        }
    }
    return image;
}
