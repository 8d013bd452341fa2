#pragma once

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

// Xlib's display and window, without its macros in every file that runs the program.
struct _XDisplay;
using XDisplay = _XDisplay;
using XWindow = unsigned long;

// The program under measurement run as a person runs it: its own process on the X display named by DISPLAY,
// with a home of its own (its defaults, library, caches and single-instance socket), and its windows found
// on the display.
namespace RunningApp {

// A program to measure, by the name its figures go under.
struct Program {
    QString name;
    QByteArray path;
};
// The programs of PELTRA_APPS, a comma-separated list of name=path, or else this build's, `built`, as "peltra".
std::vector<Program> programsUnderTest(const char* built);

// Makes a home at `path` with its private runtime folder; answers the path.
QString makeHome(const QString& path);
// The environment of a start with `home` as the program's home, made before the fork: the child only
// executes. The benchmarks themselves run headless; the program uses the display.
std::vector<std::string> environmentWithHome(const QString& home);
// Starts the program; its process id.
pid_t launch(const QByteArray& program, const QString& home);
// Ends it at once.
void stop(pid_t pid);
// How deep below the root window the clients' windows lie: the window manager's frames hold them.
inline constexpr int kClientDepth = 2;
// Calls `visit` on `window` and then on its descendants down `levels` levels, depth first, until `visit`
// answers true; answers the window it stopped at, or 0.
XWindow visitWindows(XDisplay* display, XWindow window, int levels, const std::function<bool(XWindow)>& visit);
// Whether the program's main window, titled "Peltra", is mapped below `window`: the window manager reparents
// it, so the frames' children are searched too.
bool showsMainWindow(XDisplay* display, XWindow window, int depth);
// Waits for the main window's map (the root window's substructure must be selected); false when the program
// ended first.
bool waitForMainWindow(XDisplay* display, pid_t pid);
// The first mapped client window of the process titled `title`, or, with an empty title, at least `minimum`
// large and other than `besides`; 0 when there is none.
XWindow findWindow(XDisplay* display, pid_t pid, const QByteArray& title, QSize minimum = {}, XWindow besides = 0);
// Every mapped client window of the process.
std::vector<XWindow> shownWindows(XDisplay* display, pid_t pid);
// A window's place on the screen.
QRect screenFrame(XDisplay* display, XWindow window);
// The resident memory of a process, in kilobytes; 0 when it cannot be read.
double residentKilobytes(pid_t pid);

}  // namespace RunningApp
