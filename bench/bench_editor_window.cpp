// The editor's window as a person has it: the program runs on the X display (DISPLAY, 1600 x 1000, with a
// window manager) over a project of 5,000 pages, the pointer is over its window, and the X test extension
// clicks, drags and types as a mouse and a keyboard would. A probe reads the state of the program's main
// thread every 0.2 ms: each stretch in which it does not sleep in its event loop is one main-thread step, so
// the longest while an operation runs is the operation's longest main-thread step, whatever part of the
// program took it: the command, the panels that follow its notice, the repaints. A step is measured in the
// processor time the thread had in it plus its waits for the disk, so other programs' load does not lengthen
// it. (A window-manager ping was tried first: the Qt of this platform leaves it unanswered.)
//
// Operations: a click on a layer's eye (the foreground's, hidden and shown again), a new page (N), a copy (D)
// of a page whose foreground is hidden (its snapshot and icon are drawn anew), and the clip tool holding the
// whole layer, scaled and turned by dragging its handles (the longest step and the number of pointer events
// over 8 ms). Beside each, in the same run: the same at 200 pages, and every program of PELTRA_APPS, a
// comma-separated list of name=path (default: this build's peltra), e.g. "before=<main's build>,after=<this
// build>".
//
// Each program starts in a home of its own (its defaults, library and project), made before it starts.

#include "editor/ChangeStore.h"
#include "model/ImageData.h"
#include "model/PTDataModel.h"
#include "model/ProjectDataModel.h"
#include "platform/AppPaths.h"
#include "platform/UserDefaults.h"
#include "support/MainThreadProbe.h"
#include "support/RunningApp.h"
#include "support/TestPointer.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <benchmark/benchmark.h>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kScreenWidth = 1600;
constexpr int kScreenHeight = 1000;

// --- Homes ---

QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

struct Home {
    QString path;
    QString libraryDir() const { return path + QStringLiteral("/.local/share/Peltra"); }
    QString configDir() const { return path + QStringLiteral("/.config/Peltra"); }
};

// A layer with a drawing of its own: strokes across the whole layer, as a page of a flip-book has.
QImage drawnLay(int seed, QColor color)
{
    QImage lay(gDrawingSize, QImage::Format_ARGB32_Premultiplied);
    lay.fill(Qt::transparent);
    QPainter painter(&lay);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 9, Qt::SolidLine, Qt::RoundCap));
    for (int line = 0; line < 40; ++line) {
        const double t = line * 0.37 + seed;
        painter.drawLine(QPointF(640 + 560 * std::cos(t), 480 + 420 * std::sin(t * 1.3)),
                         QPointF(640 + 500 * std::sin(t * 0.7), 480 + 400 * std::cos(t * 1.9)));
    }
    painter.setBrush(color.lighter(150));
    painter.drawEllipse(QPointF(300 + seed * 40 % 700, 300), 180, 140);
    return lay;
}

// A home whose one project has `pages` pages; the last few pages (where the program opens) are drawn on
// both layers, with the snapshots and icons the store makes.
Home makeHome(qint64 pages)
{
    static int serial = 0;
    Home home{scratch().filePath(QStringLiteral("home%1").arg(++serial))};
    QDir().mkpath(home.path + QStringLiteral("/run"));
    QFile::setPermissions(home.path + QStringLiteral("/run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    AppPaths::setLibraryDir(home.libraryDir());
    AppPaths::setConfigDir(home.configDir());
    AppPaths::ensureFolders();
    UserDefaults defaults(AppPaths::defaultsPath());
    PTDataModel model(defaults);
    model.createProject(QStringLiteral("Flipbook"), std::nullopt);
    const std::shared_ptr<ProjectDataModel> project = model.currentProjectDataModel();
    QList<PageInfo> list = project->imagesArray();
    while (list.size() < pages) {
        PageInfo page;
        page.laysArray = {ProjectDataModel::dateString(), ProjectDataModel::dateString()};
        page.iconName = ProjectDataModel::dateString();
        list.append(page);
    }
    project->setImagesArray(list);
    QList<ChangeStore::File> files;
    for (qint64 page = std::max<qint64>(1, pages - 5); page <= pages; ++page) {
        const QImage middle = drawnLay(static_cast<int>(page), QColor(40, 90, 200));
        const QImage front = drawnLay(static_cast<int>(page) + 7, QColor(220, 60, 40));
        files.append({project->layFullPathAtPage(page, false, 1), ImageData::dataOfPNGFile(middle)});
        files.append({project->layFullPathAtPage(page, false, 2), ImageData::dataOfPNGFile(front)});
        QImage snapshot(kPageSnapshotSize, QImage::Format_ARGB32_Premultiplied);
        snapshot.fill(Qt::transparent);
        QPainter painter(&snapshot);
        painter.drawImage(snapshot.rect(), middle);
        painter.drawImage(snapshot.rect(), front);
        painter.end();
        files.append({project->snapshotFullPathAtPage(page, false), ImageData::dataOfPNGFile(snapshot)});
        files.append({project->iconFullPathAtPage(page, false),
                      ImageData::dataOfPNGFile(ChangeStore::iconOf(snapshot))});
    }
    ChangeStore::writeAll(files);
    project->saveData();
    model.saveData();
    return home;
}

// --- The program ---

// The largest shown client window titled "Peltra" (the project strip carries the same title).
Window findMainWindow(Display* display)
{
    Window best = 0;
    long bestArea = 0;
    RunningApp::visitWindows(display, DefaultRootWindow(display), RunningApp::kClientDepth, [&](XWindow window) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
            return false;
        char* name = nullptr;
        if (XFetchName(display, window, &name) && name) {
            const long area = static_cast<long>(attributes.width) * attributes.height;
            if (QByteArray(name) == "Peltra" && area > bestArea) {
                best = window;
                bestArea = area;
            }
            XFree(name);
        }
        return false;
    });
    // The desk is laid out once the window has its size: smaller ones are still on their way.
    return bestArea >= 1000L * 600 ? best : 0;
}

// --- Where things are on the desk ---

// Places on the main window's client area as it first shows on a 1600 x 1000 screen under openbox (1362 x
// 750, the desk laid out by its width), measured from screenshots.
namespace Places {
const QPointF kForegroundEye(956, 462);
const QPointF kDeskWood(1250, 560);  // bare desk: a click there only takes the keyboard
const QPointF kClipToolButton(1041, 623);
// The clip box as it opens (300 x 300), its content, and the canvas's centre it is dragged to.
const QPointF kBoxCentre(681, 385);
const QPointF kCanvasCentre(448, 385);
// The scaling handle once the box is over the canvas, and where it is dragged to: the box then covers the
// whole canvas, its content area a little more than the canvas on every side.
const QPointF kFirstScaleHandle(581, 517);
const QPointF kCoveringScaleHandle(872, 712);
// The box covering the canvas: its copy control, its handles and its centre.
const QPointF kCopyControl(121, 64);
const QPointF kScaleHandle(876, 705);
const QPointF kRotateHandle(17, 705);
const QPointF kCoveringCentre(446, 383);
}  // namespace Places

// --- The run ---

struct Session {
    pid_t pid = 0;
    Window window = 0;
    QPointF origin;  // the client area's top-left on the screen
    std::unique_ptr<MainThreadProbe> probe;
    TestPointer pointer;
};

bool start(Session& session, const QByteArray& program, const Home& home, QString* error)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        *error = QStringLiteral("needs an X display with a window manager (DISPLAY)");
        return false;
    }
    if (DisplayWidth(display, DefaultScreen(display)) != kScreenWidth
        || DisplayHeight(display, DefaultScreen(display)) != kScreenHeight) {
        XCloseDisplay(display);
        *error = QStringLiteral("the places on the desk were measured on a 1600 x 1000 screen");
        return false;
    }
    // No session bus: where none answers, the bus library's attempt to start one can hold the start of a
    // build that does not make that choice itself.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    session.pid = RunningApp::launch(program, home.path);
    const auto deadline = Clock::now() + std::chrono::seconds(120);
    while (!session.window && Clock::now() < deadline) {
        session.window = findMainWindow(display);
        if (waitpid(session.pid, nullptr, WNOHANG) == session.pid) {
            session.pid = 0;
            break;
        }
        TestPointer::pause(20);
    }
    if (session.window) {
        Window child = 0;
        int x = 0;
        int y = 0;
        XTranslateCoordinates(display, session.window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
        session.origin = QPointF(x, y);
    }
    XCloseDisplay(display);
    if (!session.window) {
        *error = QStringLiteral("the program showed no window");
        return false;
    }
    session.probe = std::make_unique<MainThreadProbe>(session.pid);
    // The start's own work (libraries installed, pages read) ends before anything is measured.
    session.probe->settle(3000, 1500);
    return true;
}

void finish(Session& session)
{
    session.probe.reset();
    if (session.pid)
        RunningApp::stop(session.pid);
}

}  // namespace

namespace {

// One operation measured: the longest main-thread step from the input until the program is quiet again.
struct Measured {
    double longestMs = 0;
    int overBudget = 0;
};

class Run {
public:
    Run(Session& session) : m_session(session) {}

    QPointF at(QPointF place) const { return m_session.origin + place; }
    MainThreadProbe& probe() { return *m_session.probe; }
    TestPointer& pointer() { return m_session.pointer; }

    // Runs `input`, then waits until the program is quiet; answers the longest step meanwhile.
    Measured measure(const std::function<void()>& input)
    {
        probe().reset();
        input();
        probe().settle();
        return {probe().longestMs(), probe().overBudget()};
    }
    void untimed(const std::function<void()>& input)
    {
        input();
        probe().settle();
    }
    void click(QPointF place) { pointer().click(at(place)); }
    void key(KeySym symbol, bool control = false)
    {
        pointer().key(symbol, control);
    }
    // A drag from one place to another in `steps` pointer events `pauseMs` apart, then `hold` events at the
    // end; the button stays down when `release` is false.
    void drag(QPointF from, QPointF to, int steps, int pauseMs, int hold = 0, bool press = true, bool release = true)
    {
        if (press) {
            pointer().moveTo(at(from));
            TestPointer::pause(30);
            pointer().button(true);
        }
        for (int i = 1; i <= steps; ++i) {
            pointer().moveTo(at(from + (to - from) * (double(i) / steps)));
            TestPointer::pause(pauseMs);
        }
        for (int i = 0; i < hold; ++i) {
            pointer().moveTo(at(to + QPointF(i % 2, 0)));
            TestPointer::pause(pauseMs);
        }
        if (release)
            pointer().button(false);
    }

private:
    Session& m_session;
};

struct Figures {
    std::vector<double> eye;
    std::vector<double> newPage;
    std::vector<double> copy;
    double scaleLongest = 0;
    int scaleOver8 = 0;
    int scaleEvents = 0;
    double turnLongest = 0;
    int turnOver8 = 0;
    int turnEvents = 0;
};

void runOperations(Run& run, Figures& figures, int rounds)
{
    using namespace Places;
    // The keyboard goes to the desk.
    run.untimed([&] { run.click(kDeskWood); });
    for (int round = 0; round < rounds; ++round) {
        // The foreground's eye, hidden and shown again.
        figures.eye.push_back(run.measure([&] { run.click(kForegroundEye); }).longestMs);
        figures.eye.push_back(run.measure([&] { run.click(kForegroundEye); }).longestMs);
        // A new page after the current one, undone.
        figures.newPage.push_back(run.measure([&] { run.key(XK_n); }).longestMs);
        run.untimed([&] { run.key(XK_z, true); });
        // A copy of the page with its foreground hidden (its images are drawn anew), undone.
        run.untimed([&] { run.click(kForegroundEye); });
        run.untimed([&] { run.click(kDeskWood); });
        figures.copy.push_back(run.measure([&] { run.key(XK_d); }).longestMs);
        run.untimed([&] { run.key(XK_z, true); });
        run.untimed([&] { run.click(kForegroundEye); });
        run.untimed([&] { run.click(kDeskWood); });
    }

    // The clip tool over the whole canvas, holding the whole layer.
    run.untimed([&] { run.click(kClipToolButton); });
    run.untimed([&] { run.drag(kBoxCentre, kCanvasCentre, 20, 15); });
    run.untimed([&] { run.drag(kFirstScaleHandle, kCoveringScaleHandle, 40, 15, 30); });
    run.untimed([&] { run.click(kCopyControl); });
    // Scaled: the handle dragged in and out twice, a pointer event every 10 ms.
    const QPointF inner = kScaleHandle + QPointF(-150, -100);
    const Measured scaled = run.measure([&] {
        run.drag(kScaleHandle, inner, 40, 10, 0, true, false);
        run.drag(inner, kScaleHandle, 40, 10, 0, false, false);
        run.drag(kScaleHandle, inner, 40, 10, 0, false, false);
        run.drag(inner, kScaleHandle, 40, 10, 10, false, true);
    });
    figures.scaleLongest = scaled.longestMs;
    figures.scaleOver8 = scaled.overBudget;
    figures.scaleEvents = 170;
    // Turned 30 degrees and back, a pointer event every 10 ms, about the box's centre.
    const QPointF centre = kCoveringCentre;
    const double start = std::atan2((kRotateHandle - centre).y(), (kRotateHandle - centre).x());
    const Measured turned = run.measure([&] {
        run.pointer().moveTo(run.at(kRotateHandle));
        TestPointer::pause(30);
        run.pointer().button(true);
        int events = 0;
        for (int sweep = 0; sweep < 2; ++sweep) {
            for (int step = 0; step <= 60; ++step, ++events) {
                const double degrees = sweep == 0 ? -step * 0.5 : -30 + step * 0.5;
                const double angle = start + degrees * M_PI / 180;
                run.pointer().moveTo(run.at(centre + 300 * QPointF(std::cos(angle), std::sin(angle))));
                TestPointer::pause(10);
            }
        }
        run.pointer().button(false);
    });
    figures.turnLongest = turned.longestMs;
    figures.turnOver8 = turned.overBudget;
    figures.turnEvents = 122;
}

double longest(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

void report(benchmark::State& state, const Figures& figures)
{
    state.counters["eye_longest_step_ms"] = longest(figures.eye);
    state.counters["new_page_longest_step_ms"] = longest(figures.newPage);
    state.counters["copy_longest_step_ms"] = longest(figures.copy);
    state.counters["clip_scale_longest_step_ms"] = figures.scaleLongest;
    state.counters["clip_scale_events_over_8ms"] = figures.scaleOver8;
    state.counters["clip_turn_longest_step_ms"] = figures.turnLongest;
    state.counters["clip_turn_events_over_8ms"] = figures.turnOver8;
}

void windowSteps(benchmark::State& state, const QByteArray& program, qint64 pages)
{
    const Home home = makeHome(pages);
    for (auto _ : state) {
        Session session;
        QString error;
        if (!start(session, program, home, &error)) {
            finish(session);
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        Run run(session);
        Figures figures;
        runOperations(run, figures, 3);
        finish(session);
        report(state, figures);
    }
}

int registerRuns()
{
    for (const RunningApp::Program& program : RunningApp::programsUnderTest(PELTRA_BENCH_APP)) {
        const QString& name = program.name;
        const QByteArray& path = program.path;
        for (const qint64 pages : {5000, 200}) {
            const QString title = QStringLiteral("%1/pages:%2").arg(name).arg(pages);
            benchmark::RegisterBenchmark(title.toStdString().c_str(), [path, pages](benchmark::State& state) {
                windowSteps(state, path, pages);
            })->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
        }
    }
    return 0;
}

const int registered = registerRuns();

}  // namespace
