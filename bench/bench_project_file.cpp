// Saving and opening a project file next to Info-ZIP doing the same on the same folder: a 200-page project
// of one drawn layer, an icon and a snapshot per page. The goal is to save and open at least twice as fast
// as `zip -P` and `unzip -P`. The archive classes are timed alone, and a real project is timed through
// ProjectDataModel (opening then also reads and checks its "Project.plist"), the look for pictures that do
// not read alone, then through the Project menu's save and the desktop's open as the window runs them (the
// look included), with the main thread's longest step (the
// window must answer within a frame throughout). Run from `make bench`; the Info-ZIP cases are skipped when
// the tools are missing.

#include "support/MainThreadSteps.h"

#include "app/ProjectFileOpener.h"
#include "managers/ProjectSaver.h"
#include "model/PTDataModel.h"
#include "model/ProjectDataModel.h"
#include "model/SafeZipExtractor.h"
#include "model/UnreadablePictures.h"
#include "model/ZipArchiveWriter.h"
#include "platform/AppPaths.h"
#include "platform/Settings.h"
#include "platform/UserDefaults.h"
#include "panels/ActivityView.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kPages = 200;

QByteArray password()
{
    return Settings::string(QString::fromLatin1(Settings::kProjectFilePassword)).toUtf8();
}

// A transparent page with a few dozen strokes, as a drawn layer looks.
QImage drawnPage(QSize size, QRandomGenerator& random)
{
    QImage image(size, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int stroke = 0; stroke < 40; ++stroke) {
        painter.setPen(QPen(QColor::fromRgb(random.generate()), 2 + random.bounded(12), Qt::SolidLine, Qt::RoundCap));
        QPointF at(random.bounded(size.width()), random.bounded(size.height()));
        for (int step = 0; step < 20; ++step) {
            const QPointF next = at + QPointF(random.bounded(60) - 30, random.bounded(60) - 30);
            painter.drawLine(at, next);
            at = next;
        }
    }
    return image;
}

struct Project {
    QTemporaryDir root;
    QString folder;

    Project()
    {
        folder = root.filePath(QStringLiteral("Walk"));
        QDir().mkpath(folder);
        QRandomGenerator random(7);
        for (int page = 0; page < kPages; ++page) {
            const QString name = QStringLiteral("20260101%1").arg(page, 9, 10, QLatin1Char('0'));
            const QImage lay = drawnPage(QSize(1280, 960), random);
            lay.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
            lay.scaled(800, 600).save(folder + QLatin1Char('/') + name + QStringLiteral("Snapshot.png"));
            lay.scaled(133, 93).save(folder + QLatin1Char('/') + name + QStringLiteral("Icon.png"));
        }
        QFile plist(folder + QStringLiteral("/Project.plist"));
        plist.open(QIODevice::WriteOnly);
        plist.write(QByteArray("<?xml version=\"1.0\"?><plist><dict/></plist>\n").repeated(200));
    }

    QString archive() const { return root.filePath(QStringLiteral("Walk.pt")); }
};

Project& project()
{
    static Project instance;
    return instance;
}

// The same kind of project as a ProjectDataModel in a throw-away Library: "Project.plist" names every page.
struct ModelProject {
    QTemporaryDir root;
    std::shared_ptr<ProjectDataModel> model;

    ModelProject()
    {
        AppPaths::setLibraryDir(root.filePath(QStringLiteral("Library")));
        AppPaths::ensureFolders();
        model = ProjectDataModel::initWithProjectName(QStringLiteral("Walk"));
        for (int page = 2; page <= kPages; ++page)
            model->createImageAtPage(page);
        model->saveData();
        QRandomGenerator random(7);
        for (int page = 1; page <= kPages; ++page) {
            const QImage lay = drawnPage(QSize(1280, 960), random);
            lay.save(model->layFullPathAtPage(page, false, 1));
            lay.scaled(800, 600).save(model->snapshotFullPathAtPage(page, false));
            lay.scaled(133, 93).save(model->iconFullPathAtPage(page, false));
        }
    }

    QString archive() const { return root.filePath(QStringLiteral("Opened.pt")); }
    QString projectFolder(const QString& name) const { return QDir(AppPaths::projectsDir()).filePath(name); }

    // The application-wide model with this project listed and current, its file recorded, made on first use.
    PTDataModel& listed()
    {
        if (!list) {
            defaults = std::make_unique<UserDefaults>(root.filePath(QStringLiteral("Defaults.plist")));
            list = std::make_unique<PTDataModel>(*defaults);
            // The built-in libraries are installed once, at the first start: their end is no step of a save or
            // an open.
            list->waitForLibraries();
            list->appendProject(model, archive());
            list->setDocumentCurrentIndex(list->indexWithProjectModel(model));
        }
        return *list;
    }

    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<PTDataModel> list;
};

ModelProject& modelProject()
{
    static ModelProject instance;
    return instance;
}

bool haveInfoZip()
{
    return !QStandardPaths::findExecutable(QStringLiteral("zip")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty();
}

bool run(const QString& program, const QStringList& arguments, const QString& folder = {})
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitCode() == 0;
}

// Times `zip -P` over a folder, the way a user would pack it.
void timeInfoZipSave(benchmark::State& state, const QString& folder, const QString& archive)
{
    if (!haveInfoZip()) {
        state.SkipWithError("Info-ZIP is not installed");
        return;
    }
    for (auto _ : state) {
        QFile::remove(archive);
        if (!run(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("-P"),
                                         QString::fromLatin1(password()), archive, QStringLiteral(".")},
                 folder)) {
            state.SkipWithError("zip failed");
            break;
        }
    }
}

// Times `unzip -P` of an archive into a folder emptied before each round.
void timeInfoZipOpen(benchmark::State& state, const QString& archive, const QString& destination)
{
    if (!haveInfoZip()) {
        state.SkipWithError("Info-ZIP is not installed");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        QDir(destination).removeRecursively();
        state.ResumeTiming();
        if (!run(QStringLiteral("unzip"), {QStringLiteral("-q"), QStringLiteral("-o"), QStringLiteral("-P"),
                                           QString::fromLatin1(password()), archive, QStringLiteral("-d"), destination})) {
            state.SkipWithError("unzip failed");
            break;
        }
    }
}

bool writeArchive(const Project& p)
{
    ZipArchiveWriter writer(p.archive(), password());
    return writer.open() && writer.addFolder(p.folder, [](const QString&) { return true; }) && writer.commit();
}

void saveOurs(benchmark::State& state)
{
    Project& p = project();
    for (auto _ : state) {
        if (!writeArchive(p)) {
            state.SkipWithError("save failed");
            break;
        }
    }
}

void saveInfoZip(benchmark::State& state)
{
    Project& p = project();
    timeInfoZipSave(state, p.folder, p.root.filePath(QStringLiteral("InfoZip.pt")));
}

void openOurs(benchmark::State& state)
{
    Project& p = project();
    writeArchive(p);
    const QString destination = p.root.filePath(QStringLiteral("Opened"));
    for (auto _ : state) {
        state.PauseTiming();
        QDir(destination).removeRecursively();
        state.ResumeTiming();
        SafeZipExtractor extractor(password());
        if (!extractor.extract(p.archive(), destination)) {
            state.SkipWithError("open failed");
            break;
        }
    }
}

void openInfoZip(benchmark::State& state)
{
    Project& p = project();
    writeArchive(p);
    timeInfoZipOpen(state, p.archive(), p.root.filePath(QStringLiteral("OpenedByInfoZip")));
}

void saveProject(benchmark::State& state)
{
    ModelProject& p = modelProject();
    for (auto _ : state) {
        if (!p.model->saveToFile(p.archive())) {
            state.SkipWithError("save failed");
            break;
        }
    }
}

void saveProjectInfoZip(benchmark::State& state)
{
    ModelProject& p = modelProject();
    timeInfoZipSave(state, p.model->projectDicPath(), p.root.filePath(QStringLiteral("InfoZip.pt")));
}

void openProject(benchmark::State& state)
{
    ModelProject& p = modelProject();
    p.model->saveToFile(p.archive());
    const QString destination = p.projectFolder(QStringLiteral("Opened"));
    for (auto _ : state) {
        state.PauseTiming();
        QDir(destination).removeRecursively();
        state.ResumeTiming();
        if (!ProjectDataModel::initWithPTFilePath(p.archive())) {
            state.SkipWithError("open failed");
            break;
        }
    }
}

// The look for pages whose pictures do not read, which the window's open runs once the file is read: every
// picture the pages draw, decoded once. Beside openProject, it is what the look adds to an open.
void lookForUnreadablePictures(benchmark::State& state)
{
    ModelProject& p = modelProject();
    p.model->saveToFile(p.archive());
    const std::shared_ptr<ProjectDataModel> opened = ProjectDataModel::initWithPTFilePath(p.archive());
    if (!opened) {
        state.SkipWithError("open failed");
        return;
    }
    for (auto _ : state) {
        if (!UnreadablePictures::of(*opened).isEmpty()) {
            state.SkipWithError("a picture did not read");
            break;
        }
    }
}

void openProjectInfoZip(benchmark::State& state)
{
    ModelProject& p = modelProject();
    p.model->saveToFile(p.archive());
    timeInfoZipOpen(state, p.archive(), p.projectFolder(QStringLiteral("OpenedByInfoZip")));
}

// The window the busy indicator shows in, on screen before the work starts, as the editor's is: the
// indicator's show is then the repaint of a part of it, not a new window's first one. It shows a line of
// text, as the editor's window does from its first frame (menus, titles): the first text a process draws
// sets up Qt's font database (about 16 ms), which the application pays while it starts, never in a save.
class ShownWindow {
public:
    ShownWindow()
    {
        m_window.resize(400, 300);
        new QLabel(QStringLiteral("Peltra"), &m_window);
        m_window.show();
        while (!m_window.windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
    }
    QWidget* widget() const { return &m_window; }

private:
    mutable QWidget m_window;
};

// Save from the Project menu, from the moment it starts (the indicator's head start left out) until the
// window has the outcome.
void saveFromMenu(benchmark::State& state)
{
    ModelProject& p = modelProject();
    PTDataModel& list = p.listed();
    const ShownWindow window;
    ActivityView indicator(window.widget());
    ProjectSaver saver(list);
    MainThreadSteps::reset();
    for (auto _ : state) {
        QMetaObject::invokeMethod(&saver, [&saver] {
            saver.saveDocument();
            saver.runPendingSave();
        }, Qt::QueuedConnection);
        do
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        while (saver.isWriting() || saver.hasPendingSave() || indicator.isAnimating());
    }
    MainThreadSteps::report(state);
    if (!QFileInfo::exists(p.archive()))
        state.SkipWithError("save failed");
}

// A file handed over by the desktop, from the hand-over until the project is listed and current.
void openFromDesktop(benchmark::State& state)
{
    ModelProject& p = modelProject();
    PTDataModel& list = p.listed();
    p.model->saveToFile(p.archive());
    const QString file = p.root.filePath(QStringLiteral("Desktop.pt"));
    QFile::remove(file);
    QFile::copy(p.archive(), file);
    const ShownWindow window;
    ActivityView indicator(window.widget());
    ProjectFileOpener opener(list);
    bool opened = false;
    QObject::connect(&opener, &ProjectFileOpener::opened, [&opened](const ProjectFileOpener::Result& result) {
        opened = result.outcome == ProjectFileOpener::Outcome::Opened;
    });
    // From the hand-over until the editor has the page to show.
    QElapsedTimer clock;
    qint64 openingPageNanos = 0;
    QObject::connect(&opener, &ProjectFileOpener::openingPageRead,
                     [&clock, &openingPageNanos](const QImage&) { openingPageNanos += clock.nsecsElapsed(); });
    MainThreadSteps::reset();
    for (auto _ : state) {
        opened = false;
        clock.start();
        QMetaObject::invokeMethod(&opener, [&opener, &file] { opener.open(QUrl::fromLocalFile(file)); },
                                  Qt::QueuedConnection);
        do
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        while (!opener.isIdle() || indicator.isAnimating());
        state.PauseTiming();
        opener.waitForWrites();
        list.removeProject(QStringLiteral("Desktop"));
        list.setDocumentCurrentIndex(list.indexWithProjectModel(p.model));
        // The timer stays paused: a benchmark that reported an error may not touch it again.
        if (!opened) {
            state.SkipWithError("open failed");
            break;
        }
        state.ResumeTiming();
    }
    MainThreadSteps::report(state);
    if (state.iterations() > 0)
        state.counters["opening_page_ms"] = static_cast<double>(openingPageNanos) / 1e6 / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(saveOurs)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(saveInfoZip)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(openOurs)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(openInfoZip)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(saveProject)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(saveProjectInfoZip)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(openProject)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(lookForUnreadablePictures)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(openProjectInfoZip)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(saveFromMenu)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(openFromDesktop)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
