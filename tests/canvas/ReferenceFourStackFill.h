#pragma once

// The paint bucket as first designed: four explicit stacks of W x H points, one per direction a pixel was
// reached from, every pixel painted when first reached and "already painted" recognised by its colour in
// the output. Kept as the yardstick for the span fill: on any picture both must paint the same pixels, and
// the benchmarks measure the span fill against it. Test code only.

#include <QImage>
#include <QPoint>

#include <algorithm>
#include <vector>

namespace ReferenceFourStackFill {

enum Verdict { Fillable = 0, Boundary = 1, Painted = 2 };

// Fills `image` (Format_ARGB32_Premultiplied) around (seedX, seedRow) with the premultiplied `fill`; the
// answer holds only the painted pixels. A tolerance of 0 accepts only the exact colour of the seed.
inline QImage fill(const QImage& image, QRgb fill, int seedX, int seedRow, int extentBord)
{
    const int width = image.width();
    const int height = image.height();
    QImage out(width, height, QImage::Format_ARGB32_Premultiplied);
    out.fill(0);
    const auto workAt = [&image](int x, int row) { return reinterpret_cast<const QRgb*>(image.constScanLine(row))[x]; };
    const auto outAt = [&out](int x, int row) -> QRgb& { return reinterpret_cast<QRgb*>(out.scanLine(row))[x]; };
    const QRgb origin = workAt(seedX, seedRow);
    const auto lo = [extentBord](int v) { return std::clamp(v - extentBord, 0, 255); };
    const auto hi = [extentBord](int v) { return std::clamp(v + extentBord, 0, 255); };
    const auto outside = [&](int v, int o) { return v < lo(o) || v > hi(o); };

    const auto test = [&](int x, int row) {
        if (outAt(x, row) == fill)
            return Painted;
        const QRgb p = workAt(x, row);
        if (extentBord != 0) {
            if (p == fill || outside(qAlpha(p), qAlpha(origin)))
                return Boundary;
            if (qAlpha(p) <= extentBord)
                return Fillable;
            if (outside(qRed(p), qRed(origin)) || outside(qGreen(p), qGreen(origin)) ||
                outside(qBlue(p), qBlue(origin)))
                return Boundary;
            return Fillable;
        }
        return p == fill || p != origin ? Boundary : Fillable;
    };

    std::vector<QPoint> ft, fb, fl, fr;
    const size_t room = static_cast<size_t>(width) * static_cast<size_t>(height);
    ft.reserve(room);
    fb.reserve(room);
    fl.reserve(room);
    fr.reserve(room);
    const auto visit = [&](int x, int row, std::vector<QPoint>& stack) {
        if (x < 0 || x >= width || row < 0 || row >= height)
            return;
        const Verdict verdict = test(x, row);
        if (verdict != Painted)
            outAt(x, row) = fill;
        if (verdict == Fillable)
            stack.emplace_back(x, row);
    };
    const auto examine = [&](QPoint p, int type) {
        if (type != 3)
            visit(p.x() - 1, p.y(), fr);
        if (type != 1)
            visit(p.x(), p.y() - 1, fb);
        if (type != 4)
            visit(p.x() + 1, p.y(), fl);
        if (type != 2)
            visit(p.x(), p.y() + 1, ft);
    };

    outAt(seedX, seedRow) = fill;
    examine(QPoint(seedX, seedRow), 0);
    for (;;) {
        // The last point of ft, else fb, else fl, else fr, examined with that stack's type.
        std::vector<QPoint>* const stacks[] = {&ft, &fb, &fl, &fr};
        int type = 1;
        while (type <= 4 && stacks[type - 1]->empty())
            ++type;
        if (type > 4)
            break;
        std::vector<QPoint>* stack = stacks[type - 1];
        const QPoint p = stack->back();
        stack->pop_back();
        examine(p, type);
    }
    return out;
}

}  // namespace ReferenceFourStackFill
