// Brush dabs on the 1280 x 960 layer: a dab from the pre-scaled mask cache against the plain way, a
// filtered and transformed draw of the 192 x 192 mask per dab. Soft round tips, opacity 0.5, positions off
// the pixel grid, one painter per piece of 100 dabs as the canvas draws them. Run it on one core:
// taskset -c 0 bench_canvas_dabs.

#include "../tests/support/TestBrushMasks.h"
#include "canvas/BrushMaskCache.h"
#include "model/MyTools.h"

#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kDabsPerPiece = 100;

std::vector<Dab> pieceOfDabs(int size, int piece)
{
    std::vector<Dab> dabs;
    for (int i = 0; i < kDabsPerPiece; ++i) {
        const double t = piece * kDabsPerPiece + i;
        dabs.push_back({QPointF(200 + std::fmod(t * 7.31, 880.0), 150 + std::fmod(t * 3.17, 660.0)),
                        static_cast<float>(size), 0.5f, 1 + i % 7, DrawTypePaint});
    }
    return dabs;
}

void BM_CachedMaskDabs(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    BrushMaskCache masks;
    masks.reloadBrushImage(TestBrushMasks::softMask(), QColor(40, 40, 200));
    QImage layer = MyTools::createContext(QSizeF(1280, 960));
    const std::vector<Dab> dabs = pieceOfDabs(size, 0);
    masks.drawDabs(layer, dabs);  // fills the cache for this size
    for (auto _ : state)
        masks.drawDabs(layer, dabs);
    state.SetItemsProcessed(state.iterations() * kDabsPerPiece);
}

// A pen with opacity pressure: every piece has an opacity of its own, so no piece draws from copies with
// the opacity applied.
void BM_CachedMaskDabsChangingOpacity(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    BrushMaskCache masks;
    masks.reloadBrushImage(TestBrushMasks::softMask(), QColor(40, 40, 200));
    QImage layer = MyTools::createContext(QSizeF(1280, 960));
    std::vector<Dab> dabs = pieceOfDabs(size, 0);
    masks.drawDabs(layer, dabs);
    int piece = 0;
    for (auto _ : state) {
        const float alpha = 0.3f + 0.01f * static_cast<float>(++piece % 40);
        for (Dab& dab : dabs)
            dab.alpha = alpha;
        masks.drawDabs(layer, dabs);
    }
    state.SetItemsProcessed(state.iterations() * kDabsPerPiece);
}

void BM_TransformedMaskDabs(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    BrushMaskCache masks;
    masks.reloadBrushImage(TestBrushMasks::softMask(), QColor(40, 40, 200));
    QImage layer = MyTools::createContext(QSizeF(1280, 960));
    const std::vector<Dab> dabs = pieceOfDabs(size, 0);
    for (auto _ : state) {
        QPainter painter(&layer);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        for (const Dab& dab : dabs) {
            painter.setOpacity(dab.alpha);
            const double half = dab.size / 2.0;
            painter.drawImage(QRectF(dab.centre.x() - half, 960 - dab.centre.y() - half, dab.size, dab.size),
                              masks.brushImageCopy(dab.copy));
        }
    }
    state.SetItemsProcessed(state.iterations() * kDabsPerPiece);
}

}  // namespace

// Real time: the raster engine may hand large draws to its own threads, which CPU time would not count.
BENCHMARK(BM_CachedMaskDabs)->Arg(64)->Arg(192)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CachedMaskDabsChangingOpacity)->Arg(64)->Arg(192)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TransformedMaskDabs)->Arg(64)->Arg(192)->UseRealTime()->Unit(benchmark::kMicrosecond);
