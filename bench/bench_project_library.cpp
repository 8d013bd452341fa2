// A library of thousands of projects, as a person has it: this build's peltra (or each program of PELTRA_APPS,
// a comma-separated list of name=path, e.g. "before=<main's build>,after=<this build>") on the X display named
// by DISPLAY (1600 x 1000, with a window manager), its library holding 2,000 projects of 3 pages each, the
// first current; beside it, in the same run and in turn within each iteration (so that the machine's load
// weighs on all alike), the same program with a library of one project and of two. Each launch measures:
// - start: from starting the program to its main window mapped (the start of Qt included, since that is what
//   the person waits for), and the main thread's processor time until then;
// - memory and threads, once the start's work is done and the window has been quiet for 1.5 s: the resident
//   set, the process's threads, and among them those of the players' picture loading ("PlayImageLoader");
// - switch: "P" opens the project strip, which shows the top of the list, then the first two cards are clicked
//   in turn, each click making its project current, three times each; the longest main-thread step from a
//   click until the window is quiet (processor time plus disk waits, see MainThreadProbe).
// Each library is started once before the launches measured. Counters, by library size: the starts' mean, the
// switches' worst and median, the worst of the others; then the largest library's start as a multiple of one project's, and its memory over
// one project's. The iteration's time is the largest library's start.

#include "support/MainThreadProbe.h"
#include "support/RunningApp.h"
#include "support/TestPointer.h"

#include "model/PTDataModel.h"
#include "model/ProjectDataModel.h"
#include "platform/AppPaths.h"
#include "platform/UserDefaults.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTemporaryDir>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kScreenWidth = 1600;
constexpr int kScreenHeight = 1000;
constexpr qint64 kPages = 3;
constexpr int kSwitchRounds = 3;
// The libraries measured side by side: one project, two to switch between, and thousands.
constexpr std::array<int, 3> kLibraries{1, 2, 2000};

// --- The library ---

QImage pageIcon(qint64 page)
{
    QImage icon(kPageIconSize, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(QColor::fromHsv(static_cast<int>(page * 70 % 360), 200, 220));
    painter.drawEllipse(QPointF(30 + 30 * page, 46), 14, 14);
    return icon;
}

void copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator entries(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString source = entries.next();
        const QString target = to + source.mid(from.size());
        if (entries.fileInfo().isDir())
            QDir().mkpath(target);
        else
            QFile::copy(source, target);
    }
}

// A home whose library holds `count` projects of 3 pages, each page with its icon, the first current, and the
// built-in libraries installed: one project made by the program's own model, copied under other names and
// listed in the defaults as a person's library lists them. Made once per size; a launch changes nothing in it
// that the next one would notice.
QString libraryHome(int count)
{
    static QTemporaryDir root;
    static std::map<int, QString> made;
    if (const auto it = made.find(count); it != made.end())
        return it->second;
    const QString home = RunningApp::makeHome(root.filePath(QStringLiteral("library%1").arg(count)));
    const QString library = AppPaths::libraryDir();
    const QString config = AppPaths::configDir();
    AppPaths::setLibraryDir(home + QStringLiteral("/.local/share/Peltra"));
    AppPaths::setConfigDir(home + QStringLiteral("/.config/Peltra"));
    AppPaths::ensureFolders();
    QString first;
    {
        UserDefaults defaults(AppPaths::defaultsPath());
        PTDataModel model(defaults);
        model.waitForLibraries();
        const std::shared_ptr<ProjectDataModel> project = model.currentProjectDataModel();
        for (qint64 page = 2; page <= kPages; ++page)
            project->createImageAtPage(page);
        for (qint64 page = 1; page <= kPages; ++page)
            pageIcon(page).save(project->iconFullPathAtPage(page, false), "PNG");
        project->saveData();
        model.saveData();
        first = project->curProjectName();
    }
    QVariantList names{first};
    QVariantList files{QString()};
    const QString projects = AppPaths::projectsDir();
    for (int i = 2; i <= count; ++i) {
        const QString name = QStringLiteral("Project %1").arg(i, 4, 10, QLatin1Char('0'));
        copyFolder(projects + QLatin1Char('/') + first, projects + QLatin1Char('/') + name);
        names.append(name);
        files.append(QString());
    }
    {
        UserDefaults defaults(AppPaths::defaultsPath());
        defaults.setObject(QStringLiteral("ProjectsNameArrayKey"), names);
        defaults.setObject(QStringLiteral("DocumentPathArrayKey"), files);
        defaults.setInteger(QStringLiteral("DocumentCurrentIndexKey"), 0);
        defaults.synchronize();
    }
    AppPaths::setLibraryDir(library);
    AppPaths::setConfigDir(config);
    made.emplace(count, home);
    return home;
}

// --- The program's windows and threads ---

// The project strip slid in: of the program's shown windows 243 points wide and at the screen's left edge (the
// navigator above it and the strip), the lowest. An empty frame when there is none.
QRect projectStrip(Display* display, pid_t pid)
{
    QRect strip;
    for (const XWindow window : RunningApp::shownWindows(display, pid)) {
        const QRect frame = RunningApp::screenFrame(display, window);
        if (frame.width() == 243 && frame.x() == 0 && (strip.isNull() || frame.y() > strip.y()))
            strip = frame;
    }
    return strip;
}

int threadsNamed(pid_t pid, const QByteArray& name, int* all)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    int named = 0;
    *all = 0;
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task) + QStringLiteral("/comm"));
        if (!comm.open(QIODevice::ReadOnly))
            continue;
        ++*all;
        if (comm.readAll().trimmed() == name)
            ++named;
    }
    return named;
}

// --- The run ---

// What the launches of one library showed; the worst of them, but the start's each time.
struct Figures {
    std::vector<double> startMs;
    // The main thread's processor time until the window showed, which other programs' load does not lengthen.
    std::vector<double> startCpuMs;
    double residentMb = 0;
    int threads = 0;
    int loaderThreads = 0;
    // Each switch's longest main-thread step.
    std::vector<double> switchSteps;
};

double mainThreadCpuMs(pid_t pid)
{
    QFile schedstat(QStringLiteral("/proc/%1/task/%1/schedstat").arg(pid));
    return schedstat.open(QIODevice::ReadOnly) ? schedstat.readAll().split(' ').value(0).toDouble() / 1e6 : 0;
}

// One launch: the start timed, then the program left to finish its start's work, its memory and threads
// read, and the switches made. False, with `error` set, when the program showed no window or no strip.
bool launchOnce(const QByteArray& program, const QString& home, Figures& figures, QString* error)
{
    std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display) {
        *error = QStringLiteral("needs an X display with a window manager (DISPLAY)");
        return false;
    }
    if (DisplayWidth(display.get(), DefaultScreen(display.get())) != kScreenWidth
        || DisplayHeight(display.get(), DefaultScreen(display.get())) != kScreenHeight) {
        *error = QStringLiteral("the places on the screen were measured on a 1600 x 1000 screen");
        return false;
    }
    XSelectInput(display.get(), DefaultRootWindow(display.get()), SubstructureNotifyMask);
    XSync(display.get(), True);
    const auto started = Clock::now();
    const pid_t pid = RunningApp::launch(program, home);
    const bool shown = RunningApp::waitForMainWindow(display.get(), pid);
    figures.startMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
    figures.startCpuMs.push_back(mainThreadCpuMs(pid));
    if (!shown) {
        *error = QStringLiteral("the program ended before it showed its window");
        return false;
    }
    bool ok = true;
    {
        MainThreadProbe probe(pid);
        probe.settle(3000, 1500);
        figures.residentMb = std::max(figures.residentMb, RunningApp::residentKilobytes(pid) / 1024);
        int all = 0;
        figures.loaderThreads = std::max(figures.loaderThreads, threadsNamed(pid, "PlayImageLoader", &all));
        figures.threads = std::max(figures.threads, all);

        TestPointer pointer;
        // The keyboard goes to the desk: a click on its bare wood, right of the canvas.
        pointer.click(QPointF(1250, 560));
        probe.settle();
        pointer.key(XK_p);
        probe.settle(600, 400);
        const QRect strip = projectStrip(display.get(), pid);
        if (strip.isNull()) {
            *error = QStringLiteral("the project strip did not show");
            ok = false;
        } else {
            // A list card's texts, right of its player: the first card's top is the list's top, under the
            // strip's 76-point command rows, and cards are 60 points apart.
            const auto card = [&](int index) { return QPointF(strip.x() + 145, strip.y() + 76 + 30 + 60 * index); };
            for (int round = 0; round < kSwitchRounds; ++round) {
                for (const int index : {1, 0}) {
                    probe.reset();
                    pointer.click(card(index));
                    probe.settle();
                    figures.switchSteps.push_back(probe.longestMs());
                }
            }
        }
    }
    RunningApp::stop(pid);
    return ok;
}

double mean(const std::vector<double>& values)
{
    return values.empty() ? 0 : std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

// The worst switch says what a person may meet; the median, which one slow moment of the machine does not
// move, compares the libraries.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::ranges::nth_element(values, middle);
    return *middle;
}

// Each iteration launches the program on every library in turn, so that the libraries are measured side by
// side, under the same load of the machine. The iteration's time is the start with the largest library.
void libraries(benchmark::State& state, const QByteArray& program)
{
    // No session bus: where none answers, the bus library's attempt to start one can hold the start.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    std::map<int, Figures> figures;
    std::map<int, QString> homes;
    for (const int count : kLibraries) {
        homes[count] = libraryHome(count);
        // A first start writes what a later one finds in place (each project's background picture among it):
        // the starts measured are later ones, as a person's are.
        Figures first;
        QString error;
        if (!launchOnce(program, homes[count], first, &error)) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
    }
    for (auto _ : state) {
        for (const int count : kLibraries) {
            QString error;
            if (!launchOnce(program, homes[count], figures[count], &error)) {
                state.SkipWithError(error.toStdString().c_str());
                return;
            }
        }
        state.SetIterationTime(figures[kLibraries.back()].startMs.back() / 1000);
    }
    for (const auto& [count, f] : figures) {
        const std::string size = std::to_string(count);
        state.counters["start_ms_" + size] = mean(f.startMs);
        state.counters["start_cpu_ms_" + size] = mean(f.startCpuMs);
        state.counters["resident_mb_" + size] = f.residentMb;
        state.counters["loader_threads_" + size] = f.loaderThreads;
        state.counters["threads_" + size] = f.threads;
        if (count > 1) {
            state.counters["switch_longest_step_ms_" + size] =
                f.switchSteps.empty() ? 0 : *std::ranges::max_element(f.switchSteps);
            state.counters["switch_median_step_ms_" + size] = median(f.switchSteps);
        }
    }
    const Figures& one = figures[kLibraries.front()];
    const Figures& most = figures[kLibraries.back()];
    state.counters["start_times_one"] = mean(most.startMs) / mean(one.startMs);
    state.counters["resident_over_one_mb"] = most.residentMb - one.residentMb;
}

int registerRuns()
{
    for (const RunningApp::Program& program : RunningApp::programsUnderTest(PELTRA_BENCH_APP)) {
        const QString& name = program.name;
        const QByteArray& path = program.path;
        benchmark::RegisterBenchmark((name + QStringLiteral("/libraries")).toStdString().c_str(),
                                     [path](benchmark::State& state) { libraries(state, path); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(4);
    }
    return 0;
}

const int registered = registerRuns();

}  // namespace
