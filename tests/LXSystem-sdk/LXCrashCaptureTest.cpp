/*
 * Exercises crash capture against the fixture's services. Each crash runs in a death-test child
 * that restores the default fault handlers, forbids core files, arms capture as at launch and then
 * crashes. The parent reads the pending-crash file the child left, or calls setup again to play
 * the next launch, which moves the record into the crash-log queue. That queue is then uploaded to
 * the loopback server. Two tests without the fixture check the crash text layout and the reading
 * of a record cut off partway.
 */
#include "LXServicesFixture.h"

#include "LXSystem-sdk/LXBugReporter.h"
#include "LXSystem-sdk/LXDefaults.h"
#include "LXSystem-sdk/LXDeviceInfomation.h"
#include "LXSystem-sdk/LXExceptionHandler.h"

#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <stdexcept>
#include <thread>

namespace {

class LXCrashCaptureTest : public LXServicesFixture {
protected:
    void SetUp() override
    {
        LXServicesFixture::SetUp();
        // The queued record is expected to carry d1 as its device id, and the upload address is
        // built from p1.
        store(LXDefaults::kDeviceId, QStringLiteral("d1"));
        store(LXDefaults::kProductId, QStringLiteral("p1"));
    }

    // In the child: the default actions a program has without a sanitizer, capture armed as at launch, no
    // core file left behind, then the crash.
    template <typename Crash>
    static void armedThen(Crash crash)
    {
        // Reset before setup so capture installs over the default actions, and the child is ended
        // by the crash alone.
        for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL})
            std::signal(signal, SIG_DFL);
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        LXExceptionHandler::sharedHandler().setup();
        crash();
    }

    static QList<LXExceptionHandler::PendingCrash> pending()
    {
        // A missing or unreadable pending file reads as no crashes, so emptiness can be asserted
        // once a record has been consumed.
        QFile file(LXQueueFile::pathOf(QString::fromLatin1(LXExceptionHandler::kPendingFileName)));
        return file.open(QIODevice::ReadOnly) ? LXExceptionHandler::readPending(file.readAll()) : QList<LXExceptionHandler::PendingCrash>();
    }

    static QVariantList crashLog()
    {
        return LXQueueFile(QString::fromLatin1(LXBugReporter::kQueueFileName), QStringLiteral("crash_log")).list();
    }
};

// The child process dies as it would have without capture (the signal, and so the exit status and a core
// dump where allowed, are the crash's own), leaving one record behind.
TEST_F(LXCrashCaptureTest, ACrashEndsTheProcessByItsOwnSignalAndLeavesARecord)
{
    // Each case names the signal the child must die by and the name and reason prefix its record
    // must hold. An uncaught throw in a std::thread ends in std::terminate and so SIGABRT, and its
    // name is the thrown type.
    const struct {
        const char* label;
        std::function<void()> crash;
        int signal;
        const char* name;
        const char* reason;
    } cases[] = {
        {"an exception escaping a worker thread",
         [] { std::thread([] { throw std::runtime_error("boom"); }).join(); }, SIGABRT, "std::runtime_error", "boom"},
        {"something thrown that is no exception", [] { std::thread([] { throw 42; }).join(); }, SIGABRT, "int", ""},
        {"a bad memory access",
         [] {
             // Read from a volatile: a constant address fails the release build (GCC: array bounds).
             volatile std::uintptr_t address = 16;
             *reinterpret_cast<volatile int*>(address) = 1;
         },
         SIGSEGV, "SIGSEGV", "signal 11 at 0x"},
        {"a fault signal sent", [] { std::raise(SIGBUS); }, SIGBUS, "SIGBUS", "signal 7 sent by process "},
        {"an abort", [] { std::abort(); }, SIGABRT, "SIGABRT", "signal 6 sent by process "},
    };
    // For faults and sent signals the reason carries details that vary from run to run, so only
    // prefixes are compared.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Removed first so the single record counted afterwards can only come from this case's
        // child.
        QFile::remove(LXQueueFile::pathOf(QString::fromLatin1(LXExceptionHandler::kPendingFileName)));
        // The empty pattern accepts any stderr output; only the killing signal is checked.
        EXPECT_EXIT(armedThen(c.crash), testing::KilledBySignal(c.signal), "");
        const QList<LXExceptionHandler::PendingCrash> crashes = pending();
        ASSERT_EQ(crashes.size(), 1);
        EXPECT_EQ(crashes[0].name, QString::fromLatin1(c.name));
        // Streaming the actual reason makes a prefix mismatch readable in the failure message.
        EXPECT_TRUE(crashes[0].reason.startsWith(QString::fromLatin1(c.reason))) << qPrintable(crashes[0].reason);
        EXPECT_FALSE(crashes[0].stack.isEmpty());
        EXPECT_EQ(crashes[0].facts.value("uuid"), LXDeviceInfomation::GetUUID());
        // Within sixty seconds of now, which leaves room for a slow child.
        EXPECT_NEAR(static_cast<double>(crashes[0].time), static_cast<double>(QDateTime::currentSecsSinceEpoch()), 60);
    }
}

TEST_F(LXCrashCaptureTest, TheNextLaunchQueuesTheRecordAndALaterOneUploadsIt)
{
    EXPECT_EXIT(armedThen([] { std::thread([] { throw std::logic_error("no pages"); }).join(); }),
                testing::KilledBySignal(SIGABRT), "");

    // A second setup in the parent plays the next launch: it queues the child's pending record and
    // empties the pending file.
    LXExceptionHandler::sharedHandler().setup();  // the next launch
    const QVariantList queued = crashLog();
    ASSERT_EQ(queued.size(), 1);
    const QVariantMap record = queued.first().toMap();
    EXPECT_EQ(record.value("device_information_id"), QStringLiteral("d1"));
    EXPECT_EQ(record.value("version"), QStringLiteral("1.4"));
    const QString text = record.value("description").toString();
    // Only the exception part of the description is matched; the facts before it describe the
    // machine running the test.
    EXPECT_TRUE(text.contains(QStringLiteral("\nException Name:std::logic_error\nException Reason:no pages\nCallStackSymbols:\n(")))
        << qPrintable(text);
    EXPECT_TRUE(pending().isEmpty());

    // A 201 from the crash-log address counts as accepted and posts LXCrashLogDidSuccess.
    server.setReply(QStringLiteral("/api/v1/products/p1/crash_logs"), json(201));
    NoticeSpy accepted(QStringLiteral("LXCrashLogDidSuccess"));
    LXBugReporter::sharedManager().postBugReportToServer();
    ASSERT_TRUE(waitUntil([&] { return !accepted.notices.isEmpty(); }));
    // The upload carries the queue's entries unchanged under "crash_log", and acceptance empties
    // the queue.
    EXPECT_EQ(bodyOf(server.requests().first()).value("crash_log").toList(), queued);
    EXPECT_TRUE(crashLog().isEmpty());
}

// The crash-log queue cannot be written at the next launch (a folder stands where its file goes): the record
// stays pending, and a later launch queues it.
TEST_F(LXCrashCaptureTest, ARecordThatCannotBeQueuedWaitsForALaterLaunch)
{
    EXPECT_EXIT(armedThen([] { std::abort(); }), testing::KilledBySignal(SIGABRT), "");
    const QString queue = LXQueueFile::pathOf(QString::fromLatin1(LXBugReporter::kQueueFileName));
    // Creating a folder inside the queue's path makes that path a directory, so the queue file
    // cannot be written.
    ASSERT_TRUE(QDir().mkpath(QDir(queue).filePath(QStringLiteral("in-the-way"))));

    LXExceptionHandler::sharedHandler().setup();
    // The failed write must leave the record pending instead of dropping it.
    EXPECT_TRUE(crashLog().isEmpty());
    EXPECT_EQ(pending().size(), 1);

    ASSERT_TRUE(QDir(queue).removeRecursively());
    // With the obstacle gone, a fresh start and setup queue the record kept from before.
    restart();
    LXExceptionHandler::sharedHandler().setup();
    EXPECT_EQ(crashLog().size(), 1);
    EXPECT_TRUE(pending().isEmpty());
}

TEST(LXCrashTextTest, TheTextHasTheServicesLayout)
{
    LXExceptionHandler::PendingCrash crash;
    crash.time = QDateTime(QDate(2024, 3, 5), QTime(9, 8, 7)).toSecsSinceEpoch();
    crash.name = QStringLiteral("std::runtime_error");
    // A "%1" in the reason must come out unchanged, so placeholders in reported text are not
    // expanded.
    crash.reason = QStringLiteral("100%1 wrong");
    crash.facts = {{"process", "Peltra"}, {"platform", "Board 7,1"}, {"model", "Board"},   {"identifier", "org.peltra.Peltra"},
                   {"version", "0.1.0"},  {"os", "Debian 12"},       {"uuid", "ABCDEF"}};
    crash.stack = QStringLiteral("peltra(+0x10) [0x1]\npeltra(+0x20) [0x2]");
    // Path stays empty because the facts hold no path; stack lines are indented four spaces,
    // joined with commas and wrapped in parentheses, the last line without a comma.
    EXPECT_EQ(LXExceptionHandler::crashText(crash),
              QStringLiteral("Process:Peltra\nPath:\nPlatform:Board 7,1\nDeviceModel:Board\nIdentifier:org.peltra.Peltra\n"
                             "Version:0.1.0\nDate/Time: 2024-03-05 09:08:07\nOS Version:Debian 12\n\nAnonymous UUID: ABCDEF\n"
                             "Exception Name:std::runtime_error\nException Reason:100%1 wrong\nCallStackSymbols:\n"
                             "(\n    peltra(+0x10) [0x1],\n    peltra(+0x20) [0x2]\n)"));
}

// A record that the crash could not finish still counts, with what it holds.
TEST(LXCrashTextTest, ARecordCutShortIsReadAsFarAsItGoes)
{
    // Each field is a name and a length, then that many characters: "time 3" reads "100" and "name
    // 7" reads "SIGSEGV". "stack -1" takes everything up to the end of the data, here the
    // unfinished "frame one\nfra".
    const QByteArray data = "crash 0\n\ntime 3\n100\nname 7\nSIGSEGV\nreason 3\nsig\nprocess 6\nPeltra\nstack -1\nframe one\nfra";
    const QList<LXExceptionHandler::PendingCrash> crashes = LXExceptionHandler::readPending(data);
    ASSERT_EQ(crashes.size(), 1);
    EXPECT_EQ(crashes[0].time, 100);
    EXPECT_EQ(crashes[0].name, QStringLiteral("SIGSEGV"));
    EXPECT_EQ(crashes[0].reason, QStringLiteral("sig"));
    EXPECT_EQ(crashes[0].facts.value("process"), QStringLiteral("Peltra"));
    EXPECT_EQ(crashes[0].stack, QStringLiteral("frame one\nfra"));
    // Text with no crash header yields no records at all, rather than one empty record.
    EXPECT_TRUE(LXExceptionHandler::readPending("garbage without a record").isEmpty());
}

}  // namespace
