#include "app/TerminationSignals.h"

#include "platform/QuitBudget.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::array kSignals{SIGTERM, SIGHUP, SIGINT};

// [0] is written by the handler, [1] read by the main loop. Once the way out has begun the pair and the handlers
// stay for the rest of the process, whether an instance reads the pair or not.
int gPipe[2] = {-1, -1};
bool gRead = false;

extern "C" void onTerminationSignal(int signalNumber)
{
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(gPipe[0], &byte, 1);
    errno = saved;
}

void drain()
{
    unsigned char byte = 0;
    while (::read(gPipe[1], &byte, 1) == 1) {
    }
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent)
    : QObject(parent)
{
    if (gRead || (gPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, gPipe) != 0))
        return;
    // Signals an earlier way out absorbed were its own.
    drain();
    gRead = true;
    m_notifier = new QSocketNotifier(gPipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : kSignals)
        ::sigaction(signalNumber, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    if (!m_notifier)
        return;
    delete m_notifier;
    gRead = false;
    // On the way out the process goes on after this: it waits for the stores and the copies still under way,
    // until the quit's deadline at most (QuitBudget). A signal then must not end it with the default action,
    // which would cut that work short: the handlers stay, and what they write nobody reads.
    if (QuitBudget::hasBegun())
        return;
    for (const int signalNumber : kSignals)
        ::signal(signalNumber, SIG_DFL);
    ::close(gPipe[0]);
    ::close(gPipe[1]);
    gPipe[0] = gPipe[1] = -1;
}

void TerminationSignals::readSignal()
{
    unsigned char byte = 0;
    while (::read(gPipe[1], &byte, 1) == 1)
        Q_EMIT terminationRequested(byte);
}
