// The end of a change on the main thread: the release of a stroke draws its last piece, makes the layer
// the finished image (shared, not copied) and hands it to the owner, here one that keeps it for a store
// queue as the editor does.

#include "../tests/support/TestBrushMasks.h"
#include "canvas/BrushType.h"
#include "canvas/LayerCanvas.h"
#include "canvas/LocalCanvasPreferences.h"


#include <benchmark/benchmark.h>

#include <deque>
#include <memory>

namespace {

void BM_EndOfChangeHandOff(benchmark::State& state)
{
    LayerCanvas canvas(std::make_shared<LocalCanvasPreferences>(), TestBrushMasks::softLoader);
    canvas.setBrushSize(32);
    std::deque<FinishedChange> storeQueue;
    canvas.setFinishHandler([&storeQueue](const FinishedChange& change) { storeQueue.push_back(change); });
    int stroke = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QPointF start(100 + (stroke * 37) % 1000, 100 + (stroke * 23) % 700);
        canvas.beginStroke(start, 1.0f);
        for (int e = 1; e <= 20; ++e)
            canvas.continueStroke(start + QPointF(e * 6, e * 2), 1.0f);
        // The store worker lets go of older images in its own time.
        if (storeQueue.size() > 4)
            storeQueue.pop_front();
        ++stroke;
        state.ResumeTiming();
        canvas.endStroke(start + QPointF(126, 42));
    }
}

}  // namespace

BENCHMARK(BM_EndOfChangeHandOff)->UseRealTime()->Unit(benchmark::kMicrosecond);
