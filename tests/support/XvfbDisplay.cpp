#include "support/XvfbDisplay.h"

#include <QByteArray>

#include <cerrno>
#include <dlfcn.h>
#include <csignal>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

XvfbDisplay::~XvfbDisplay()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
}

bool XvfbDisplay::start(int timeoutMs)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        m_error = QStringLiteral("no pipe for Xvfb");
        return false;
    }
    const QByteArray fd = QByteArray::number(pipeFds[1]);
    const pid_t parent = getpid();
    m_pid = fork();
    if (m_pid == 0) {
        // The server goes with the test process, however that ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(1);
        close(pipeFds[0]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.constData(), "-screen", "0", "1600x1000x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    if (m_pid < 0) {
        close(pipeFds[0]);
        m_error = QStringLiteral("Xvfb cannot be started");
        return false;
    }
    // Xvfb writes the display number it took, then a newline, once it accepts clients.
    QByteArray number;
    pollfd waiting{pipeFds[0], POLLIN, 0};
    while (!number.endsWith('\n')) {
        const int ready = poll(&waiting, 1, timeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        char chunk[16];
        const ssize_t got = ready > 0 ? read(pipeFds[0], chunk, sizeof chunk) : 0;
        if (got <= 0)
            break;
        number.append(chunk, static_cast<qsizetype>(got));
    }
    close(pipeFds[0]);
    if (!number.endsWith('\n')) {
        m_error = QStringLiteral("Xvfb did not start (is it installed?)");
        return false;
    }
    m_display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    qputenv("DISPLAY", m_display.toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
    // Mesa's software renderer: the same pixels on every machine, with or without a GPU.
    qputenv("LIBGL_ALWAYS_SOFTWARE", "1");
    // Mesa unloads its driver at exit, before the leak check, which could then name neither the driver nor
    // the driver's one-time allocations; kept loaded, they are named and tests/lsan.supp passes over them.
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
    return true;
}
