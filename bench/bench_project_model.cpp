// Page operations on a 1,000-page project, each with the "Project.plist" rewrite it ends with (goal: under
// 20 ms each), and the 800 x 600 snapshot plus 133 x 93 icon of one page (goal: under 15 ms). The pages
// that operations render or copy have two drawn 1280 x 960 lays, a snapshot and an icon. A copy takes its
// page's snapshot and icon (goal: under 8 ms); beside it, a copy that must draw them, as every copy did
// before.

#include "BenchPictures.h"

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

constexpr int kPages = 1000;
constexpr qint64 kMiddle = kPages / 2;
// A drawn page whose foreground is hidden.
constexpr qint64 kHidden = kMiddle + 100;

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

// One project for the whole run: pages with distinct lays and icons, the middle page drawn.
ProjectDataModel& largeProject()
{
    static std::shared_ptr<ProjectDataModel> model = [] {
        useTemporaryLibrary();
        auto project = ProjectDataModel::initWithProjectName(QStringLiteral("Large"));
        QList<PageInfo> pages;
        for (int i = 0; i < kPages; ++i) {
            PageInfo page;
            page.laysArray = {UniqueName::next(), UniqueName::next()};
            page.iconName = UniqueName::next();
            pages.append(page);
        }
        project->setImagesArray(pages);
        drawLaysOfPage(*project, kMiddle);
        drawLaysOfPage(*project, kHidden);
        project->setLay(project->laysAtPage(kHidden, false)->at(1), false);
        project->saveData();
        return project;
    }();
    return *model;
}

void saveData(benchmark::State& state)
{
    ProjectDataModel& model = largeProject();
    for (auto _ : state)
        benchmark::DoNotOptimize(model.saveData());
}

void createImageAtPage(benchmark::State& state)
{
    ProjectDataModel& model = largeProject();
    for (auto _ : state) {
        model.createImageAtPage(kMiddle);
        state.PauseTiming();
        model.deleteImageAtPage(kMiddle, false);
        state.ResumeTiming();
    }
}

void deleteImageAtPage(benchmark::State& state)
{
    ProjectDataModel& model = largeProject();
    for (auto _ : state) {
        state.PauseTiming();
        model.createImageAtPage(kMiddle);
        state.ResumeTiming();
        model.deleteImageAtPage(kMiddle, false);
    }
}

void copyImageAtPage(benchmark::State& state)
{
    ProjectDataModel& model = largeProject();
    for (auto _ : state) {
        model.copyImageAtPage(kMiddle);
        state.PauseTiming();
        model.deleteImageAtPage(kMiddle + 1, false);
        state.ResumeTiming();
    }
}

void copyImageAtPageDrawn(benchmark::State& state)
{
    ProjectDataModel& model = largeProject();
    for (auto _ : state) {
        model.copyImageAtPage(kHidden);
        state.PauseTiming();
        model.deleteImageAtPage(kHidden + 1, false);
        state.ResumeTiming();
    }
}

void moveImageFrom(benchmark::State& state)
{
    ProjectDataModel& model = largeProject();
    bool forth = true;
    for (auto _ : state) {
        model.moveImageFrom(forth ? 100 : 900, forth ? 900 : 100);
        forth = !forth;
    }
}

void moveImageToTemporaryWithPage(benchmark::State& state)
{
    ProjectDataModel& model = largeProject();
    for (auto _ : state) {
        model.moveImageToTemporaryWithPage(kMiddle);
        state.PauseTiming();
        model.moveTemporaryAtpage(1, kMiddle);
        state.ResumeTiming();
    }
}

void moveTemporaryAtpage(benchmark::State& state)
{
    ProjectDataModel& model = largeProject();
    for (auto _ : state) {
        state.PauseTiming();
        model.moveImageToTemporaryWithPage(kMiddle);
        state.ResumeTiming();
        model.moveTemporaryAtpage(1, kMiddle);
    }
}

// A repeat count is set by the frame manager, which saves right after.
void setKeyFrameDupCount(benchmark::State& state)
{
    ProjectDataModel& model = largeProject();
    for (auto _ : state) {
        model.setKeyFrameDupCount(3, kMiddle);
        model.saveData();
        state.PauseTiming();
        model.setKeyFrameDupCount(1, kMiddle);
        state.ResumeTiming();
    }
}

// Hiding or showing a lay redraws the page's 1280 x 960 snapshot and its icon; the editor saves after.
void setPageLayPositionOpen(benchmark::State& state)
{
    ProjectDataModel& model = largeProject();
    bool open = false;
    for (auto _ : state) {
        model.setPage(kMiddle, 2, open);
        model.saveData();
        open = !open;
    }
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
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(saveData)->Unit(benchmark::kMillisecond);
BENCHMARK(createImageAtPage)->Unit(benchmark::kMillisecond);
BENCHMARK(deleteImageAtPage)->Unit(benchmark::kMillisecond);
BENCHMARK(copyImageAtPage)->Unit(benchmark::kMillisecond);
BENCHMARK(copyImageAtPageDrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(moveImageFrom)->Unit(benchmark::kMillisecond);
BENCHMARK(moveImageToTemporaryWithPage)->Unit(benchmark::kMillisecond);
BENCHMARK(moveTemporaryAtpage)->Unit(benchmark::kMillisecond);
BENCHMARK(setKeyFrameDupCount)->Unit(benchmark::kMillisecond);
BENCHMARK(setPageLayPositionOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(snapshotAndIcon)->Unit(benchmark::kMillisecond);
