// One undo or redo of a drawing step on a 1280 x 960 lay, with the "Project.plist" rewrite it ends with (goal:
// under 20 ms), in a small and in a 1,000-page project; and the recording of a drawing step that precedes the
// editor's writes.

#include "BenchPictures.h"

#include "platform/AtomicFile.h"
#include "model/ImageData.h"
#include "model/PTUndoManager.h"
#include "model/ProjectDataModel.h"

#include "platform/AppPaths.h"
#include "platform/UniqueName.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// What the editor writes after a stroke: the lay, the 800 x 600 snapshot and the icon, each by a rename.
void drawPage(ProjectDataModel& model, qint64 page, quint32 seed)
{
    const QImage lay = drawnLay(seed);
    AtomicFile::write(model.layFullPathAtPage(page, false, 1), ImageData::dataOfPNGFile(lay));
    AtomicFile::write(model.snapshotFullPathAtPage(page, false), ImageData::dataOfPNGFile(lay.scaled(kPageSnapshotSize)));
    AtomicFile::write(model.iconFullPathAtPage(page, false), ImageData::dataOfPNGFile(lay.scaled(kPageIconSize)));
}

// A project of `count` pages in a throw-away Library folder, its middle page drawn once.
std::shared_ptr<ProjectDataModel> project(qint64 count)
{
    static QTemporaryDir root;
    AppPaths::setLibraryDir(root.filePath(QStringLiteral("Library")));
    AppPaths::ensureFolders();
    // A new folder each time: the benchmark runner calls a benchmark more than once.
    auto model = ProjectDataModel::initWithProjectName(QStringLiteral("Pages%1-%2").arg(count).arg(UniqueName::next()));
    QList<PageInfo> pages;
    for (qint64 i = 0; i < count; ++i) {
        PageInfo page;
        page.laysArray = {UniqueName::next(), UniqueName::next()};
        page.iconName = UniqueName::next();
        pages.append(page);
    }
    model->setImagesArray(pages);
    drawPage(*model, count / 2 + 1, 1);
    model->saveData();
    return model;
}

void undoRedoDrawing(benchmark::State& state)
{
    const qint64 count = state.range(0);
    const auto model = project(count);
    PTUndoManager manager;
    manager.resetWithJobName(model->curProjectName(), model);
    manager.addTempWithPage(count / 2 + 1, 1);
    drawPage(*model, count / 2 + 1, 2);
    bool undo = true;
    for (auto _ : state) {
        if (!(undo ? manager.undo() : manager.redo()))
            state.SkipWithError("nothing to undo or redo");
        undo = !undo;
    }
}

void recordDrawing(benchmark::State& state)
{
    const qint64 count = state.range(0);
    const auto model = project(count);
    PTUndoManager manager;
    manager.resetWithJobName(model->curProjectName(), model);
    for (auto _ : state) {
        if (!manager.addTempWithPage(count / 2 + 1, 1))
            state.SkipWithError("not recorded");
    }
}

}  // namespace

BENCHMARK(undoRedoDrawing)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(recordDrawing)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);
