/*
 * Starts the program under measurement as a child process with a home and environment of its own,
 * and finds its windows on the X display. launch builds the whole environment before forking, so
 * the child does nothing but execve, and stop kills and reaps it. Windows are found by walking the
 * tree from the root window down kClientDepth levels through visitWindows, matching candidates by
 * map state, the _NET_WM_PID property and the window name. waitForMainWindow needs a connection
 * that already receives MapNotify events for the root's substructure.
 */
#include "RunningApp.h"

#include <QDir>
#include <QFile>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

// The process a client window belongs to, from the property Qt sets on each of its windows.
pid_t windowPid(Display* display, Window window)
{
    // With only_if_exists set to True, the atom is None when no client has ever interned it, so no
    // window can carry the property and no window is queried.
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == None)
        return 0;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    pid_t pid = 0;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data)
            == Success
        && data) {
        // Xlib hands format-32 property data back as an array of long, so the single item is read
        // as an unsigned long rather than as a 32-bit integer.
        if (format == 32 && count == 1)
            pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
        XFree(data);
    }
    return pid;
}

bool titled(Display* display, Window window, const QByteArray& title)
{
    char* name = nullptr;
    if (!XFetchName(display, window, &name) || !name)
        return false;
    const bool same = QByteArray(name) == title;
    XFree(name);
    return same;
}

bool viewable(Display* display, Window window, QSize* size)
{
    XWindowAttributes attributes{};
    // Only IsViewable counts: a window mapped below an unmapped parent reports IsUnviewable and is
    // refused.
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    *size = QSize(attributes.width, attributes.height);
    return true;
}

}  // namespace

QString RunningApp::makeHome(const QString& path)
{
    QDir().mkpath(path + QStringLiteral("/run"));
    // The runtime folder is left accessible to its owner only (mode 0700), as the XDG base
    // directory rules ask of XDG_RUNTIME_DIR.
    QFile::setPermissions(path + QStringLiteral("/run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

std::vector<std::string> RunningApp::environmentWithHome(const QString& home)
{
    const std::string h = QFile::encodeName(home).toStdString();
    const std::vector<std::string> own = {"HOME=" + h, "XDG_RUNTIME_DIR=" + h + "/run",
                                          "XDG_DATA_HOME=" + h + "/.local/share", "XDG_CONFIG_HOME=" + h + "/.config",
                                          "XDG_CACHE_HOME=" + h + "/.cache"};
    std::vector<std::string> environment = own;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable(*entry);
        const std::string name = variable.substr(0, variable.find('='));
        // Every inherited HOME and XDG_ variable is dropped so the program's own values are the
        // only ones, and QT_QPA_PLATFORM is dropped so the child does not take the benchmarks'
        // platform. For example, XDG_SESSION_TYPE=x11 is dropped while DISPLAY=:1 is kept.
        const bool replaced = name == "HOME" || name.rfind("XDG_", 0) == 0 || name == "QT_QPA_PLATFORM";
        if (!replaced)
            environment.push_back(variable);
    }
    return environment;
}

pid_t RunningApp::launch(const QByteArray& program, const QString& home)
{
    const std::vector<std::string> environment = environmentWithHome(home);
    // These pointers refer to the strings in `environment`, which stays alive in the child until
    // execve copies them.
    std::vector<char*> envp;
    for (const std::string& variable : environment)
        envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program.constData()), nullptr};
    const pid_t pid = fork();
    if (pid == 0) {
        execve(program.constData(), argv, envp.data());
        // execve returns only on failure; _exit ends the child without running the parent's exit
        // handlers or flushing its copied stdio buffers, with the shell's code for a command that
        // could not run.
        _exit(127);
    }
    return pid;
}

void RunningApp::stop(pid_t pid)
{
    kill(pid, SIGKILL);
    // Reaping the child keeps it from lingering as a zombie.
    waitpid(pid, nullptr, 0);
}

XWindow RunningApp::visitWindows(XDisplay* display, XWindow window, int levels,
                                 const std::function<bool(XWindow)>& visit)
{
    // visit is called before the level check, so levels 0 visits `window` alone; from the root
    // with kClientDepth, it visits the root, the frames and the frames' children.
    if (visit(window))
        return window;
    if (levels <= 0)
        return 0;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    XWindow found = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count)) {
        // The loop stops at the first child whose subtree answered a window.
        for (unsigned i = 0; i < count && !found; ++i)
            found = visitWindows(display, children[i], levels - 1, visit);
        if (children)
            XFree(children);
    }
    return found;
}

bool RunningApp::showsMainWindow(XDisplay* display, XWindow window, int depth)
{
    // Starting `depth` levels below the root leaves kClientDepth - depth levels to search, so
    // clients are still reached through their frames.
    return visitWindows(display, window, kClientDepth - depth, [display](XWindow candidate) {
               QSize size;
               return viewable(display, candidate, &size) && titled(display, candidate, QByteArrayLiteral("Peltra"));
           }) != 0;
}

bool RunningApp::waitForMainWindow(XDisplay* display, pid_t pid)
{
    const Window root = DefaultRootWindow(display);
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            // Any map may be the main window's frame or the window itself, so each MapNotify
            // triggers a walk of the whole tree.
            if (event.type == MapNotify && showsMainWindow(display, root, 0))
                return true;
        }
        // With WNOHANG, waitpid answers the pid only once the child has ended, which also reaps
        // it.
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

XWindow RunningApp::findWindow(XDisplay* display, pid_t pid, const QByteArray& title, QSize minimum, XWindow besides)
{
    return visitWindows(display, DefaultRootWindow(display), kClientDepth, [&](XWindow window) {
        QSize size;
        if (window == besides || !viewable(display, window, &size) || windowPid(display, window) != pid)
            return false;
        // With an empty title only size counts: a minimum of 400x300 accepts an 800x600 window and
        // refuses an 800x200 one.
        return title.isEmpty() ? size.width() >= minimum.width() && size.height() >= minimum.height()
                               : titled(display, window, title);
    });
}

std::vector<XWindow> RunningApp::shownWindows(XDisplay* display, pid_t pid)
{
    std::vector<XWindow> found;
    visitWindows(display, DefaultRootWindow(display), kClientDepth, [&](XWindow window) {
        QSize size;
        if (viewable(display, window, &size) && windowPid(display, window) == pid)
            found.push_back(window);
        // Answering false keeps the walk going, so every matching window in the tree is collected.
        return false;
    });
    return found;
}

QRect RunningApp::screenFrame(XDisplay* display, XWindow window)
{
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes))
        return {};
    int x = 0;
    int y = 0;
    Window child = 0;
    // The attributes' x and y are relative to the parent, usually the window manager's frame, so
    // the origin is translated to root coordinates instead.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return QRect(x, y, attributes.width, attributes.height);
}

double RunningApp::residentKilobytes(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble();
    }
    return 0;
}

std::vector<RunningApp::Program> RunningApp::programsUnderTest(const char* built)
{
    QString apps = qEnvironmentVariable("PELTRA_APPS");
    if (apps.isEmpty())
        apps = QStringLiteral("peltra=") + QString::fromLocal8Bit(built);
    std::vector<Program> programs;
    // "a=/x/a,b=/x/b" gives two programs; an entry without '=' gets an empty path, and empty
    // entries between commas are skipped.
    for (const QString& entry : apps.split(QLatin1Char(','), Qt::SkipEmptyParts))
        programs.push_back({entry.section(QLatin1Char('='), 0, 0), QFile::encodeName(entry.section(QLatin1Char('='), 1))});
    return programs;
}
