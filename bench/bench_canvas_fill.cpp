// The paint bucket over the whole empty 1280 x 960 layer (the largest region there is): the fill against
// the memory floor (one pass that reads and writes every pixel), the span fill with a byte a pixel it
// replaced and the four-stack fill before that, and the canvas's whole fill (fill, paste, change notice).
// Also a fill inside an outline on a layer with a thousand strokes.

#include "../tests/canvas/ReferenceFourStackFill.h"
#include "../tests/canvas/ReferenceSpanFill.h"
#include "../tests/support/TestBrushMasks.h"
#include "canvas/BrushType.h"
#include "canvas/FillTool.h"
#include "canvas/LayerCanvas.h"
#include "canvas/LocalCanvasPreferences.h"
#include "model/MyTools.h"

#include <QPainter>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

const QColor kFillColor(200, 30, 30);
const QPointF kCentre(640, 480);

// Two colours in turn: each fill covers the whole layer the one before left in the other colour.
void BM_SpanFillFullCanvas(benchmark::State& state)
{
    QImage layer = MyTools::createContext(QSizeF(1280, 960));
    FillTool tool(4, QSizeF(1280, 960));
    const QColor colors[] = {kFillColor, QColor(30, 30, 200)};
    int turn = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(tool.fillImageWithImage(layer, colors[++turn % 2], kCentre));
    state.SetItemsProcessed(state.iterations() * 1280 * 960);
}

// What no whole-layer fill can beat: each pixel read once and written once, here swapped between the two
// colours the fill benchmark alternates.
void BM_MemoryFloorFullCanvas(benchmark::State& state)
{
    QImage layer = MyTools::createContext(QSizeF(1280, 960));
    const QRgb a = FillTool::fillColorPixel(kFillColor);
    const QRgb b = FillTool::fillColorPixel(QColor(30, 30, 200));
    layer.fill(a);
    auto* pixels = reinterpret_cast<QRgb*>(layer.bits());
    const qsizetype count = layer.sizeInBytes() / static_cast<qsizetype>(sizeof(QRgb));
    const QRgb swap = a ^ b;
    for (auto _ : state) {
        for (qsizetype i = 0; i < count; ++i)
            pixels[i] ^= swap;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 1280 * 960);
}

void BM_ByteMapSpanFillFullCanvas(benchmark::State& state)
{
    QImage layer = MyTools::createContext(QSizeF(1280, 960));
    const QRgb colors[] = {FillTool::fillColorPixel(kFillColor), FillTool::fillColorPixel(QColor(30, 30, 200))};
    std::vector<std::uint8_t> visited;
    int turn = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(ReferenceSpanFill::fill(layer, colors[++turn % 2], 640, 480, 40, visited));
    state.SetItemsProcessed(state.iterations() * 1280 * 960);
}

// The worst whole-layer case: no two neighbours alike, every pixel a faint colour that joins (alpha up to
// the tolerance), so no row has a run of the seed's colour to skip. The colours are restored each time.
QImage faintNoise()
{
    QImage layer = MyTools::createContext(QSizeF(1280, 960));
    QRandomGenerator random(7);
    for (int row = 0; row < layer.height(); ++row) {
        auto* pixels = reinterpret_cast<QRgb*>(layer.scanLine(row));
        for (int x = 0; x < layer.width(); ++x)
            pixels[x] =
                qPremultiply(qRgba(random.bounded(256), random.bounded(256), random.bounded(256), random.bounded(41)));
    }
    return layer;
}

void BM_SpanFillFullCanvasFaintNoise(benchmark::State& state)
{
    const QImage noise = faintNoise();
    QImage layer = noise.copy();
    FillTool tool(4, QSizeF(1280, 960));
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(layer.bits(), noise.constBits(), static_cast<size_t>(noise.sizeInBytes()));
        state.ResumeTiming();
        benchmark::DoNotOptimize(tool.fillImageWithImage(layer, kFillColor, kCentre));
    }
    state.SetItemsProcessed(state.iterations() * 1280 * 960);
}

void BM_ByteMapSpanFillFullCanvasFaintNoise(benchmark::State& state)
{
    const QImage noise = faintNoise();
    QImage layer = noise.copy();
    const QRgb fill = FillTool::fillColorPixel(kFillColor);
    std::vector<std::uint8_t> visited;
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(layer.bits(), noise.constBits(), static_cast<size_t>(noise.sizeInBytes()));
        state.ResumeTiming();
        benchmark::DoNotOptimize(ReferenceSpanFill::fill(layer, fill, 640, 480, 40, visited));
    }
    state.SetItemsProcessed(state.iterations() * 1280 * 960);
}

void BM_FourStackFillFullCanvas(benchmark::State& state)
{
    const QImage layer = MyTools::createContext(QSizeF(1280, 960));
    const QRgb fill = FillTool::fillColorPixel(kFillColor);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReferenceFourStackFill::fill(layer, fill, 640, 480, 40));
    state.SetItemsProcessed(state.iterations() * 1280 * 960);
}

void BM_CanvasFillFullCanvas(benchmark::State& state)
{
    LayerCanvas canvas(std::make_shared<LocalCanvasPreferences>(), TestBrushMasks::softLoader);
    canvas.setBrushType(BrushTypeFill);
    canvas.setBrushColor(kFillColor);
    const QImage empty = MyTools::createContext(QSizeF(1280, 960));
    for (auto _ : state) {
        state.PauseTiming();
        canvas.setImage(empty.copy());
        state.ResumeTiming();
        canvas.fillAt(kCentre);
    }
    state.SetItemsProcessed(state.iterations() * 1280 * 960);
}

// A ring outline on a layer scribbled with strokes; the fill runs inside the ring.
void BM_CanvasFillInsideAnOutline(benchmark::State& state)
{
    auto preferences = std::make_shared<LocalCanvasPreferences>();
    preferences->setSizeEnablePressure(false);
    LayerCanvas canvas(preferences, TestBrushMasks::hardLoader);
    canvas.setBrushType(BrushTypeBrush3);
    canvas.setBrushSize(6);
    for (int s = 0; s < 1000; ++s) {
        const QPointF start(37 + (s * 97) % 1200, 29 + (s * 61) % 900);
        canvas.beginStroke(start, 1.0f);
        canvas.continueStroke(start + QPointF(15, 7), 1.0f);
        canvas.continueStroke(start + QPointF(30, -4), 1.0f);
        canvas.endStroke(start + QPointF(40, 3));
    }
    canvas.setBrushSize(12);
    canvas.beginStroke(kCentre + QPointF(300, 0), 1.0f);
    for (int degrees = 4; degrees <= 380; degrees += 4) {
        const double angle = degrees * M_PI / 180.0;
        canvas.continueStroke(kCentre + 300 * QPointF(std::cos(angle), std::sin(angle)), 1.0f);
    }
    canvas.endStroke(kCentre + QPointF(300, 0));
    const QImage scribbled = canvas.layer().copy();
    canvas.setBrushType(BrushTypeFill);
    canvas.setBrushColor(kFillColor);
    for (auto _ : state) {
        state.PauseTiming();
        canvas.setImage(scribbled.copy());
        state.ResumeTiming();
        canvas.fillAt(kCentre + QPointF(3, 2));
    }
}

}  // namespace

BENCHMARK(BM_MemoryFloorFullCanvas)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpanFillFullCanvas)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ByteMapSpanFillFullCanvas)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpanFillFullCanvasFaintNoise)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ByteMapSpanFillFullCanvasFaintNoise)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FourStackFillFullCanvas)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasFillFullCanvas)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasFillInsideAnOutline)->UseRealTime()->Unit(benchmark::kMillisecond);
