// The frame manager on a 1,000-page project. Opening it must show its first screen of tiles within 100 ms of
// main-thread time (the tiles are made and laid out, the visible ones painted; their pictures follow from the
// workers), and scrolling the whole strip while the pictures arrive must never keep the main thread busy
// for more than 16 ms at a time (one frame at 60 Hz). The scroll runs at 125 steps a second from the top to
// the bottom, and every event the main thread handles meanwhile is timed.

#include "MediaBenchProject.h"
#include "support/MainThreadSteps.h"

#include "managers/PTPaperView.h"
#include "managers/PTPicManagerViewcontroller.h"
#include "model/EditorSession.h"
#include "model/PTUndoManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr qint64 kPages = 1000;
constexpr int kScrollSteps = 400;
constexpr int kScrollIntervalMs = 8;

struct Panel {
    Panel() : undo(folder.path()), controller(PTDataModel::sharedModel(), undo, session)
    {
        session.setCuPage(1);
        controller.view()->resize(PTPicManagerViewcontroller::kDefaultSize);
        controller.view()->show();
        QCoreApplication::processEvents();
    }
    QTemporaryDir folder;
    PTUndoManager undo;
    EditorSession session;
    PTPicManagerViewcontroller controller;
};

void BM_FrameManagerFirstScreen1000Pages(benchmark::State& state)
{
    MediaBenchProject::project(kPages);
    for (auto _ : state) {
        Panel panel;
        QElapsedTimer clock;
        clock.start();
        const qint64 cpu = MainThreadSteps::threadCpuNanos();
        panel.controller.reloadData();
        const qint64 built = MainThreadSteps::threadCpuNanos();
        panel.controller.view()->repaint();
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        state.counters["paint_cpu_ms"] = static_cast<double>(MainThreadSteps::threadCpuNanos() - built) / 1e6;
        state.counters["cpu_ms"] = static_cast<double>(MainThreadSteps::threadCpuNanos() - cpu) / 1e6;
        if (panel.controller.paperArray().size() != kPages)
            state.SkipWithError("not every page has its tile");
    }
}
BENCHMARK(BM_FrameManagerFirstScreen1000Pages)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FrameManagerScrollWholeStrip1000Pages(benchmark::State& state)
{
    MediaBenchProject::project(kPages);
    for (auto _ : state) {
        Panel panel;
        panel.controller.reloadData();
        panel.controller.view()->repaint();
        MainThreadSteps::reset();
        int step = 0;
        QEventLoop loop;
        QTimer scroll;
        scroll.setTimerType(Qt::PreciseTimer);
        QObject::connect(&scroll, &QTimer::timeout, [&] {
            panel.controller.setScrollValue(static_cast<float>(++step) / kScrollSteps);
            if (step == kScrollSteps)
                loop.quit();
        });
        QElapsedTimer clock;
        clock.start();
        scroll.start(kScrollIntervalMs);
        loop.exec();
        // The rows painted last, and the pictures still on their way, count too.
        panel.controller.waitForPictures();
        QCoreApplication::processEvents();
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        MainThreadSteps::report(state);
        state.counters["end_value"] = panel.controller.scrollValue();
    }
}
BENCHMARK(BM_FrameManagerScrollWholeStrip1000Pages)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// One step of a scroll once every picture has arrived: the new scroll position and the paint of the screen
// of tiles it shows, in the main thread's processor time (what a step costs, whatever else the machine does).
void BM_FrameManagerScrollStepPaint(benchmark::State& state)
{
    MediaBenchProject::project(kPages);
    Panel panel;
    panel.controller.reloadData();
    // Every tile asks for its pictures once its delay is over.
    QEventLoop wait;
    QTimer::singleShot(4 * PTPaperView::kLoadDelayMs, &wait, &QEventLoop::quit);
    wait.exec();
    panel.controller.waitForPictures();
    QCoreApplication::processEvents();
    int step = 0;
    qint64 longest = 0;
    for (auto _ : state) {
        const qint64 cpu = MainThreadSteps::threadCpuNanos();
        panel.controller.setScrollValue(static_cast<float>(++step % 100) / 100.0f);
        panel.controller.view()->repaint();
        longest = std::max(longest, MainThreadSteps::threadCpuNanos() - cpu);
    }
    state.counters["longest_cpu_ms"] = static_cast<double>(longest) / 1e6;
}
BENCHMARK(BM_FrameManagerScrollStepPaint)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
