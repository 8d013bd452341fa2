// One pointer event of a pen stroke at size 32: the smoother, the dabs from the mask cache and the
// repaint rectangle, as the canvas runs them for each mouse or tablet event. Measured on an empty layer and
// on one that already holds a thousand strokes, and through the canvas view's own mouse handler. The event
// that starts drawing after a change has ended is measured apart: it is the one that takes the layer's
// private copy back from the image handed to the owner.

#include "../tests/support/TestBrushMasks.h"
#include "canvas/BrushType.h"
#include "canvas/CanvasGeometry.h"
#include "canvas/LayerCanvas.h"
#include "canvas/LocalCanvasPreferences.h"
#include "canvas/Quartz2DDrawView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr int kEventsPerStroke = 200;
constexpr qint64 kPenSize = 32;

// A wavy pen path, about 6 canvas pixels between events, as a quick hand-drawn line.
QPointF pathPoint(int stroke, int event)
{
    const double t = event * 0.06;
    return QPointF(100 + event * 5.0, 200 + (stroke % 40) * 15 + 40 * std::sin(t));
}

std::unique_ptr<LayerCanvas> penCanvas(std::shared_ptr<CanvasPreferences> preferences)
{
    auto canvas = std::make_unique<LayerCanvas>(std::move(preferences), TestBrushMasks::softLoader);
    canvas->setBrushType(BrushTypePen);
    canvas->setBrushSize(kPenSize);
    return canvas;
}

void drawRandomStrokes(LayerCanvas& canvas, int strokes)
{
    QRandomGenerator random(99);
    for (int s = 0; s < strokes; ++s) {
        QPointF point(random.bounded(1280), random.bounded(960));
        canvas.beginStroke(point, 1.0f);
        for (int e = 0; e < 30; ++e) {
            point += QPointF(random.bounded(21) - 10, random.bounded(21) - 10);
            canvas.continueStroke(point, 1.0f);
        }
        canvas.endStroke(point);
    }
}

// Starts a stroke and draws its first pieces untimed, so that the layer is the canvas's own again.
void startStroke(LayerCanvas& canvas, int stroke)
{
    canvas.beginStroke(pathPoint(stroke, 0), 1.0f);
    canvas.continueStroke(pathPoint(stroke, 1), 1.0f);
    canvas.continueStroke(pathPoint(stroke, 2), 1.0f);
}

void BM_PenEvent(benchmark::State& state)
{
    auto preferences = std::make_shared<LocalCanvasPreferences>();
    auto canvas = penCanvas(preferences);
    drawRandomStrokes(*canvas, static_cast<int>(state.range(0)));
    int stroke = 0;
    int event = 3;
    startStroke(*canvas, stroke);
    for (auto _ : state) {
        const QRectF touched = canvas->continueStroke(pathPoint(stroke, event), 1.0f);
        benchmark::DoNotOptimize(CanvasGeometry::viewRectFromCanvasRect(touched, QSizeF(960, 720)));
        if (++event == kEventsPerStroke) {
            state.PauseTiming();
            canvas->endStroke(pathPoint(stroke, event));
            startStroke(*canvas, ++stroke);
            event = 3;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_PenEventThroughTheView(benchmark::State& state)
{
    auto preferences = std::make_shared<LocalCanvasPreferences>();
    Quartz2DDrawView view(preferences, nullptr, TestBrushMasks::softLoader);
    view.resize(960, 720);
    view.setBrushSize(kPenSize);
    const auto send = [&view](QEvent::Type type, QPointF canvasPoint) {
        const QPointF local(canvasPoint.x() * 0.75, 720 - canvasPoint.y() * 0.75);
        QMouseEvent event(type, local, local, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    };
    int stroke = 0;
    int event = 3;
    const auto start = [&] {
        send(QEvent::MouseButtonPress, pathPoint(stroke, 0));
        send(QEvent::MouseMove, pathPoint(stroke, 1));
        send(QEvent::MouseMove, pathPoint(stroke, 2));
    };
    start();
    for (auto _ : state) {
        send(QEvent::MouseMove, pathPoint(stroke, event));
        if (++event == kEventsPerStroke) {
            state.PauseTiming();
            send(QEvent::MouseButtonRelease, pathPoint(stroke, event));
            ++stroke;
            event = 3;
            start();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}

// The first drawing event of a stroke after a change has ended: the layer is still shared with the
// finished image, so this event copies the 4.9 MB layer once before it draws.
void BM_FirstDrawingEventAfterAChange(benchmark::State& state)
{
    auto preferences = std::make_shared<LocalCanvasPreferences>();
    auto canvas = penCanvas(preferences);
    FinishedChange kept;
    canvas->setFinishHandler([&kept](const FinishedChange& change) { kept = change; });
    int stroke = 0;
    for (auto _ : state) {
        state.PauseTiming();
        canvas->beginStroke(pathPoint(stroke, 0), 1.0f);
        canvas->continueStroke(pathPoint(stroke, 1), 1.0f);
        state.ResumeTiming();
        benchmark::DoNotOptimize(canvas->continueStroke(pathPoint(stroke, 2), 1.0f));
        state.PauseTiming();
        canvas->endStroke(pathPoint(stroke, 3));
        ++stroke;
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_PenEvent)->Arg(0)->Arg(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PenEventThroughTheView)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstDrawingEventAfterAChange)->UseRealTime()->Unit(benchmark::kMicrosecond);
