// Storing one finished change: the store worker's whole job (the lay PNG, the 800 x 600 snapshot composed
// with the page's other lay, the 133 x 93 icon, the undo record and the three writes; goal: under 60 ms) for
// a stroke after the first on a page (the other lay already decoded), the
// main thread's part of a finished change (fixing its target and queueing it; goal: under 1 ms). The PNG
// writer's settings are measured in bench_png_encoder.cpp.

#include "BenchPictures.h"

#include "editor/ChangeStore.h"
#include "editor/DesktopViewController.h"
#include "model/ImageData.h"
#include "model/PTDataModel.h"
#include "model/PTUndoManager.h"
#include "model/ProjectDataModel.h"
#include "platform/UniqueName.h"
#include "platform/UserDefaults.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QTemporaryDir& root()
{
    static QTemporaryDir dir;
    return dir;
}

// A one-page project whose middle ground is drawn, in a throw-away Library.
std::shared_ptr<ProjectDataModel> drawnProject()
{
    auto project = ProjectDataModel::initWithProjectName(QStringLiteral("Store%1").arg(UniqueName::next()));
    ChangeStore::writeAll({{project->layFullPathAtPage(1, false, 1), ImageData::dataOfPNGFile(drawnLay(1))}});
    return project;
}

void storeOnWorker(benchmark::State& state)
{
    const auto project = drawnProject();
    PTUndoManager undo(root().filePath(QStringLiteral("Undo%1").arg(UniqueName::next())));
    undo.resetWithJobName(project->curProjectName(), project);
    const QImage lay = drawnLay(2);
    const StoreTarget target = StoreTarget::onPage(project, 1, 2);
    LayImageCache lays;
    for (auto _ : state) {
        if (!ChangeStore::storeNow(undo, lays, target, lay))
            state.SkipWithError("not stored");
    }
}

void storeMainThreadPart(benchmark::State& state)
{
    UserDefaults defaults(root().filePath(QStringLiteral("Defaults%1.plist").arg(UniqueName::next())));
    PTDataModel model(defaults);
    PTUndoManager undo(root().filePath(QStringLiteral("Undo%1").arg(UniqueName::next())));
    DesktopViewController editor(model, undo);
    editor.currentDataModelUpdataNotification();
    const FinishedChange change{1, drawnLay(3), true};
    for (auto _ : state) {
        editor.drawViewFinishChanging(change);
        state.PauseTiming();
        editor.waitForStores();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(storeOnWorker)->Unit(benchmark::kMillisecond)->UseRealTime();
// Each iteration also waits, untimed, for its store, so the count is fixed.
BENCHMARK(storeMainThreadPart)->Iterations(200)->Unit(benchmark::kMicrosecond);
