// Page operations on projects of 1,000 and 5,000 pages. An operation's own time is its share of the main
// thread (goal: under 1 ms at 5,000 pages): it hands "Project.plist" to the store worker, whose write each
// iteration waits for untimed. Beside them, in the same run, the whole write of "Project.plist" that every
// operation used to wait for (saveData), and operations back to back without waiting, so that the worker's
// writes are coalesced and overlap the next operation. The 800 x 600 snapshot plus 133 x 93 icon of one page
// (goal: under 15 ms). The pages that operations render or copy have two drawn 1280 x 960 lays, a snapshot
// and an icon. A copy takes its page's snapshot and icon (goal: under 8 ms at 1,000 pages); beside it, a
// copy that must draw them, as every copy did before. Last, the look a bind of the project takes on the store
// worker for images that a store cut short left behind their layers, with every page drawn and none behind.

#include "BenchPictures.h"

#include "model/ProjectDataModel.h"
#include "model/StoreQueue.h"
#include "platform/AppPaths.h"
#include "platform/SerialQueue.h"
#include "platform/UniqueName.h"

#include <QImage>
#include <QMap>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

// The page every operation works at, and a drawn page whose foreground is hidden, by page count.
qint64 middleOf(qint64 pages)
{
    return pages / 2;
}

qint64 hiddenOf(qint64 pages)
{
    return pages / 2 + 100;
}

// The page's lays, snapshot and icon, as the editor leaves them after drawing.
void drawLaysOfPage(ProjectDataModel& model, qint64 page)
{
    QImage snapshot(kPageSnapshotSize, QImage::Format_ARGB32_Premultiplied);
    snapshot.fill(Qt::transparent);
    QPainter painter(&snapshot);
    for (qint64 position = 1; position <= 2; ++position) {
        const QImage lay = drawnLay(static_cast<quint32>(page * 2 + position));
        lay.save(model.layFullPathAtPage(page, false, position), "PNG");
        painter.drawImage(QRect(QPoint(0, 0), kPageSnapshotSize), lay);
    }
    painter.end();
    snapshot.save(model.snapshotFullPathAtPage(page, false), "PNG");
    snapshot.scaled(kPageIconSize).save(model.iconFullPathAtPage(page, false), "PNG");
}

// Every project of the run lives in a throw-away Library folder.
void useTemporaryLibrary()
{
    static QTemporaryDir root;
    static const bool ready = [] {
        AppPaths::setLibraryDir(root.filePath(QStringLiteral("Library")));
        return AppPaths::ensureFolders();
    }();
    (void)ready;
}

// Pages with distinct lays and icons, none of their files written.
std::shared_ptr<ProjectDataModel> projectOfBlankPages(const QString& name, qint64 pageCount)
{
    auto model = ProjectDataModel::initWithProjectName(name);
    QList<PageInfo> pages;
    for (qint64 i = 0; i < pageCount; ++i) {
        PageInfo page;
        page.laysArray = {UniqueName::next(), UniqueName::next()};
        page.iconName = UniqueName::next();
        pages.append(page);
    }
    model->setImagesArray(pages);
    return model;
}

// One project per page count for the whole run: pages with distinct lays and icons, two of them drawn.
ProjectDataModel& largeProject(qint64 pageCount)
{
    static QMap<qint64, std::shared_ptr<ProjectDataModel>> models;
    std::shared_ptr<ProjectDataModel>& model = models[pageCount];
    if (!model) {
        useTemporaryLibrary();
        model = projectOfBlankPages(QStringLiteral("Large%1").arg(pageCount), pageCount);
        drawLaysOfPage(*model, middleOf(pageCount));
        drawLaysOfPage(*model, hiddenOf(pageCount));
        model->setLay(model->laysAtPage(hiddenOf(pageCount), false)->at(1), false);
        model->saveData();
    }
    return *model;
}

void waitForWorker()
{
    StoreQueue::shared().waitForIdle();
}

// Times `operation` alone; `undo` puts the project back, untimed, and the worker finishes its writes.
void timeOperation(benchmark::State& state, const std::function<void(ProjectDataModel&, qint64)>& operation,
                   const std::function<void(ProjectDataModel&, qint64)>& undo)
{
    ProjectDataModel& model = largeProject(state.range(0));
    const qint64 middle = middleOf(state.range(0));
    waitForWorker();
    for (auto _ : state) {
        operation(model, middle);
        state.PauseTiming();
        undo(model, middle);
        waitForWorker();
        state.ResumeTiming();
    }
}

// The whole write of "Project.plist", on the calling thread.
void saveData(benchmark::State& state)
{
    ProjectDataModel& model = largeProject(state.range(0));
    waitForWorker();
    for (auto _ : state)
        benchmark::DoNotOptimize(model.saveData());
}

void createImageAtPage(benchmark::State& state)
{
    timeOperation(
        state, [](ProjectDataModel& m, qint64 page) { m.createImageAtPage(page); },
        [](ProjectDataModel& m, qint64 page) { m.deleteImageAtPage(page, false); });
}

void deleteImageAtPage(benchmark::State& state)
{
    // Deleting a new page each time: the one made by the previous iteration's untimed step.
    ProjectDataModel& model = largeProject(state.range(0));
    model.createImageAtPage(middleOf(state.range(0)));
    timeOperation(
        state, [](ProjectDataModel& m, qint64 page) { m.deleteImageAtPage(page, false); },
        [](ProjectDataModel& m, qint64 page) { m.createImageAtPage(page); });
    model.deleteImageAtPage(middleOf(state.range(0)), false);
}

void copyImageAtPage(benchmark::State& state)
{
    timeOperation(
        state, [](ProjectDataModel& m, qint64 page) { m.copyImageAtPage(page); },
        [](ProjectDataModel& m, qint64 page) { m.deleteImageAtPage(page + 1, false); });
}

void copyImageAtPageDrawn(benchmark::State& state)
{
    const qint64 hidden = hiddenOf(state.range(0));
    timeOperation(
        state, [hidden](ProjectDataModel& m, qint64) { m.copyImageAtPage(hidden); },
        [hidden](ProjectDataModel& m, qint64) { m.deleteImageAtPage(hidden + 1, false); });
}

void moveImageFrom(benchmark::State& state)
{
    const qint64 first = state.range(0) / 10;
    const qint64 last = state.range(0) - first;
    timeOperation(
        state, [first, last](ProjectDataModel& m, qint64) { m.moveImageFrom(first, last); },
        [first, last](ProjectDataModel& m, qint64) { m.moveImageFrom(last, first); });
}

void moveImageToTemporaryWithPage(benchmark::State& state)
{
    timeOperation(
        state, [](ProjectDataModel& m, qint64 page) { m.moveImageToTemporaryWithPage(page); },
        [](ProjectDataModel& m, qint64 page) { m.moveTemporaryAtpage(1, page); });
}

void moveTemporaryAtpage(benchmark::State& state)
{
    ProjectDataModel& model = largeProject(state.range(0));
    model.moveImageToTemporaryWithPage(middleOf(state.range(0)));
    timeOperation(
        state, [](ProjectDataModel& m, qint64 page) { m.moveTemporaryAtpage(1, page); },
        [](ProjectDataModel& m, qint64 page) { m.moveImageToTemporaryWithPage(page); });
    model.moveTemporaryAtpage(1, middleOf(state.range(0)));
}

// A repeat count is set by the frame manager, which saves right after.
void setKeyFrameDupCount(benchmark::State& state)
{
    timeOperation(
        state,
        [](ProjectDataModel& m, qint64 page) {
            m.setKeyFrameDupCount(3, page);
            m.saveDataInBackground();
        },
        [](ProjectDataModel& m, qint64 page) { m.setKeyFrameDupCount(1, page); });
}

// Hiding or showing a lay redraws the page's 1280 x 960 snapshot and its icon; the editor saves after.
void setPageLayPositionOpen(benchmark::State& state)
{
    const auto toggle = [](bool open) {
        return [open](ProjectDataModel& m, qint64 page) {
            m.setPage(page, 2, open);
            m.saveDataInBackground();
        };
    };
    timeOperation(state, toggle(false), toggle(true));
}

// New pages as fast as they can be asked for: the worker's writes overlap the next operation and are
// coalesced, and the operation pays for containers the worker still shares.
void createImageAtPageBackToBack(benchmark::State& state)
{
    ProjectDataModel& model = largeProject(state.range(0));
    const qint64 middle = middleOf(state.range(0));
    waitForWorker();
    qint64 made = 0;
    for (auto _ : state) {
        model.createImageAtPage(middle);
        ++made;
    }
    for (; made > 0; --made)
        model.deleteImageAtPage(middle, false);
    waitForWorker();
}

// The snapshot and icon of a new page of two drawn lays, in a project small enough that its property
// list costs nothing next to them.
void snapshotAndIcon(benchmark::State& state)
{
    useTemporaryLibrary();
    static auto model = ProjectDataModel::initWithProjectName(QStringLiteral("Small"));
    drawLaysOfPage(*model, 1);
    const QStringList lays = *model->laysAtPage(1, false);
    for (auto _ : state) {
        model->createImageWithLays(lays, 2);
        state.PauseTiming();
        model->deleteImageAtPage(2, false);
        waitForWorker();
        state.ResumeTiming();
    }
}

// Every page of a project drawn (its files small: the look reads their times, not their pixels), none of
// them behind its layers; the redraw of stale images a bind queues then draws nothing.
void staleImagesLook(benchmark::State& state)
{
    useTemporaryLibrary();
    const qint64 pageCount = state.range(0);
    const auto model = projectOfBlankPages(QStringLiteral("Drawn%1").arg(pageCount), pageCount);
    QImage tiny(2, 2, QImage::Format_ARGB32_Premultiplied);
    tiny.fill(Qt::red);
    for (qint64 page = 1; page <= pageCount; ++page) {
        for (qint64 position = 1; position <= 2; ++position)
            tiny.save(model->layFullPathAtPage(page, false, position), "PNG");
        tiny.save(model->snapshotFullPathAtPage(page, false), "PNG");
        tiny.save(model->iconFullPathAtPage(page, false), "PNG");
    }
    waitForWorker();
    for (auto _ : state)
        model->redrawStalePageImages();
}

}  // namespace

BENCHMARK(staleImagesLook)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(saveData)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(createImageAtPage)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(deleteImageAtPage)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(copyImageAtPage)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(copyImageAtPageDrawn)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(moveImageFrom)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(moveImageToTemporaryWithPage)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(moveTemporaryAtpage)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(setKeyFrameDupCount)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(setPageLayPositionOpen)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(createImageAtPageBackToBack)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(snapshotAndIcon)->Unit(benchmark::kMillisecond);
