#pragma once

// The paint bucket's span fill as it stood before its rows were tested a word at a time: one byte of visited
// map per pixel, cleared for every fill, and every pixel tested on its own. Kept as the yardstick for the
// fill that replaced it (the two share only the test of a single pixel and the painting of a run): on any
// picture both must paint the same pixels with the same colours and report the same box, and the benchmarks
// measure the new fill beside it. Test code only.

#include "canvas/FillTolerance.h"

#include <QImage>
#include <QRect>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace ReferenceSpanFill {

namespace detail {

constexpr std::uint8_t kUnvisited = 0;
constexpr std::uint8_t kRegion = 1;
constexpr std::uint8_t kRim = 2;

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
    const FillTolerance tolerance(workRow(seedRow)[seedX], fill, extentBord);

    int minX = seedX;
    int maxX = seedX;
    int minRow = seedRow;
    int maxRow = seedRow;
    const auto paint = [&](int row, int left, int right) {
        QRgb* run = reinterpret_cast<QRgb*>(image.scanLine(row)) + left;
        FillTolerance::composite(run, run, right - left + 1, fill);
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
