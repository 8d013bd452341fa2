#include "LXSystem-sdk/LXExceptionHandler.h"

#include "LXSystem-sdk/LXClock.h"
#include "LXSystem-sdk/LXBugReporter.h"
#include "LXSystem-sdk/LXDeviceInfomation.h"
#include "LXSystem-sdk/LXQueueFile.h"
#include "LXSystem-sdk/LXSystemManager.h"
#include "platform/CopyAside.h"
#include "platform/RegularFile.h"

#include <QCoreApplication>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <csignal>
#include <cstring>
#include <ctime>
#include <cxxabi.h>
#include <exception>
#include <iterator>
#include <execinfo.h>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Everything below runs inside a crash: only async-signal-safe calls (write, clock_gettime, backtrace once
// loaded, raise), no allocation, no locks.

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int kMaximumFrames = 64;
constexpr std::size_t kAlternateStackSize = 64 * 1024;

std::atomic<int> g_fd{-1};
struct sigaction g_previous[std::size(kSignals)];
std::atomic<const std::string*> g_facts{nullptr};
std::atomic<bool> g_recording{false};
std::atomic<bool> g_recorded{false};

void writeAll(int fd, const char* data, std::size_t length)
{
    while (length > 0) {
        const ssize_t written = ::write(fd, data, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        data += written;
        length -= static_cast<std::size_t>(written);
    }
}

void writeText(int fd, const char* text)
{
    writeAll(fd, text, std::strlen(text));
}

// Digits of `value` in `base`, into `buffer` (at least 24 bytes); returns the text's start.
const char* digits(unsigned long long value, unsigned base, char* buffer, std::size_t size)
{
    char* end = buffer + size - 1;
    *end = '\0';
    char* at = end;
    do {
        *--at = "0123456789abcdef"[value % base];
        value /= base;
    } while (value > 0 && at > buffer);
    return at;
}

// One field of a record: "<key> <length>\n<bytes>\n".
void writeField(int fd, const char* key, const char* data, std::size_t length)
{
    char buffer[24];
    writeText(fd, key);
    writeText(fd, " ");
    writeText(fd, digits(length, 10, buffer, sizeof buffer));
    writeText(fd, "\n");
    writeAll(fd, data, length);
    writeText(fd, "\n");
}

const char* signalName(int signal)
{
    switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
    }
}

void recordCrash(const char* name, const char* reason)
{
    const int fd = g_fd.load();
    if (fd >= 0) {
        char buffer[24];
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        writeText(fd, "crash 0\n\n");
        const char* time = digits(static_cast<unsigned long long>(now.tv_sec), 10, buffer, sizeof buffer);
        writeField(fd, "time", time, std::strlen(time));
        writeField(fd, "name", name, std::strlen(name));
        writeField(fd, "reason", reason, std::strlen(reason));
        if (const std::string* facts = g_facts.load())
            writeAll(fd, facts->data(), facts->size());
        void* frames[kMaximumFrames];
        const int count = backtrace(frames, kMaximumFrames);
        writeText(fd, "stack -1\n");
        backtrace_symbols_fd(frames, count, fd);
        writeText(fd, "end 0\n\n");
        // The person at a terminal sees where it happened, too.
        backtrace_symbols_fd(frames, count, STDERR_FILENO);
    }
    g_recorded = true;
}

// The first crash records; a crash of another thread meanwhile waits (a little) for that record to be
// whole before its default action ends the process.
bool takeRecording()
{
    if (!g_recording.exchange(true))
        return true;
    for (int i = 0; i < 200 && !g_recorded.load(); ++i) {
        const timespec pause{0, 10 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    return false;
}

void onFatalSignal(int signal, siginfo_t* info, void*)
{
    const int savedErrno = errno;
    if (takeRecording()) {
        char reason[64] = "signal ";
        char buffer[24];
        std::strcat(reason, digits(static_cast<unsigned>(signal), 10, buffer, sizeof buffer));
        if (info && info->si_code <= 0) {
            // Sent by a process (kill, raise, abort), not raised by a fault: there is no address.
            std::strcat(reason, " sent by process ");
            std::strcat(reason, digits(static_cast<unsigned>(info->si_pid), 10, buffer, sizeof buffer));
        } else {
            std::strcat(reason, " at 0x");
            const auto address = reinterpret_cast<std::uintptr_t>(info ? info->si_addr : nullptr);
            std::strcat(reason, digits(static_cast<unsigned long long>(address), 16, buffer, sizeof buffer));
        }
        recordCrash(signalName(signal), reason);
    }
    // The action from before capture was armed (the default, or a sanitizer's report) ends the process as it
    // would have: the signal stays blocked until this handler returns, and then arrives again.
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        if (kSignals[i] == signal)
            sigaction(signal, &g_previous[i], nullptr);
    }
    errno = savedErrno;
    raise(signal);
}

// Not a signal handler: std::terminate runs on the thread that let the exception escape, with the
// exception still current, so its type and message can be read before anything is written.
[[noreturn]] void onTerminate()
{
    if (takeRecording()) {
        std::string name = "std::terminate";
        std::string reason;
        if (const std::exception_ptr current = std::current_exception()) {
            if (const std::type_info* type = abi::__cxa_current_exception_type()) {
                int status = 0;
                const std::unique_ptr<char, void (*)(void*)> demangled(
                    abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), std::free);
                name = status == 0 && demangled ? demangled.get() : type->name();
            }
            try {
                std::rethrow_exception(current);
            } catch (const std::exception& exception) {
                reason = exception.what();
            } catch (...) {
            }
        }
        recordCrash(name.c_str(), reason.c_str());
    }
    std::abort();
}

void installHandlers()
{
    // backtrace loads its unwinder on first use, which allocates: done now, not inside a crash.
    void* frames[1];
    backtrace(frames, 1);

    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        static std::vector<char> alternate(kAlternateStackSize);
        stack_t stack{};
        stack.ss_sp = alternate.data();
        stack.ss_size = alternate.size();
        sigaltstack(&stack, nullptr);
    }
    struct sigaction action{};
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        struct sigaction previous{};
        sigaction(kSignals[i], &action, &previous);
        // Installed again by a second setup: the first one's "previous" stays.
        if (previous.sa_sigaction != onFatalSignal)
            g_previous[i] = previous;
    }
    std::set_terminate(onTerminate);
}

void appendFact(std::string& block, const char* key, const QString& value)
{
    const QByteArray bytes = value.toUtf8();
    block += key;
    block += ' ';
    block += std::to_string(bytes.size());
    block += '\n';
    block.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    block += '\n';
}

// Parses "<key> <length>\n<bytes>\n" from `data` at `at`; false at the end or on damage.
bool readField(const QByteArray& data, qsizetype& at, QByteArray& key, QByteArray& value, qint64& length)
{
    const qsizetype lineEnd = data.indexOf('\n', at);
    if (lineEnd < 0)
        return false;
    const QByteArray line = data.mid(at, lineEnd - at);
    const qsizetype blank = line.indexOf(' ');
    if (blank <= 0)
        return false;
    key = line.left(blank);
    bool ok = false;
    length = line.mid(blank + 1).toLongLong(&ok);
    if (!ok)
        return false;
    at = lineEnd + 1;
    if (length < 0) {
        value.clear();
        return true;
    }
    if (at + length > data.size())
        return false;
    value = data.mid(at, length);
    at += length + 1;
    return true;
}

}  // namespace

LXExceptionHandler& LXExceptionHandler::sharedHandler()
{
    static LXExceptionHandler handler;
    return handler;
}

void LXExceptionHandler::setup()
{
    const QString path = LXQueueFile::pathOf(QString::fromLatin1(kPendingFileName));
    // The crashes of a run or two, each a record of the crash queue at most; a file grown past what the queue
    // could take of it is moved aside unread.
    QByteArray earlier;
    bool tooLarge = false;
    if (const std::optional<QByteArray> pending = RegularFile::readAll(
            path, LXBugReporter::kMaxQueuedRecords * LXBugReporter::kMaxRecordBytes, nullptr, &tooLarge))
        earlier = *pending;
    else if (tooLarge)
        CopyAside::moveAway(path, QStringLiteral(".damaged"));

    // The run's facts, ready for a crash, which may not gather them.
    static std::vector<std::unique_ptr<const std::string>> factBlocks;
    std::string block;
    appendFact(block, "process", QCoreApplication::applicationName());
    appendFact(block, "platform", LXDeviceInfomation::_getDevicePlatform());
    appendFact(block, "model", LXDeviceInfomation::GetModel());
    appendFact(block, "identifier", LXSystemManager::bundleIdentifier());
    appendFact(block, "version", QCoreApplication::applicationVersion());
    appendFact(block, "os", LXDeviceInfomation::operatingSystem());
    appendFact(block, "uuid", LXDeviceInfomation::GetUUID());
    factBlocks.push_back(std::make_unique<const std::string>(std::move(block)));
    g_facts = factBlocks.back().get();

    // Armed before anything else of the launch runs; the earlier records are in memory now.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        qWarning("LXExceptionHandler: crashes will not be recorded: %s cannot be opened", qUtf8Printable(path));
    if (const int previous = g_fd.exchange(fd); previous >= 0)
        ::close(previous);
    installHandlers();

    bool allQueued = true;
    for (const PendingCrash& crash : readPending(earlier)) {
        const QString date = LXClock::dateTimeText(QDateTime::fromSecsSinceEpoch(crash.time));
        allQueued = LXSystemManager::sharedManager().postBugReport(date, crashText(crash)) && allQueued;
    }
    // Records that could not be queued (a full disk) are offered again at the next launch.
    if (!allQueued && fd >= 0)
        writeAll(fd, earlier.constData(), static_cast<std::size_t>(earlier.size()));
}

QList<LXExceptionHandler::PendingCrash> LXExceptionHandler::readPending(const QByteArray& data)
{
    QList<PendingCrash> crashes;
    qsizetype at = 0;
    QByteArray key;
    QByteArray value;
    qint64 length = 0;
    while (readField(data, at, key, value, length)) {
        if (key == "crash") {
            crashes.append(PendingCrash());
            continue;
        }
        if (crashes.isEmpty())
            break;
        PendingCrash& crash = crashes.last();
        if (key == "time") {
            crash.time = value.toLongLong();
        } else if (key == "name") {
            crash.name = QString::fromUtf8(value);
        } else if (key == "reason") {
            crash.reason = QString::fromUtf8(value);
        } else if (key == "stack") {
            // The frames run to the record's end line (or to the end of a record cut short).
            qsizetype end = data.indexOf("end 0\n", at);
            if (end < 0)
                end = data.size();
            crash.stack = QString::fromUtf8(data.mid(at, end - at)).trimmed();
            at = end;
        } else if (key != "end") {
            crash.facts.insert(QString::fromLatin1(key), QString::fromUtf8(value));
        }
    }
    return crashes;
}

QString LXExceptionHandler::crashText(const PendingCrash& crash)
{
    const auto fact = [&crash](const char* key) { return crash.facts.value(QString::fromLatin1(key)); };
    QString frames = crash.stack;
    frames.replace(QLatin1Char('\n'), QStringLiteral(",\n    "));
    // Put together piece by piece: a value holding "%1" must come out as it is.
    return QStringLiteral("Process:") + fact("process") + QStringLiteral("\nPath:") + QStringLiteral("\nPlatform:") +
           fact("platform") + QStringLiteral("\nDeviceModel:") + fact("model") + QStringLiteral("\nIdentifier:") +
           fact("identifier") + QStringLiteral("\nVersion:") + fact("version") + QStringLiteral("\nDate/Time: ") +
           LXClock::dateTimeText(QDateTime::fromSecsSinceEpoch(crash.time)) + QStringLiteral("\nOS Version:") + fact("os") +
           QStringLiteral("\n\nAnonymous UUID: ") + fact("uuid") + QStringLiteral("\nException Name:") + crash.name +
           QStringLiteral("\nException Reason:") + crash.reason + QStringLiteral("\nCallStackSymbols:\n(\n    ") + frames +
           QStringLiteral("\n)");
}
