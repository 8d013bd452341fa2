/*
 * Tests the plist queue files (LXQueueFile) and the managers that keep records in them. The tests
 * cover how an added record merges with what the file holds, each file's bound on its records,
 * which records an accepted upload removes, how records survive a refused upload and a restart,
 * how replies are matched to requests, and that a failed write leaves the file unchanged. The
 * fixture's loopback server, held replies, fake clocks, `restart` and `forgetEverything` drive
 * them.
 */
#include "LXServicesFixture.h"

#include "LXSystem-sdk/LXAppInDeviceInformation.h"
#include "LXSystem-sdk/LXBugReporter.h"
#include "LXSystem-sdk/LXCollectionInfo.h"
#include "LXSystem-sdk/LXCustomEvent.h"
#include "LXSystem-sdk/LXDefaults.h"
#include "LXSystem-sdk/LXDeviceInfomation.h"
#include "LXSystem-sdk/LXUserManager.h"
#include "support/SyncSpy.h"

#include <functional>

#include <sys/resource.h>

#include <csignal>

namespace {

using LXQueueTest = LXServicesFixture;

// A one-field record; the lists below compare records by value.
QVariantMap record(const QString& name)
{
    return {{QStringLiteral("name"), name}};
}

TEST_F(LXQueueTest, AddedRecordsFollowWhatTheFileHolds)
{
    const struct {
        const char* label;
        std::optional<QVariant> before;  // the file's root; none: no file
        QVariantList memory;             // what the manager holds from this run
        QVariantList after;
    } cases[] = {
        {"no file: the run's list", std::nullopt, {record("m")}, {record("m"), record("a"), record("b")}},
        {"an emptied file: the run's list", QVariantMap(), {}, {record("a"), record("b")}},
        {"entries of an earlier run come first", QVariantMap{{"log", QVariantList{record("o1"), record("o2")}}},
         {record("m")}, {record("o1"), record("o2"), record("a"), record("b")}},
        {"a damaged file counts as empty", QVariant(QStringLiteral("not a dictionary")), {}, {record("a"), record("b")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        LXQueueFile queue(QStringLiteral("Queue.plist"), QStringLiteral("log"));
        // Each case begins without a file unless `before` writes one.
        QFile::remove(queue.path());
        if (c.before) {
            ASSERT_TRUE(PropertyList::write(queue.path(), *c.before));
        }
        QVariantList memory = c.memory;
        // A bound of 10 is well above the two adds, so no record is pushed out.
        ASSERT_TRUE(queue.add(record("a"), memory, 10));
        ASSERT_TRUE(queue.add(record("b"), memory, 10));
        // The file wins over memory: in the earlier-run case, memory's {m} is dropped and both
        // file and memory become o1, o2, a, b.
        EXPECT_EQ(queue.list(), c.after);
        EXPECT_EQ(memory, c.after);
    }
}

// With no service address set nothing is ever accepted, so every queue file keeps a bound of its own: past
// it, each new record pushes out the oldest. The records are told apart by what the run put in them.
TEST_F(LXQueueTest, EachQueueFileKeepsItsNewestRecordsUpToItsBound)
{
    // Reads one field of every entry in a queue file, oldest first.
    const auto listed = [](const char* file, const char* key, const char* field) {
        QStringList marks;
        for (const QVariant& entry : LXQueueFile(QString::fromLatin1(file), QString::fromLatin1(key)).list())
            marks.append(entry.toMap().value(QString::fromLatin1(field)).toString());
        return marks;
    };
    const struct {
        const char* file;
        qsizetype bound;
        std::function<void(int)> add;           // adds the i-th record, marked with i
        std::function<QStringList()> marks;     // the marks in the file, oldest first
    } queues[] = {
        {LXCollectionInfo::kQueueFileName, LXCollectionInfo::kMaxQueuedRecords,
         [this](int i) {
             // Advancing the clock by i makes this record's length of use i, which serves as its
             // mark.
             monotonicClock += i;
             LXCollectionInfo::sharedManager().onEnteredBackground();
         },
         [&] {
             QStringList marks = listed(LXCollectionInfo::kQueueFileName, "user_information", "length_of_using_time");
             for (QString& mark : marks)
                 mark.chop(2);  // "7.0"
             return marks;
         }},
        {LXCustomEvent::kQueueFileName, LXCustomEvent::kMaxQueuedEntries,
         [](int i) { LXCustomEvent::sharedManager().event(QString::number(i)); },
         [&] { return listed(LXCustomEvent::kQueueFileName, "trigger_history", "event_name"); }},
        {LXBugReporter::kQueueFileName, LXBugReporter::kMaxQueuedRecords,
         [](int i) { LXBugReporter::sharedManager().pushBugReportInfo(QStringLiteral("2024-03-05 14:30:00"), QString::number(i)); },
         [&] { return listed(LXBugReporter::kQueueFileName, "crash_log", "description"); }},
        {LXAppInDeviceInformation::kOfflineFileName, LXAppInDeviceInformation::kMaxOfflineRecords,
         [this](int i) {
             // The wall clock moves to day i after a fixed start, and the marks read below turn
             // activated_at back into that day count.
             wallClock = QDateTime(QDate(2000, 1, 1).addDays(i), QTime(12, 0));
             LXAppInDeviceInformation::sharedManager().pushAPPDeviceInfo();
         },
         [] {
             QStringList marks;
             for (const QVariant& entry : fileRoot(LXAppInDeviceInformation::kOfflineFileName).toList()) {
                 const QString date = entry.toMap().value("product_in_device").toMap().value("activated_at").toString();
                 marks.append(QString::number(QDate(2000, 1, 1).daysTo(QDate::fromString(date, Qt::ISODate))));
             }
             return marks;
         }},
        {LXDeviceInfomation::kOfflineFileName, 1,
         [](int i) { LXDeviceInfomation::sharedManager().pushDeviceInfo(QString::number(i)); },
         [] {
             const QVariantMap root = fileRoot(LXDeviceInfomation::kOfflineFileName).toMap();
             return root.isEmpty() ? QStringList() : QStringList{root.value("device_information").toMap().value("user_id").toString()};
         }},
    };
    // What is looked at is what the files hold: a wait for the disk at each of the many writes would only
    // make the test slow.
    const SyncSpy noWait([](int) { return 0; });
    for (const auto& queue : queues) {
        SCOPED_TRACE(queue.file);
        forgetEverything();
        Settings::setValue(QString::fromLatin1(LXServiceRequest::kHostSetting), QString());
        // Five past the bound; the newest `bound` marks are expected. For the device file, added
        // is 6 and only "6" remains.
        const int added = static_cast<int>(queue.bound) + 5;
        for (int i = 1; i <= added; ++i)
            queue.add(i);
        QStringList newest;
        for (int i = added - static_cast<int>(queue.bound) + 1; i <= added; ++i)
            newest.append(QString::number(i));
        EXPECT_EQ(queue.marks(), newest);
    }
    EXPECT_TRUE(server.requests().isEmpty()) << "no address, nothing sent";
}

// An upload takes what the file held when it left; records added while it was under way stay after the
// service accepts it.
TEST_F(LXQueueTest, AnAcceptedUploadRemovesOnlyWhatItCarried)
{
    store(LXDefaults::kDeviceId, QStringLiteral("d1"));
    LXCollectionInfo& usage = LXCollectionInfo::sharedManager();
    // The launch starts the usage timer; ten seconds later the first record is written.
    usage.launchAppTime();
    monotonicClock += 10;
    usage.onEnteredBackground();
    const QString path = QStringLiteral("/api/v1/device_informations/d1/user_informations");
    LoopbackHttpServer::Reply held = json(201);
    held.held = true;
    server.setReply(path, held);
    NoticeSpy accepted(QStringLiteral("LXSubmitUserInfoDidSuccess"));
    usage.pushStatisticsInfomation();
    // The upload carrying the first record is under way and held.
    ASSERT_TRUE(waitUntil([&] { return server.heldCount(path) == 1; }));
    monotonicClock += 5;
    // A second record of length 5 is added while the upload is open; it must survive the
    // acceptance.
    usage.onEnteredBackground();
    server.release(path);
    ASSERT_TRUE(waitUntil([&] { return !accepted.notices.isEmpty(); }));

    const QVariantList left = LXQueueFile(QStringLiteral("StatisticsInfo.plist"), QStringLiteral("user_information")).list();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.first().toMap().value("length_of_using_time"), QStringLiteral("5.0"));
    // The accepted upload carried one record, so it removed only that one.
    EXPECT_EQ(bodyOf(server.requests().first()).value("user_information").toList().size(), 1);
}

TEST_F(LXQueueTest, RecordsWaitAcrossARestartUntilTheServiceTakesThem)
{
    store(LXDefaults::kDeviceId, QStringLiteral("d1"));
    const QString path = QStringLiteral("/api/v1/device_informations/d1/user_informations");
    // A 500 answer counts as refused, so the first record stays in its file.
    server.setReply(path, json(500));
    LXCollectionInfo::sharedManager().onEnteredBackground();
    NoticeSpy refused(QStringLiteral("LXSubmitUserInfoDidFailed"));
    LXCollectionInfo::sharedManager().pushStatisticsInfomation();
    ASSERT_TRUE(waitUntil([&] { return !refused.notices.isEmpty(); }));

    restart();
    LXCollectionInfo::sharedManager().onEnteredBackground();
    server.setReply(path, json(201));
    NoticeSpy accepted(QStringLiteral("LXSubmitUserInfoDidSuccess"));
    const qsizetype before = server.requests().size();
    LXCollectionInfo::sharedManager().pushStatisticsInfomation();
    ASSERT_TRUE(waitUntil([&] { return !accepted.notices.isEmpty(); }));
    // The upload after the restart carries the record kept from before and the new one; once it is
    // accepted, the file holds an empty map.
    EXPECT_EQ(bodyOf(*requestFor(path, before)).value("user_information").toList().size(), 2);
    EXPECT_EQ(fileRoot("StatisticsInfo.plist"), QVariant(QVariantMap()));
}

// Two account requests under way at once: each answer is judged by its own request.
TEST_F(LXQueueTest, EachReplyAnswersItsOwnRequest)
{
    // The sign-in's answer comes after the later request's.
    const QString signInPath = QStringLiteral("/users/sign_in");
    // The sign-in answer is held, so the password reset, started second, is answered first.
    LoopbackHttpServer::Reply lateSignIn = json(201, R"({"auth_token":"t0k","id":"u7"})");
    lateSignIn.held = true;
    server.setReply(signInPath, lateSignIn);
    server.setReply(QStringLiteral("/users/password"), json(201));
    NoticeSpy signedIn(QStringLiteral("LXLoginDidSuccess"));
    NoticeSpy reset(QStringLiteral("LXForgetPasswordDidSuccess"));
    LXUserManager& accounts = LXUserManager::sharedManager();
    accounts.loginLX(QStringLiteral("ann@example.org"), QStringLiteral("pw"));
    accounts.forgetPassword(QStringLiteral("ann@example.org"));
    ASSERT_TRUE(waitUntil([&] { return !reset.notices.isEmpty() && server.heldCount(signInPath) == 1; }));
    // The reset's answer must not be taken as the sign-in's.
    EXPECT_TRUE(signedIn.notices.isEmpty());
    server.release(signInPath);
    ASSERT_TRUE(waitUntil([&] { return !signedIn.notices.isEmpty(); }));
    EXPECT_EQ(signedIn.notices.size(), 1);
    EXPECT_EQ(reset.notices.size(), 1);
    // The user id comes from the sign-in reply, which arrived last.
    EXPECT_EQ(accounts.luxtorUserId(), QStringLiteral("u7"));
}

// A queue write that cannot finish (here the file-size limit of a child process) leaves the queue as it was.
TEST_F(LXQueueTest, AWriteThatFailsKeepsTheQueueWhole)
{
    LXQueueFile queue(QStringLiteral("Queue.plist"), QStringLiteral("log"));
    QVariantList memory;
    ASSERT_TRUE(queue.add(record("kept"), memory, 10));
    // The exact bytes of the file holding one record, to compare after the failed write.
    const QByteArray before = [&] {
        QFile file(queue.path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // Runs in a child process through EXPECT_EXIT, so the file-size limit does not apply to the
    // test itself.
    const auto addUnderALimit = [&] {
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
        // process.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        QVariantList copy = memory;
        // A 64K-character record cannot fit in 4096 bytes; the child exits 0 only if `add` reports
        // the failure.
        std::_Exit(queue.add(record(QString(64 * 1024, QLatin1Char('x'))), copy, 10) ? 1 : 0);
    };
    EXPECT_EXIT(addUnderALimit(), testing::ExitedWithCode(0), "");
    QFile file(queue.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The parent finds the file byte for byte as before, and still listing only "kept".
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(queue.list(), QVariantList{record("kept")});
}

}  // namespace
