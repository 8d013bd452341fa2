/*
 * Runs the SDK launch through the shared LXSystemManager against the fixture's loopback HTTP
 * server, then checks which requests start and in what order (`started`, `server.requests()`),
 * what they carry (`bodyOf`), and what ends up in the stored defaults and queue files. The helpers
 * build the state of an earlier run: stored defaults, queued records, or files written by hand.
 * `restart()` then begins a fresh run, so the next `launch()` is a later launch. A reply marked
 * `held` keeps a request unanswered until `server.release`, which lets a test see which requests
 * start while another is still open.
 */
#include "LXServicesFixture.h"

#include "LXSystem-sdk/LXBugReporter.h"
#include "LXSystem-sdk/LXCollectionInfo.h"
#include "LXSystem-sdk/LXCustomEvent.h"
#include "LXSystem-sdk/LXDefaults.h"
#include "LXSystem-sdk/LXDeviceInfomation.h"
#include "LXSystem-sdk/LXExceptionHandler.h"

#include <QThreadPool>

namespace {

class LXLaunchSequenceTest : public LXServicesFixture {
protected:
    // Every test launches with the same name and id; the id becomes the product lookup path
    // `/api/v1/products/42` and is stored as `kAppID`.
    static void launch() { LXSystemManager::sharedManager().startLXBy(QStringLiteral("APP.MAC.PELTRA_MAC"), QStringLiteral("42")); }

    // A launch without a device id, its registration still unanswered while the guards of its uploads and of
    // its device check run: they share that registration. (A registration already answered by then is
    // started again by the next guard, so the reply is held until they have run.)
    void launchWhileTheRegistrationIsUnanswered()
    {
        const QString registration = QStringLiteral("/api/v1/device_informations");
        // A held reply leaves the request open; its 404 status is only sent at `release`, after
        // the guards have looked at the registration.
        LoopbackHttpServer::Reply held;
        held.status = 404;
        held.held = true;
        server.setReply(registration, held);
        launch();
        // Once the server holds exactly one registration, the launch's own registration is under
        // way and shared, not yet answered.
        ASSERT_TRUE(waitUntil([&] { return server.heldCount(registration) == 1; }));
        // The queue files are read on a worker; what it found is uploaded from the main thread after it.
        QThreadPool::globalInstance()->waitForDone();
        // Delivers what the worker posted to the main thread, so the upload and device-check
        // guards run before the registration is answered.
        QCoreApplication::sendPostedEvents();
        server.release(registration);
    }

    // A machine on which the application ran before and registered everything.
    void registeredEarlier(bool operatingSystemChanged)
    {
        server.setReply(QStringLiteral("/api/v1/device_informations/d1/status"),
                        json(200, R"({"operating_system":"as the service knows it"})"));
        // Sets every flag and id that a finished first launch leaves behind, so this launch
        // registers nothing again.
        store(LXDefaults::kEverLaunched, true);
        store(LXDefaults::kProductId, QStringLiteral("p1"));
        store(LXDefaults::kCustomerId, QStringLiteral("c1"));
        store(LXDefaults::kDeviceId, QStringLiteral("d1"));
        store(LXDefaults::kHadPostAppInDevice, true);
        // When `operatingSystemChanged` is false, the stored system equals the current one, so the
        // launch sends no device update.
        store(LXDefaults::kDeviceOs, operatingSystemChanged ? QStringLiteral("an older system") : LXDeviceInfomation::operatingSystem());
    }

    // Something in each of the three queues that the launch uploads.
    static void queueOneOfEach()
    {
        LXCustomEvent::sharedManager().event(QStringLiteral("opened"));
        LXCollectionInfo::sharedManager().onEnteredBackground();
        LXBugReporter::sharedManager().pushBugReportInfo(QStringLiteral("2024-03-04 10:00:00"), QStringLiteral("crash"));
    }
};

TEST_F(LXLaunchSequenceTest, AFirstLaunchRegistersProductDeviceAndProductInDeviceInAChain)
{
    server.setReply(QStringLiteral("/api/v1/products/42"), json(200, R"({"id":7,"customer_id":9,"latest_version":1.5})"));
    // The registration's answer id "d9" becomes part of the third request's path, so the three
    // requests can only run in this order.
    server.setReply(QStringLiteral("/api/v1/device_informations"), json(201, R"({"id":"d9"})"));
    server.setReply(QStringLiteral("/api/v1/device_informations/d9/product_in_devices"), json(201));
    NoticeSpy done(QStringLiteral("LXAppInDeviceDidSuccess"));
    launch();
    // The notice comes with the last answer; the request count is checked after it so that the
    // `started` list is complete.
    ASSERT_TRUE(waitUntil([&] { return !done.notices.isEmpty(); }));
    ASSERT_TRUE(waitForRequests(3));

    EXPECT_EQ(started, (QStringList{"GET /api/v1/products/42", "POST /api/v1/device_informations",
                                           "POST /api/v1/device_informations/d9/product_in_devices"}));
    EXPECT_EQ(stored(LXDefaults::kAppName), QStringLiteral("APP.MAC.PELTRA_MAC"));
    EXPECT_EQ(stored(LXDefaults::kProductId), QStringLiteral("7"));
    EXPECT_EQ(stored(LXDefaults::kCustomerId), QStringLiteral("9"));
    EXPECT_EQ(UserDefaults::standardUserDefaults().doubleForKey(QStringLiteral("latest_version")), 1.5);
    EXPECT_EQ(stored(LXDefaults::kDeviceId), QStringLiteral("d9"));
    EXPECT_TRUE(UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("hadPostAppInDeviceLX")));
    // Request 1 is the device registration; its customer id is the one from the product lookup's
    // answer, and its user id is an empty text.
    const QVariantMap device = bodyOf(server.requests().at(1)).value("device_information").toMap();
    EXPECT_EQ(device.value("customer_id"), QStringLiteral("9"));
    EXPECT_EQ(device.value("user_id"), QString());
    // The product-in-device body carries the product id from the lookup, the version and an ISO
    // activation date.
    const QVariantMap installed = bodyOf(server.requests().at(2)).value("product_in_device").toMap();
    EXPECT_EQ(installed, (QVariantMap{{"product_id", "7"}, {"version", "1.4"}, {"activated_at", "2024-03-05"}}));
}

// The launch writes its flags in one write (each write waits for the disk, before the window shows), and still
// before any request goes out: a run cut short after a request must not register the product twice.
TEST_F(LXLaunchSequenceTest, TheLaunchsOwnValuesAreOnDiskBeforeItsFirstRequestStarts)
{
    // Holds a snapshot of the defaults file taken as the first request starts; the emptiness check
    // keeps later requests from overwriting it.
    QVariantMap onDisk;
    // The observer runs at the start of every service request, before anything is sent, so the
    // snapshot shows the disk as it was at that moment.
    LXServiceRequest::setStartObserver([&](LXRequestKind, const QUrl&) {
        if (onDisk.isEmpty())
            onDisk = PropertyList::read(AppPaths::defaultsPath()).value_or(QVariant()).toMap();
    });
    launch();
    ASSERT_TRUE(waitUntil([&] { return !onDisk.isEmpty(); }));
    EXPECT_EQ(onDisk.value(QString::fromLatin1(LXDefaults::kAppName)), QStringLiteral("APP.MAC.PELTRA_MAC"));
    EXPECT_EQ(onDisk.value(QString::fromLatin1(LXDefaults::kAppID)), QStringLiteral("42"));
    EXPECT_EQ(onDisk.value(QString::fromLatin1(LXDefaults::kEverLaunched)), true);
    EXPECT_EQ(onDisk.value(QString::fromLatin1(LXDefaults::kFirstLaunch)), true);
    // Only checked as present, because the begin time depends on the clock.
    EXPECT_FALSE(onDisk.value(QString::fromLatin1(LXDefaults::kAppUseBeginTime)).toString().isEmpty());
}

TEST_F(LXLaunchSequenceTest, ABatchOfWritesReachesTheDiskWhenItsOutermostScopeEnds)
{
    const auto onDisk = [](const char* key) {
        return PropertyList::read(AppPaths::defaultsPath()).value_or(QVariant()).toMap().value(QString::fromLatin1(key));
    };
    {
        // Batches nest: only the end of this outer scope writes to disk.
        const LXDefaults::Batch outer;
        {
            const LXDefaults::Batch inner;
            // This write happens inside the inner batch; the end of the inner batch alone does not
            // save it.
            LXDefaults::setText(LXDefaults::kAppName, QStringLiteral("held"));
        }
        LXDefaults::setBoolean(LXDefaults::kFirstLaunch, true);
        // The inner batch has ended but the outer one is still open, so the defaults file does not
        // hold the key yet.
        EXPECT_FALSE(onDisk(LXDefaults::kAppName).isValid());
    }
    EXPECT_EQ(onDisk(LXDefaults::kAppName), QStringLiteral("held"));
    EXPECT_EQ(onDisk(LXDefaults::kFirstLaunch), true);
    // Outside a batch each write is saved at once again.
    LXDefaults::setText(LXDefaults::kAppID, QStringLiteral("7"));
    EXPECT_EQ(onDisk(LXDefaults::kAppID), QStringLiteral("7"));
}

TEST_F(LXLaunchSequenceTest, ALaterLaunchUploadsTheQueuesAndChecksTheDevice)
{
    // The two cases differ only in the stored system; when it changed, a PUT of the device follows
    // the status check.
    const struct {
        const char* label;
        bool operatingSystemChanged;
        QStringList requests;
    } cases[] = {
        {"same system", false,
         {"POST /api/v1/products/p1/trigger_histories", "POST /api/v1/device_informations/d1/user_informations",
          "POST /api/v1/products/p1/crash_logs", "GET /api/v1/device_informations/d1/status"}},
        {"system updated", true,
         {"POST /api/v1/products/p1/trigger_histories", "POST /api/v1/device_informations/d1/user_informations",
          "POST /api/v1/products/p1/crash_logs", "GET /api/v1/device_informations/d1/status",
          "PUT /api/v1/device_informations/d1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts from nothing stored, so the state left by the first case does not leak
        // into the second.
        forgetEverything();
        registeredEarlier(c.operatingSystemChanged);
        queueOneOfEach();
        // The queued records are already in their files; the restart makes the launch find them as
        // an earlier run's records.
        restart();
        for (const char* upload : {"/api/v1/products/p1/trigger_histories", "/api/v1/device_informations/d1/user_informations",
                                   "/api/v1/products/p1/crash_logs"})
            server.setReply(QString::fromLatin1(upload), json(201));
        started.clear();
        // Earlier cases' requests stay on the server, so the wait and the failure message count
        // only those after `before`.
        const qsizetype before = server.requests().size();
        launch();
        // On timeout, prints the requests of this launch joined by '|' to show which ones are
        // missing.
        ASSERT_TRUE(waitForRequests(before + c.requests.size())) << qPrintable(requestLines().mid(before).join(QLatin1Char('|')));
        EXPECT_EQ(started, c.requests);
        // A later launch clears the first-launch flag that the first launch set.
        EXPECT_FALSE(UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("firstLaunchLX")));
    }
}

TEST_F(LXLaunchSequenceTest, ALaterLaunchStartsTheRegistrationsStillMissing)
{
    // Each case removes one stored key from a fully registered state and lists the requests the
    // launch then makes.
    const struct {
        const char* label;
        const char* missing;
        QStringList requests;
    } cases[] = {
        {"product-in-device refused last time", LXDefaults::kHadPostAppInDevice,
         {"POST /api/v1/device_informations/d1/product_in_devices", "GET /api/v1/device_informations/d1/status"}},
        // The lookup's answer starts nothing more on a later launch.
        {"no product", LXDefaults::kProductId, {"GET /api/v1/products/42", "GET /api/v1/device_informations/d1/status"}},
        {"no device", LXDefaults::kDeviceId, {"POST /api/v1/device_informations"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        forgetEverything();
        registeredEarlier(false);
        // The stored app id matches the one `launch()` passes.
        store(LXDefaults::kAppID, QStringLiteral("42"));
        UserDefaults::standardUserDefaults().removeObjectForKey(QString::fromLatin1(c.missing));
        // The lookup answer repeats the stored ids, so storing it changes nothing that the later
        // requests use.
        server.setReply(QStringLiteral("/api/v1/products/42"), json(200, R"({"id":"p1","customer_id":"c1"})"));
        started.clear();
        const qsizetype before = server.requests().size();
        // Compares pointers: each case holds the constant itself, so only the no-device case
        // matches. That case needs its registration held so that the guards share it.
        if (c.missing == LXDefaults::kDeviceId)
            ASSERT_NO_FATAL_FAILURE(launchWhileTheRegistrationIsUnanswered());
        else
            launch();
        ASSERT_TRUE(waitForRequests(before + c.requests.size())) << qPrintable(requestLines().mid(before).join(QLatin1Char('|')));
        EXPECT_EQ(started, c.requests);
    }
}

// The guards of one launch (the launch itself, the usage upload, the device check) share one registration.
TEST_F(LXLaunchSequenceTest, ALaunchWithoutADeviceIdRegistersOnce)
{
    // Even with a changed system, no status check or PUT is expected: without a device id, only
    // the registration goes out.
    registeredEarlier(true);
    UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("device_id"));
    // Queues one usage record; it must stay queued, because its upload path needs the device id.
    LXCollectionInfo::sharedManager().onEnteredBackground();
    restart();
    ASSERT_NO_FATAL_FAILURE(launchWhileTheRegistrationIsUnanswered());
    // Waits for exactly one request; the expected list below then shows no other request was
    // started.
    ASSERT_TRUE(waitForRequests(1)) << qPrintable(requestLines().join(QLatin1Char('|')));
    EXPECT_EQ(requestLines(), QStringList{"POST /api/v1/device_informations"});
    // The usage records wait for a launch that knows the device.
    EXPECT_EQ(LXQueueFile(QStringLiteral("StatisticsInfo.plist"), QStringLiteral("user_information")).list().size(), 1);
}

TEST_F(LXLaunchSequenceTest, WithoutAHostOrANetworkNothingIsSentAndEverythingIsRecorded)
{
    const struct {
        const char* label;
        bool host;
        bool network;
    } cases[] = {
        {"no host set", false, true},
        {"network unreachable", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        forgetEverything();
        // An empty host setting stands for a service address that was never set.
        if (!c.host)
            Settings::setValue(QString::fromLatin1(LXServiceRequest::kHostSetting), QString());
        // Read through the fixture as network reachability for this case.
        reachable = c.network;
        NoticeSpy offline(QStringLiteral("LXConnectInternetFailed"));
        const qsizetype before = server.requests().size();
        launch();  // the first
        // Even offline, the first launch sets its launch flags.
        EXPECT_TRUE(UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("everLaunchedLX")));
        EXPECT_TRUE(UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("firstLaunchLX")));
        // Advances the clock 12 so that the usage record written when entering the background has
        // a length.
        monotonicClock += 12;
        LXCollectionInfo::sharedManager().onEnteredBackground();
        LXCustomEvent::sharedManager().event(QStringLiteral("opened"));
        restart();
        launch();  // a later one
        // With `before` as the target, this passes only if no request reached the server during
        // either launch.
        EXPECT_TRUE(waitForRequests(before));
        EXPECT_FALSE(offline.notices.isEmpty());
        EXPECT_EQ(LXQueueFile(QStringLiteral("StatisticsInfo.plist"), QStringLiteral("user_information")).list().size(), 1);
        EXPECT_EQ(LXQueueFile(QStringLiteral("CustomEvent.plist"), QStringLiteral("trigger_history")).list().size(), 1);
        // The offline registration keeps the record it would have sent.
        EXPECT_TRUE(fileRoot("device.plist").toMap().contains("device_information"));
        // Reloading restores the host setting and reachability is set back, so the next case
        // starts online.
        Settings::reload();
        reachable = true;
    }
}

// Queue files another program grew: one larger than its queue can hold is moved aside unread and the launch
// sends nothing of it; a record larger than a record can be, or a text longer than a text can be beside the
// records, is left out of what is sent or written again, the file as it was kept aside. The launch reads the
// queues on a worker: nothing of them is sent before the event loop runs.
TEST_F(LXLaunchSequenceTest, QueuesGrownByAnotherProgramAreHeldToWhatTheyCanHold)
{
    // Each queue's file, its key, its upload path and its bounds, taken from the managers' own
    // constants.
    const struct {
        const char* file;
        const char* key;
        const char* upload;
        LXQueueFile::Bounds bounds;
    } queues[] = {
        {LXCollectionInfo::kQueueFileName, "user_information", "/api/v1/device_informations/d1/user_informations",
         {LXCollectionInfo::kMaxQueuedRecords, LXCollectionInfo::kMaxRecordBytes}},
        {LXCustomEvent::kQueueFileName, "trigger_history", "/api/v1/products/p1/trigger_histories",
         {LXCustomEvent::kMaxQueuedEntries, LXCustomEvent::kMaxEntryBytes}},
        {LXBugReporter::kQueueFileName, "crash_log", "/api/v1/products/p1/crash_logs",
         {LXBugReporter::kMaxQueuedRecords, LXBugReporter::kMaxRecordBytes}},
    };
    enum class Grown { File, Record, TextBeside };
    for (const auto& queue : queues) {
        for (const Grown grownPart : {Grown::File, Grown::Record, Grown::TextBeside}) {
            const bool fileTooLarge = grownPart == Grown::File;
            SCOPED_TRACE(std::string(queue.file) + (fileTooLarge                  ? ": file too large"
                                                    : grownPart == Grown::Record ? ": one record too large"
                                                                                 : ": a text too long beside the records"));
            forgetEverything();
            registeredEarlier(false);
            // Used only for its path and its file bound; the test writes the file's bytes itself.
            const LXQueueFile file(QString::fromLatin1(queue.file), QString::fromLatin1(queue.key), queue.bounds);
            const auto record = [](const QString& mark, qint64 size) {
                return QVariantMap{{QStringLiteral("mark"), mark}, {QStringLiteral("padding"), QString(size, u'x')}};
            };
            // Two small records whose marks must come out in order, around whatever grown part is
            // added.
            QVariantList records{record(QStringLiteral("first"), 100), record(QStringLiteral("last"), 100)};
            QVariantMap root;
            // A top-level text one character past the record bound, beside the records key.
            if (grownPart == Grown::TextBeside)
                root.insert(QStringLiteral("note"), QString(queue.bounds.maxRecordBytes + 1, u'y'));
            else
                records.insert(1, record(QStringLiteral("large"), queue.bounds.maxRecordBytes));
            // Records each within a record's bound, together past the file's.
            while (fileTooLarge && PropertyList::toData(QVariantMap{{queue.key, records}}).size() <= file.maxFileBytes())
                records.append(record(QStringLiteral("more"), queue.bounds.maxRecordBytes / 2));
            root.insert(QString::fromLatin1(queue.key), records);
            const QByteArray grown = PropertyList::toData(root);
            // Writes the bytes directly, as another program would, without the queue's own checks.
            QFile written(file.path());
            ASSERT_TRUE(written.open(QIODevice::WriteOnly));
            ASSERT_EQ(written.write(grown), grown.size());
            written.close();
            restart();
            server.setReply(QString::fromLatin1(queue.upload), json(201));
            const qsizetype before = server.requests().size();
            started.clear();
            launch();
            // Checked as soon as `launch()` returns: reading on a worker means no upload of this
            // queue can have started yet.
            EXPECT_FALSE(started.contains(QStringLiteral("POST ") + queue.upload)) << "read on a worker";
            // The status check is the last request a registered launch makes; `drain` then lets
            // any upload that follows it finish.
            ASSERT_TRUE(waitUntil([&] { return started.contains(QStringLiteral("GET /api/v1/device_informations/d1/status")); }));
            ASSERT_TRUE(drain());
            const std::optional<LoopbackHttpServer::Request> sent = requestFor(QString::fromLatin1(queue.upload), before);
            // In every case the grown file is kept byte for byte beside the queue under the
            // `.damaged` suffix.
            QFile aside(file.path() + QStringLiteral(".damaged"));
            EXPECT_TRUE(aside.open(QIODevice::ReadOnly));
            EXPECT_EQ(aside.readAll(), grown) << "kept aside";
            if (fileTooLarge) {
                EXPECT_FALSE(sent) << "nothing of a file past its bound is read";
                EXPECT_FALSE(QFileInfo::exists(file.path())) << "moved aside, not copied";
                // The file is gone, so nothing in it is sent; the mark checks apply only to the
                // cases that send.
                continue;
            }
            ASSERT_TRUE(sent);
            QStringList marks;
            for (const QVariant& entry : bodyOf(*sent).value(QString::fromLatin1(queue.key)).toList())
                marks.append(entry.toMap().value(QStringLiteral("mark")).toString());
            // The oversized part is left out and the marks keep their order: only first and last
            // are sent.
            EXPECT_EQ(marks, (QStringList{QStringLiteral("first"), QStringLiteral("last")}));
        }
    }
}

TEST_F(LXLaunchSequenceTest, CrashCaptureIsArmedBeforeAnyRequestLeaves)
{
    launch();
    // The pending file for crash capture exists as soon as `launch()` returns, and at that point
    // the server has received no request.
    EXPECT_TRUE(QFileInfo::exists(LXQueueFile::pathOf(QString::fromLatin1(LXExceptionHandler::kPendingFileName))));
    EXPECT_TRUE(server.requests().isEmpty());
}

}  // namespace
