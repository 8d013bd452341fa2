/*
 * Checks the request layer of the services library against the fixture's loopback server. For each
 * kind of request it checks the method, path, JSON headers, top-level body keys, time-out, and the
 * notice posted on an accepting status and on a near-miss status. A second test sends a crash log
 * three times: to a server that refuses it, to a closed port, and to a plain-HTTP remote host. It
 * then checks that the queued record survives all three. The last test checks how the host setting
 * is joined into account and analytics URLs. Every case reads its ids from the user defaults, so
 * storeIds has to run again after each forgetEverything.
 */
#include "LXServicesFixture.h"

#include "LXSystem-sdk/LXAppInDeviceInformation.h"
#include "LXSystem-sdk/LXAppInformation.h"
#include "LXSystem-sdk/LXBugReporter.h"
#include "LXSystem-sdk/LXCollectionInfo.h"
#include "LXSystem-sdk/LXCustomEvent.h"
#include "LXSystem-sdk/LXDefaults.h"
#include "LXSystem-sdk/LXDeviceInfomation.h"
#include "LXSystem-sdk/LXUserManager.h"

#include <QHostAddress>
#include <QTcpServer>

#include <functional>

namespace {

using Kind = LXRequestKind;

// Adds only the stored ids that the request paths are built from; the server, clocks and reset
// helpers all come from the services fixture.
class LXRequestFrameTest : public LXServicesFixture {
protected:
    // Ids that the paths carry, as earlier replies would have stored them.
    void storeIds()
    {
        // These values must match the paths in the table below: app id 42 gives
        // /api/v1/products/42, product p1 gives the trigger and crash-log paths, device d1 gives
        // the device paths, and user u1 gives /users/u1.
        store(LXDefaults::kAppID, QStringLiteral("42"));
        store(LXDefaults::kProductId, QStringLiteral("p1"));
        store(LXDefaults::kCustomerId, QStringLiteral("c1"));
        store(LXDefaults::kDeviceId, QStringLiteral("d1"));
        store(LXDefaults::kUserId, QStringLiteral("u1"));
        // Stores the current system, so that an accepted device update, which stores nothing, is
        // compared against this same value.
        store(LXDefaults::kDeviceOs, LXDeviceInfomation::operatingSystem());
        store(LXDefaults::kHadPostAppInDevice, true);
    }
};

// Every kind of request: what goes out, how long it may take, and which status accepts it. Each is sent
// twice, answered first with its accepting status and then with a near miss.
TEST_F(LXRequestFrameTest, EachKindOfRequestGoesOutAsTheServiceExpects)
{
    // One row per request kind. nearMiss must differ from the accepted status, or both passes
    // would take the accepting branch. bodyKeys are listed in sorted order because the sent keys
    // are sorted before the comparison.
    const struct {
        const char* label;
        Kind kind;
        std::function<void()> send;
        const char* method;
        const char* path;
        QStringList bodyKeys;
        int timeOut;
        QByteArray acceptedBody;
        int nearMiss;
        const char* success;  // null: the kind reports nothing on acceptance
        const char* failure;
    } cases[] = {
        {"product lookup", Kind::ProductLookup, [] { LXAppInformation::sharedManager().getAppInfo(QStringLiteral("ignored")); },
         "GET", "/api/v1/products/42", {}, 20, R"({"id":7,"customer_id":"c1"})", 201, "LXAppInfoDidSuccess", "LXAppInfoDidFailed"},
        {"device registration", Kind::DeviceRegistration, [] { LXDeviceInfomation::sharedManager().pushDeviceInfo(QString()); },
         "POST", "/api/v1/device_informations", {"device_information"}, 20, R"({"id":"d2"})", 202, "LXDeviceInfoDidSuccess",
         "LXDeviceInfoDidFailed"},
        {"device status", Kind::DeviceStatus, [] { LXDeviceInfomation::sharedManager().getDeviceInfo(); }, "GET",
         "/api/v1/device_informations/d1/status", {}, 20, R"({"operating_system":"x"})", 500, nullptr, "LXDeviceInfoDidFailed"},
        {"device update", Kind::DeviceUpdate, [] { LXDeviceInfomation::sharedManager().putDeviceInfo(); }, "PUT",
         "/api/v1/device_informations/d1", {"device_information"}, 25, "", 500, nullptr, "LXDeviceInfoDidFailed"},
        {"product in device", Kind::ProductInDevice, [] { LXAppInDeviceInformation::sharedManager().pushAPPDeviceInfo(); },
         "POST", "/api/v1/device_informations/d1/product_in_devices", {"product_in_device"}, 20, "{}", 200,
         "LXAppInDeviceDidSuccess", "LXAppInDeviceDidFailed"},
        {"usage upload", Kind::UsageUpload,
         [] {
             // Going to the background queues a usage record first; the usage-time tests show that
             // an upload from an empty queue sends nothing, and then the wait for a request would
             // time out.
             LXCollectionInfo::sharedManager().onEnteredBackground();
             LXCollectionInfo::sharedManager().pushStatisticsInfomation();
         },
         "POST", "/api/v1/device_informations/d1/user_informations", {"user_information"}, 22, "{}", 200,
         "LXSubmitUserInfoDidSuccess", "LXSubmitUserInfoDidFailed"},
        {"event upload", Kind::EventUpload,
         [] {
             // Records one event so that the push has something to send.
             LXCustomEvent::sharedManager().event(QStringLiteral("opened"));
             LXCustomEvent::sharedManager().pushEvents();
         },
         "POST", "/api/v1/products/p1/trigger_histories", {"trigger_history"}, 20, "{}", 200, "LXEventDidSuccess",
         "LXEventDidFailed"},
        {"crash-log upload", Kind::CrashLogUpload,
         [] {
             // Queues one crash report, then sends the queue.
             LXBugReporter::sharedManager().pushBugReportInfo(QStringLiteral("2024-03-05 14:00:00"), QStringLiteral("text"));
             LXBugReporter::sharedManager().postBugReportToServer();
         },
         "POST", "/api/v1/products/p1/crash_logs", {"crash_log"}, 20, "{}", 200, "LXCrashLogDidSuccess", "LXCrashLogDidFailed"},
        {"member registration", Kind::MemberRegistration,
         [] {
             // The birthday lies before the fixture's wall clock and the e-mail has a domain, so
             // the local checks let the form through.
             LXUserManager::sharedManager().registerLXSystem(QStringLiteral("1990-05-01"), QStringLiteral("Ann"),
                                                            QStringLiteral("ann@example.org"), QStringLiteral("pw"),
                                                            QStringLiteral("pw"));
         },
         "POST", "/users", {"user"}, 20, "{}", 200, "LXRegistDidSuccess", "LXRegistDidFailed"},
        {"member update", Kind::MemberUpdate,
         [] {
             // The path is built from the stored user id u1; the user-manager tests show that no
             // update is sent when no member id is stored.
             LXUserManager::sharedManager().completeUserInformation({}, QStringLiteral("ann@example.org"),
                                                                   QStringLiteral("1990-05-01"));
         },
         "PUT", "/users/u1", {"user"}, 20, "", 200, "LXModifyUserInfoDidSuccess", "LXModifyUserInfoDidFailed"},
        {"member sign-in", Kind::MemberSignIn,
         [] { LXUserManager::sharedManager().loginLX(QStringLiteral("ann@example.org"), QStringLiteral("pw")); }, "POST",
         "/users/sign_in", {"from_app", "user"}, 20, R"({"auth_token":"t0k","id":"u1"})", 200, "LXLoginDidSuccess",
         "LXLoginDidFailed"},
        {"password reset", Kind::PasswordReset,
         [] { LXUserManager::sharedManager().forgetPassword(QStringLiteral("ann@example.org")); }, "POST", "/users/password",
         {"user"}, 20, "{}", 200, "LXForgetPasswordDidSuccess", "LXForgetPasswordDidFailed"},
        {"member sign-out", Kind::MemberSignOut, [] { LXUserManager::sharedManager().logoutLuxtorMember(); }, "DELETE",
         "/users/sign_out", {}, 60, "", 200, "LXLogOutDidSuccess", "LXLogOutDidFailed"},
    };
    // Each row runs twice, each time from a forgotten state, so one pass cannot leave ids, files
    // or managers behind for the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The accepting status comes from the same traits that the requests use; only the time-out
        // is pinned by the table.
        const LXServiceRequest::Traits traits = LXServiceRequest::traits(c.kind);
        EXPECT_EQ(traits.timeOutSeconds, c.timeOut);
        // For a kind that accepts 200 and has a near miss of 500, the first pass expects the
        // success notice and the second the failure notice.
        for (const int status : {traits.acceptedStatus, c.nearMiss}) {
            SCOPED_TRACE(status);
            forgetEverything();
            storeIds();
            const bool accepted = status == traits.acceptedStatus;
            // Only the accepting pass gets the row's body; a refused pass gets an empty object, so
            // the failure does not depend on what the body holds.
            server.setReply(QString::fromLatin1(c.path), json(status, accepted ? c.acceptedBody : QByteArray("{}")));
            const char* expected = accepted ? c.success : c.failure;
            // Kinds with no success notice get a spy on the name nothing, and its notices are
            // never read.
            NoticeSpy report(QString::fromLatin1(expected ? expected : "nothing"));
            // Taking the count first lets requestFor skip every request that arrived before this
            // send.
            const qsizetype before = server.requests().size();
            c.send();
            // A request of the case before (the device registration after a sign-in) may still come in.
            const QString path = QString::fromLatin1(c.path);
            // Waits for the first request on this path after that count; the loopback server
            // answers it with the reply set above.
            ASSERT_TRUE(waitUntil([&] { return requestFor(path, before).has_value(); }));
            const LoopbackHttpServer::Request sent = *requestFor(path, before);
            EXPECT_EQ(sent.method, QByteArray(c.method));
            EXPECT_EQ(sent.headers.value("content-type"), QByteArray("application/json"));
            EXPECT_EQ(sent.headers.value("accept"), QByteArray("application/json"));
            // A request with no body parses to an empty map, which matches the empty key lists of
            // the GET and DELETE rows.
            QStringList keys = bodyOf(sent).keys();
            keys.sort();
            EXPECT_EQ(keys, c.bodyKeys);
            // For a kind that reports, the notice shows that the answer has been handled.
            if (expected) {
                EXPECT_TRUE(waitUntil([&] { return !report.notices.isEmpty(); }));
            } else {
                // Accepted device status and update requests report nothing; a status stores the system.
                ASSERT_TRUE(drain());
                // An accepted status stores its operating_system value x; an accepted update
                // leaves the value that storeIds put there.
                EXPECT_EQ(stored(LXDefaults::kDeviceOs), c.kind == Kind::DeviceStatus ? QStringLiteral("x")
                                                                                       : LXDeviceInfomation::operatingSystem());
            }
        }
    }
}

// No answer, and an answer that is not JSON: each reports its own way, and the records stay queued.
TEST_F(LXRequestFrameTest, FailuresReportAndKeepTheQueue)
{
    // The crash-log path is built from the stored product id p1.
    storeIds();
    const QString path = QStringLiteral("/api/v1/products/p1/crash_logs");
    // Queues the single record that each of the three failed attempts below has to leave in place.
    LXBugReporter::sharedManager().pushBugReportInfo(QStringLiteral("2024-03-05 14:00:00"), QStringLiteral("text"));

    // A 500 answer with an HTML body is still an answer, so it posts the failure notice for
    // refused requests.
    server.setReply(path, json(500, "<html>Internal error</html>"));
    NoticeSpy refused(QStringLiteral("LXCrashLogDidFailed"));
    LXBugReporter::sharedManager().postBugReportToServer();
    ASSERT_TRUE(waitUntil([&] { return !refused.notices.isEmpty(); }));

    // Listening and then closing gives a local port that nothing listens on. The next request gets
    // no answer and posts the separate request-failure notice.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    Settings::setValue(QString::fromLatin1(LXServiceRequest::kHostSetting), QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort()));
    closed.close();
    NoticeSpy unanswered(QStringLiteral("LXCrashLogRequestDidFailed"));
    LXBugReporter::sharedManager().postBugReportToServer();
    ASSERT_TRUE(waitUntil([&] { return !unanswered.notices.isEmpty(); }));

    // A host that is not HTTPS (and not this machine) is never contacted.
    Settings::setValue(QString::fromLatin1(LXServiceRequest::kHostSetting), QStringLiteral("http://example.com"));
    NoticeSpy refusedAddress(QStringLiteral("LXCrashLogRequestDidFailed"));
    LXBugReporter::sharedManager().postBugReportToServer();
    ASSERT_TRUE(waitUntil([&] { return !refusedAddress.notices.isEmpty(); }));

    // After the refused, unanswered and never-sent attempts, the queue still holds exactly the one
    // record.
    EXPECT_EQ(LXQueueFile(QString::fromLatin1(LXBugReporter::kQueueFileName), QStringLiteral("crash_log")).list().size(), 1);
}

// Account paths join directly onto the host and its base path, while analytics paths get api/v1 in
// between.
TEST_F(LXRequestFrameTest, AccountsLiveDirectlyUnderTheHostAndAnalyticsUnderApiV1)
{
    // The base path and its trailing slash must be kept by both joins below.
    Settings::setValue(QString::fromLatin1(LXServiceRequest::kHostSetting), QStringLiteral("https://service.example.com/base/"));
    EXPECT_EQ(LXServiceRequest::accountsUrl({QStringLiteral("users"), QStringLiteral("sign_in")}).toString(),
              QStringLiteral("https://service.example.com/base/users/sign_in"));
    EXPECT_EQ(LXServiceRequest::analyticsUrl({QStringLiteral("products"), QStringLiteral("7")}).toString(),
              QStringLiteral("https://service.example.com/base/api/v1/products/7"));
    // An empty segment, such as a missing id would give, makes the whole URL invalid.
    EXPECT_FALSE(LXServiceRequest::analyticsUrl({QStringLiteral("products"), QString()}).isValid());
    // With an empty host setting, hasHost is false and no URL can be built.
    Settings::setValue(QString::fromLatin1(LXServiceRequest::kHostSetting), QString());
    EXPECT_FALSE(LXServiceRequest::hasHost());
    EXPECT_FALSE(LXServiceRequest::accountsUrl({QStringLiteral("users")}).isValid());
}

}  // namespace
