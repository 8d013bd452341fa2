// Storing one finished change: the store worker's whole job (the lay PNG, the 800 x 600 snapshot composed
// with the page's other lay, the 133 x 93 icon, the undo record and the three writes; goal: under 60 ms) for
// a stroke after the first on a page (the other lay already decoded), the
// main thread's part of a finished change (fixing its target and queueing it; goal: under 1 ms), and a save
// from the Project menu right after a stroke, with the main thread's longest step (goal: under 16 ms) both as
// the save used to run (the window waited for the stroke's store) and as it runs now (the archive's worker
// waits), and the busy indicator's show over the editor's desk (its first in the run and a later one). The PNG
// writer's settings are measured in bench_png_encoder.cpp.
// Page turns, with the main thread's longest step (goal: under 16 ms): right after a stroke, and ten in a
// row, each both as a turn used to run (the window waited for the stores, then read the edited layer) and
// as the arrow keys turn now; and the other actions that wait for the stores, right after a stroke.

#include "BenchPictures.h"
#include "support/MainThreadSteps.h"

#include "editor/ChangeStore.h"
#include "canvas/Quartz2DDrawView.h"
#include "editor/DesktopViewController.h"
#include "media/PTPlayView.h"
#include "managers/ProjectSaver.h"
#include "panels/ImageButton.h"
#include "panels/ActivityView.h"
#include "model/ImageData.h"
#include "model/PTDataModel.h"
#include "model/PTUndoManager.h"
#include "model/ProjectDataModel.h"
#include "platform/UniqueName.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <utility>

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

// An editor over a fresh project list with its own defaults and history, showing the current project.
struct Desk {
    Desk() { editor.currentDataModelUpdataNotification(); }

    UserDefaults defaults{root().filePath(QStringLiteral("Defaults%1.plist").arg(UniqueName::next()))};
    PTDataModel model{defaults};
    PTUndoManager undo{root().filePath(QStringLiteral("Undo%1").arg(UniqueName::next()))};
    DesktopViewController editor{model, undo};
};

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
    Desk desk;
    DesktopViewController& editor = desk.editor;
    const FinishedChange change{1, drawnLay(3), true};
    for (auto _ : state) {
        editor.drawViewFinishChanging(change);
        state.PauseTiming();
        editor.waitForStores();
        state.ResumeTiming();
    }
}

// A stroke ends and its save runs in the next event, as when the save's moment comes before the store is
// over; from the stroke's end until the window has the save's outcome. Argument 0: the save first stores
// and waits on the main thread, as it used to; 1: the archive's worker waits.
void strokeThenSave(benchmark::State& state)
{
    const bool onWorker = state.range(0) == 1;
    Desk desk;
    DesktopViewController& editor = desk.editor;
    const QString file = root().filePath(QStringLiteral("Saved%1.pt").arg(UniqueName::next()));
    desk.model.setPtFilePathWithIndex(desk.model.documentCurrentIndex(), file);
    ProjectSaver saver(desk.model);
    if (onWorker) {
        saver.setFlush([&editor](const std::shared_ptr<ProjectDataModel>& project) {
            return editor.saveDataForProjectFile(project);
        });
    } else {
        saver.setFlush([&editor](const std::shared_ptr<ProjectDataModel>&) {
            editor.saveData();
            return std::function<bool()>();
        });
    }
    quint64 changeNumber = 0;
    const QImage lay = drawnLay(4);
    MainThreadSteps::reset();
    for (auto _ : state) {
        const FinishedChange change{++changeNumber, lay, true};
        QMetaObject::invokeMethod(&editor, [&editor, change] { editor.drawViewFinishChanging(change); },
                                  Qt::QueuedConnection);
        QMetaObject::invokeMethod(&saver, [&saver] {
            saver.saveDocument();
            saver.runPendingSave();
        }, Qt::QueuedConnection);
        do
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        while (saver.isWriting() || saver.hasPendingSave());
    }
    MainThreadSteps::report(state);
    if (!QFileInfo::exists(file))
        state.SkipWithError("save failed");
}

// A desk over a project of `pages` pages whose two layers are drawn, showing page 1.
struct PagedDesk : Desk {
    explicit PagedDesk(qint64 pages)
    {
        const std::shared_ptr<ProjectDataModel> project = model.currentProjectDataModel();
        while (project->imageCount() < pages)
            project->createImageAtPage(project->imageCount() + 1);
        QList<ChangeStore::File> files;
        for (qint64 page = 1; page <= pages; ++page) {
            for (qint64 position : {1, 2})
                files.append({project->layFullPathAtPage(page, false, position),
                              ImageData::dataOfPNGFile(drawnLay(static_cast<quint32>(page * 2 + position)))});
        }
        ChangeStore::writeAll(files);
        editor.gotoPage(1);
    }
};

// One turn to `page` as a key press turns: 0, as it used to (the window waits for every store and reads the
// edited layer itself); 1, as it runs now.
void turnTo(DesktopViewController& editor, qint64 page, bool now)
{
    if (now) {
        editor.saveAndGotoPage(page);
        return;
    }
    editor.saveData();
    editor.gotoPage(page);
    (void)editor.outlets().drawView->image();
}

void runQueuedUntil(const std::function<bool()>& done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// A stroke ends and the next page is asked for in the following event, as when a key is pressed the moment
// the pen lifts, until the page's layer is shown; the next stroke comes once the stores are done.
void turnRightAfterStroke(benchmark::State& state)
{
    const bool now = state.range(0) == 1;
    PagedDesk desk(8);
    DesktopViewController& editor = desk.editor;
    quint64 changeNumber = 0;
    const QImage lay = drawnLay(5);
    MainThreadSteps::reset();
    for (auto _ : state) {
        const FinishedChange change{++changeNumber, lay, true};
        const qint64 next = editor.cuPage() % editor.toPage() + 1;
        bool turned = false;
        QMetaObject::invokeMethod(&editor, [&editor, change] { editor.drawViewFinishChanging(change); },
                                  Qt::QueuedConnection);
        QMetaObject::invokeMethod(&editor, [&editor, next, now, &turned] {
            turnTo(editor, next, now);
            turned = true;
        }, Qt::QueuedConnection);
        runQueuedUntil([&turned, &editor] { return turned && !editor.outlets().drawView->isLoading(); });
        state.PauseTiming();
        editor.waitForStores();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    MainThreadSteps::report(state);
}

// Ten turns forwards, each an event of its own as a held arrow key sends them, until the last page's layer is
// shown.
void turnsInARow(benchmark::State& state)
{
    const bool now = state.range(0) == 1;
    PagedDesk desk(11);
    DesktopViewController& editor = desk.editor;
    MainThreadSteps::reset();
    for (auto _ : state) {
        state.PauseTiming();
        editor.gotoPage(1);
        (void)editor.outlets().drawView->image();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        for (qint64 page = 2; page <= 11; ++page) {
            QMetaObject::invokeMethod(&editor, [&editor, page, now] { turnTo(editor, page, now); },
                                      Qt::QueuedConnection);
        }
        runQueuedUntil([&editor] { return editor.cuPage() == 11 && !editor.outlets().drawView->isLoading(); });
    }
    MainThreadSteps::report(state);
}

// The other actions that wait for the stores, right after a stroke as the turn above: the main thread's
// longest step from the stroke's end through the action.
// Makes the other of the model's two projects current, as the project strip does.
void switchProject(Desk& desk)
{
    desk.model.setDocumentCurrentIndex(1 - desk.model.documentCurrentIndex());
    desk.editor.currentDataModelUpdataNotification();
}

struct ActionAfterStroke {
    const char* name;
    std::function<void(Desk&)> run;
    // Untimed, before the next stroke.
    std::function<void(Desk&)> undo;
};

const ActionAfterStroke kActionsAfterStroke[] = {
    {"undo", [](Desk& desk) { desk.editor.undoRedo(true); }, {}},
    {"newPage", [](Desk& desk) { desk.editor.buttonPressed(desk.editor.outlets().frameNewBtn); },
     [](Desk& desk) { desk.editor.undoRedo(true); }},
    // As play used to start: the window waited for the stores.
    {"playWaiting",
     [](Desk& desk) {
         desk.editor.waitForStores();
         desk.editor.playPressed(false);
     },
     [](Desk& desk) { desk.editor.outlets().playView->stop(); }},
    {"play", [](Desk& desk) { desk.editor.playPressed(false); },
     [](Desk& desk) { desk.editor.outlets().playView->stop(); }},
    // As a switch used to run: the window waited for the stores.
    {"switchProjectWaiting",
     [](Desk& desk) {
         desk.editor.waitForStores();
         switchProject(desk);
     },
     switchProject},
    {"switchProject", switchProject, switchProject},
};

void actionRightAfterStroke(benchmark::State& state)
{
    const ActionAfterStroke& action = kActionsAfterStroke[state.range(0)];
    state.SetLabel(action.name);
    PagedDesk desk(8);
    desk.model.createProject(QStringLiteral("Other%1").arg(UniqueName::next()), std::nullopt);
    switchProject(desk);
    DesktopViewController& editor = desk.editor;
    quint64 changeNumber = 0;
    const QImage lay = drawnLay(6);
    MainThreadSteps::reset();
    for (auto _ : state) {
        const FinishedChange change{++changeNumber, lay, true};
        bool done = false;
        QMetaObject::invokeMethod(&editor, [&editor, change] { editor.drawViewFinishChanging(change); },
                                  Qt::QueuedConnection);
        QMetaObject::invokeMethod(&editor, [&desk, &action, &done] {
            action.run(desk);
            done = true;
        }, Qt::QueuedConnection);
        runQueuedUntil([&done, &editor] { return done && !editor.outlets().drawView->isLoading(); });
        state.PauseTiming();
        if (action.undo)
            action.undo(desk);
        editor.waitForStores();
        editor.outlets().playView->waitForImages();
        (void)editor.outlets().drawView->image();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    MainThreadSteps::report(state);
}

// A desk over a project of `pages` pages whose last page (where the desk opens) is drawn on both layers,
// with the images a store leaves.
struct LargeDesk : Desk {
    explicit LargeDesk(qint64 pages)
    {
        const std::shared_ptr<ProjectDataModel> project = model.currentProjectDataModel();
        QList<PageInfo> list = project->imagesArray();
        while (list.size() < pages) {
            PageInfo page;
            page.laysArray = {ProjectDataModel::dateString(), ProjectDataModel::dateString()};
            page.iconName = ProjectDataModel::dateString();
            list.append(page);
        }
        project->setImagesArray(list);
        ChangeStore::writeAll({{project->layFullPathAtPage(pages, false, 1), ImageData::dataOfPNGFile(drawnLay(11))},
                               {project->layFullPathAtPage(pages, false, 2), ImageData::dataOfPNGFile(drawnLay(12))}});
        project->redrawPageImages(pages, false);
        project->saveData();
        editor.currentDataModelUpdataNotification();
        editor.waitForStores();
    }
};

// The main thread's part of a layer's eye, a new page and a copy (goal: under 1 ms), at 200 and 5,000
// pages: the button's whole handling, while the store worker is idle, as a click runs it. The copy is of the
// page with its foreground hidden, so its images are drawn anew. Each is undone, untimed, before the next.
void commandMainThreadPart(benchmark::State& state)
{
    const int command = static_cast<int>(state.range(0));
    const qint64 pages = state.range(1);
    state.SetLabel(command == 0 ? "eye" : command == 1 ? "newPage" : "copy");
    LargeDesk desk(pages);
    DesktopViewController& editor = desk.editor;
    const ModelViewOutlets& o = editor.outlets();
    ImageButton* button = command == 0 ? o.openForeGroundBtn : command == 1 ? o.frameNewBtn : o.frameCopyBtn;
    if (command == 2) {
        o.openForeGroundBtn->click();
        editor.waitForStores();
    }
    for (auto _ : state) {
        button->click();
        state.PauseTiming();
        editor.waitForStores();
        QCoreApplication::processEvents();
        if (command != 0)
            editor.undoRedo(true);
        editor.waitForStores();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void runEventsFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// The indicator shown over the desk on screen, from the show through a few turns of its spinner; the
// first show of the run is reported apart (its text is drawn at its size for the first time).
void indicatorOverTheDesk(benchmark::State& state)
{
    Desk desk;
    QWidget* view = desk.editor.view();
    view->resize(1600, 1000);
    view->show();
    while (!view->windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    runEventsFor(300);
    bool first = true;
    for (auto _ : state) {
        MainThreadSteps::reset();
        ActivityView::beginAnimationWithTitle(QStringLiteral("Save..."));
        runEventsFor(300);
        ActivityView::stopAnimation();
        QCoreApplication::processEvents();
        if (std::exchange(first, false))
            state.counters["first_show_longest_step_cpu_ms"] = static_cast<double>(MainThreadSteps::longestCpuNanos()) / 1e6;
    }
    MainThreadSteps::report(state);
}

}  // namespace

BENCHMARK(storeOnWorker)->Unit(benchmark::kMillisecond)->UseRealTime();
// Each iteration also waits, untimed, for its store, so the count is fixed.
BENCHMARK(storeMainThreadPart)->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(strokeThenSave)->ArgName("onWorker")->Arg(0)->Arg(1)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(turnRightAfterStroke)->ArgName("now")->Arg(0)->Arg(1)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(turnsInARow)->ArgName("now")->Arg(0)->Arg(1)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(actionRightAfterStroke)->ArgName("action")->DenseRange(0, 5)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(commandMainThreadPart)->ArgNames({"command", "pages"})->ArgsProduct({{0, 1, 2}, {200, 5000}})->Iterations(20)->Unit(benchmark::kMicrosecond);
// Each iteration is a show, 300 ms of its turning and its stop; the step counters are the last one's.
BENCHMARK(indicatorOverTheDesk)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
