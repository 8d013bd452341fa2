#pragma once

// The paint bucket's span fill as it stood before its rows were tested a word at a time: one byte of visited
// map per pixel, cleared for every fill, and every pixel tested on its own. Kept as the yardstick for the
// fill that replaced it: on any picture both must paint the same pixels with the same colours and report
// the same box, and the benchmarks measure the new fill beside it. Test code only.

#include <QImage>
#include <QRect>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace ReferenceSpanFill {

namespace detail {

constexpr std::uint8_t kUnvisited = 0;
constexpr std::uint8_t kRegion = 1;
constexpr std::uint8_t kRim = 2;
constexpr int kChannelMax = 255;

class Tolerance {
public:
    Tolerance(QRgb origin, QRgb fill, int extentBord)
        : m_origin(origin)
        , m_fill(fill)
        , m_on(extentBord != 0)
        , m_bord(extentBord)
    {
        const auto lo = [extentBord](int value) { return std::clamp(value - extentBord, 0, kChannelMax); };
        const auto hi = [extentBord](int value) { return std::clamp(value + extentBord, 0, kChannelMax); };
        m_lo = {lo(qRed(origin)), lo(qGreen(origin)), lo(qBlue(origin)), lo(qAlpha(origin))};
        m_hi = {hi(qRed(origin)), hi(qGreen(origin)), hi(qBlue(origin)), hi(qAlpha(origin))};
    }

    bool fillable(QRgb pixel) const
    {
        if (pixel == m_fill)
            return false;
        if (pixel == m_origin)
            return true;
        if (!m_on)
            return false;
        const int alpha = qAlpha(pixel);
        if (alpha < m_lo[3] || alpha > m_hi[3])
            return false;
        if (alpha <= m_bord)
            return true;
        return within(qRed(pixel), 0) && within(qGreen(pixel), 1) && within(qBlue(pixel), 2);
    }

private:
    bool within(int value, size_t channel) const { return value >= m_lo[channel] && value <= m_hi[channel]; }

    QRgb m_origin;
    QRgb m_fill;
    bool m_on;
    int m_bord;
    std::array<int, 4> m_lo{};
    std::array<int, 4> m_hi{};
};

inline void composite(QRgb* pixels, int count, QRgb fill)
{
    const int alpha = qAlpha(fill);
    if (alpha == kChannelMax) {
        std::fill(pixels, pixels + count, fill);
        return;
    }
    const uint keep = static_cast<uint>(kChannelMax - alpha);
    for (int i = 0; i < count; ++i) {
        const QRgb d = pixels[i];
        const auto channel = [keep](int s, int v) { return s + static_cast<int>((v * keep + 127) / kChannelMax); };
        pixels[i] = qRgba(channel(qRed(fill), qRed(d)), channel(qGreen(fill), qGreen(d)),
                          channel(qBlue(fill), qBlue(d)), channel(alpha, qAlpha(d)));
    }
}

}  // namespace detail

// Fills `image` (Format_ARGB32_Premultiplied) in place around (seedX, seedRow) with the premultiplied
// `fill`, composited source-over, and answers the box of what it painted. `visited` is the caller's map,
// reused across calls as the fill tool reused its own.
inline QRect fill(QImage& image, QRgb fill, int seedX, int seedRow, int extentBord, std::vector<std::uint8_t>& visited)
{
    using namespace detail;
    const int width = image.width();
    const int height = image.height();
    visited.assign(static_cast<size_t>(width) * static_cast<size_t>(height), kUnvisited);
    const auto workRow = [&image](int row) { return reinterpret_cast<const QRgb*>(image.constScanLine(row)); };
    const auto visitedRow = [&visited, width](int row) { return visited.data() + static_cast<size_t>(row) * width; };
    const Tolerance tolerance(workRow(seedRow)[seedX], fill, extentBord);

    int minX = seedX;
    int maxX = seedX;
    int minRow = seedRow;
    int maxRow = seedRow;
    const auto paint = [&](int row, int left, int right) {
        composite(reinterpret_cast<QRgb*>(image.scanLine(row)) + left, right - left + 1, fill);
        minX = std::min(minX, left);
        maxX = std::max(maxX, right);
        minRow = std::min(minRow, row);
        maxRow = std::max(maxRow, row);
    };
    const auto rim = [&](int row, int x) {
        visitedRow(row)[x] = kRim;
        paint(row, x, x);
    };

    struct Span {
        int left;
        int right;
        int row;
    };
    const auto claim = [&](int row, int x) {
        std::uint8_t* v = visitedRow(row);
        const QRgb* pixels = workRow(row);
        int left = x;
        int right = x;
        while (left > 0 && v[left - 1] == kUnvisited && tolerance.fillable(pixels[left - 1]))
            --left;
        while (right + 1 < width && v[right + 1] == kUnvisited && tolerance.fillable(pixels[right + 1]))
            ++right;
        std::fill(v + left, v + right + 1, kRegion);
        paint(row, left, right);
        if (left > 0 && v[left - 1] == kUnvisited)
            rim(row, left - 1);
        if (right + 1 < width && v[right + 1] == kUnvisited)
            rim(row, right + 1);
        return Span{left, right, row};
    };

    std::vector<Span> pending;
    pending.push_back(claim(seedRow, seedX));
    while (!pending.empty()) {
        const Span span = pending.back();
        pending.pop_back();
        for (const int next : {span.row - 1, span.row + 1}) {
            if (next < 0 || next >= height)
                continue;
            const std::uint8_t* v = visitedRow(next);
            const QRgb* pixels = workRow(next);
            int x = span.left;
            while (x <= span.right) {
                if (v[x] != kUnvisited) {
                    ++x;
                } else if (tolerance.fillable(pixels[x])) {
                    const Span claimed = claim(next, x);
                    pending.push_back(claimed);
                    x = claimed.right + 1;
                } else {
                    rim(next, x);
                    ++x;
                }
            }
        }
    }
    return QRect(QPoint(minX, minRow), QPoint(maxX, maxRow));
}

}  // namespace ReferenceSpanFill
