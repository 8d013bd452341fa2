// How long a person waits for the window: from starting the program to its main window being mapped on the
// X display, on a first start (an empty home: the built-in libraries are still to be installed) and on a later
// one (the home a finished earlier start left). The whole process is timed, the start of Qt included, since
// that is what the person sees. The anchor is the first start of the animation program people compare with:
// 0.225 s on this machine when it was measured (it cannot be run beside this one here). Beside it, in the same
// run, the smallest Qt Widgets program that shows a window (anchors/qt_window.cpp): the floor under any start.
//
// Needs an X display with a window manager (DISPLAY); the programs compared are PELTRA_APPS, a
// comma-separated list of name=path (default: this build's peltra), e.g. to put an older build beside it.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <benchmark/benchmark.h>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// The program's windows carry its name as their title; the window manager reparents them, so the mapped
// frame's children are searched too.
bool showsMainWindow(Display* display, Window window, int depth)
{
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable) {
        char* name = nullptr;
        if (XFetchName(display, window, &name) && name) {
            const bool main = QByteArray(name) == "Peltra";
            XFree(name);
            if (main)
                return true;
        }
    }
    if (depth >= 2)
        return false;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    bool found = false;
    if (XQueryTree(display, window, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i)
            found = showsMainWindow(display, children[i], depth + 1);
        if (children)
            XFree(children);
    }
    return found;
}

// The environment of a start with a home of the program's own (its defaults, library, caches and
// single-instance socket), made before the fork: the child only executes.
std::vector<std::string> environmentWithHome(const QString& home)
{
    const std::string h = QFile::encodeName(home).toStdString();
    const std::vector<std::string> own = {"HOME=" + h, "XDG_RUNTIME_DIR=" + h + "/run",
                                          "XDG_DATA_HOME=" + h + "/.local/share", "XDG_CONFIG_HOME=" + h + "/.config",
                                          "XDG_CACHE_HOME=" + h + "/.cache"};
    std::vector<std::string> environment = own;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable(*entry);
        const std::string name = variable.substr(0, variable.find('='));
        // The benchmarks themselves run headless; the program must use the display.
        const bool replaced = name == "HOME" || name.rfind("XDG_", 0) == 0 || name == "QT_QPA_PLATFORM";
        if (!replaced)
            environment.push_back(variable);
    }
    return environment;
}

pid_t launch(const QByteArray& program, const QString& home)
{
    const std::vector<std::string> environment = environmentWithHome(home);
    std::vector<char*> envp;
    for (const std::string& variable : environment)
        envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program.constData()), nullptr};
    const pid_t pid = fork();
    if (pid == 0) {
        execve(program.constData(), argv, envp.data());
        _exit(127);
    }
    return pid;
}

// Waits for the main window's map; false when the program ended first.
bool waitForMainWindow(Display* display, pid_t pid)
{
    const Window root = DefaultRootWindow(display);
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && showsMainWindow(display, root, 0))
                return true;
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void stop(pid_t pid)
{
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

QString freshHome(const QTemporaryDir& scratch, int serial)
{
    const QString home = scratch.filePath(QStringLiteral("home%1").arg(serial));
    QDir().mkpath(home + QStringLiteral("/run"));
    QFile::setPermissions(home + QStringLiteral("/run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                             | QFileDevice::ExeOwner);
    return home;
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
    QString apps = qEnvironmentVariable("PELTRA_APPS");
    if (apps.isEmpty())
        apps = QStringLiteral("peltra=") + QStringLiteral(PELTRA_BENCH_APP);
    for (const QString& entry : apps.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = entry.section(QLatin1Char('='), 0, 0);
        const QByteArray path = QFile::encodeName(entry.section(QLatin1Char('='), 1));
        for (const bool first : {true, false})
            registerStart(name + (first ? QStringLiteral("/firstStart") : QStringLiteral("/laterStart")), path, first);
    }
    // Qt's floor: it keeps nothing in its home, so one kind of start tells all.
    registerStart(QStringLiteral("qtWindowAnchor/start"), QByteArrayLiteral(PELTRA_BENCH_QT_WINDOW), true);
    return 0;
}

const int registered = registerStarts();

}  // namespace
