// How long a person waits for the window: from starting the program to its main window being mapped on the
// X display, on a first start (an empty home: the built-in libraries are still to be installed) and on a later
// one (the home a finished earlier start left). The whole process is timed, the start of Qt included, since
// that is what the person sees. The anchor is the first start of the animation program people compare with:
// 0.225 s on this machine when it was measured (it cannot be run beside this one here). Beside it, in the same
// run, the smallest Qt Widgets program that shows a window (anchors/qt_window.cpp): the floor under any start.
//
// Needs an X display with a window manager (DISPLAY); the programs compared are PELTRA_APPS, a
// comma-separated list of name=path (default: this build's peltra), e.g. to put an older build beside it.

#include "support/RunningApp.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <X11/Xlib.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

using RunningApp::launch;
using RunningApp::stop;
using RunningApp::waitForMainWindow;

QString freshHome(const QTemporaryDir& scratch, int serial)
{
    return RunningApp::makeHome(scratch.filePath(QStringLiteral("home%1").arg(serial)));
}

void start(benchmark::State& state, const QByteArray& program, bool first)
{
    std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display) {
        state.SkipWithError("needs an X display with a window manager (DISPLAY)");
        return;
    }
    XSelectInput(display.get(), DefaultRootWindow(display.get()), SubstructureNotifyMask);
    QTemporaryDir scratch;
    int serial = 0;
    QString laterHome;
    if (!first) {
        // One start that is left to finish installing the libraries.
        laterHome = freshHome(scratch, serial++);
        const pid_t pid = launch(program, laterHome);
        const bool shown = waitForMainWindow(display.get(), pid);
        std::this_thread::sleep_for(std::chrono::seconds(5));
        stop(pid);
        if (!shown) {
            state.SkipWithError("the program ended before it showed its window");
            return;
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        const QString home = first ? freshHome(scratch, serial++) : laterHome;
        XSync(display.get(), True);
        state.ResumeTiming();
        const pid_t pid = launch(program, home);
        const bool shown = waitForMainWindow(display.get(), pid);
        state.PauseTiming();
        stop(pid);
        if (first)
            QDir(home).removeRecursively();
        state.ResumeTiming();
        if (!shown) {
            state.SkipWithError("the program ended before it showed its window");
            break;
        }
    }
}

void registerStart(const QString& title, const QByteArray& path, bool first)
{
    benchmark::RegisterBenchmark(title.toStdString().c_str(), [path, first](benchmark::State& state) {
        start(state, path, first);
    })->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);
}

int registerStarts()
{
    for (const RunningApp::Program& program : RunningApp::programsUnderTest(PELTRA_BENCH_APP)) {
        const QString& name = program.name;
        const QByteArray& path = program.path;
        for (const bool first : {true, false})
            registerStart(name + (first ? QStringLiteral("/firstStart") : QStringLiteral("/laterStart")), path, first);
    }
    // Qt's floor: it keeps nothing in its home, so one kind of start tells all.
    registerStart(QStringLiteral("qtWindowAnchor/start"), QByteArrayLiteral(PELTRA_BENCH_QT_WINDOW), true);
    return 0;
}

const int registered = registerStarts();

}  // namespace
