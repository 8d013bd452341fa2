/*
 * Tests the device-information module. Pure helpers are checked first: model families,
 * whole-integer text and the keyed device id. Registration, offline storage, checking of reply ids
 * and re-registration are then run against the fixture's loopback server. Replies are set per
 * path, and held replies let a test fix the order of events between requests; started records
 * method and path in the order requests begin.
 */
#include "LXServicesFixture.h"

#include "LXSystem-sdk/LXAppInformation.h"
#include "LXSystem-sdk/LXDefaults.h"
#include "LXSystem-sdk/LXDeviceInfomation.h"

#include <QFile>
#include <QRegularExpression>

namespace {

using LXDeviceTest = LXServicesFixture;

TEST(LXDeviceFactsTest, AModelLosesItsVersionNumber)
{
    const struct {
        const char* model;
        const char* family;
    } cases[] = {
        {"Name6,2", "Name"},   {"Name11,1", "Name1"}, {"Name,12", "Name,"},
        {"Name1,123", "Name1,1"},  // a minor number of three digits: only two characters go
        {"Unknown", "Unknown"}, {"ThinkPad X1 Carbon", "ThinkPad X1 Carbon"}, {"", "Unknown"}, {"A,", "A,"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LXDeviceInfomation::modelFamily(QString::fromLatin1(c.model)), QString::fromLatin1(c.family)) << c.model;
}

TEST(LXDeviceFactsTest, WholeIntegersOnly)
{
    const struct {
        const char* text;
        bool integer;
    } cases[] = {{"12", true}, {" 12", true}, {"+3", true}, {"-0", true}, {"12 ", false},
                 {"", false},  {"1a", false}, {",", false}, {"+", false}};
    for (const auto& c : cases)
        EXPECT_EQ(LXDeviceInfomation::isPureInt(QString::fromLatin1(c.text)), c.integer) << c.text;
}

// The device id is a keyed hash of the machine id: stable, 32 upper-case hexadecimal characters, and
// neither the machine id nor anything another program would compute from it.
TEST(LXDeviceFactsTest, TheDeviceIdIsAKeyedHashOfTheMachineId)
{
    // Fixed vectors pin the keyed hash, so any change to its key or algorithm changes every device
    // id it yields; text that is not a machine id gives an empty string.
    EXPECT_EQ(LXDeviceInfomation::appSpecificId("0123456789abcdef0123456789abcdef"),
              QStringLiteral("FDF8E2A4E2D706E185BE090DBD130887"));
    EXPECT_EQ(LXDeviceInfomation::appSpecificId("FFEEDDCCBBAA99887766554433221100"),
              QStringLiteral("A4F3751C126FBC7F9F3857735FDDE6EE"));
    EXPECT_TRUE(LXDeviceInfomation::appSpecificId("not a machine id").isEmpty());

    const QString id = LXDeviceInfomation::GetUUID();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(id).hasMatch()) << qPrintable(id);
    // A second call must give the same id.
    EXPECT_EQ(LXDeviceInfomation::GetUUID(), id);
    QFile machineId(QStringLiteral("/etc/machine-id"));
    // Only where /etc/machine-id can be read is the id compared with it, case-insensitively, to
    // show it is not the raw machine id.
    if (machineId.open(QIODevice::ReadOnly)) {
        EXPECT_NE(id.toLower(), QString::fromLatin1(machineId.readAll().trimmed()).toLower());
    }
}

TEST_F(LXDeviceTest, ARegistrationCarriesTheComputersFactsAndKeepsTheIdItIsGiven)
{
    store(LXDefaults::kCustomerId, QStringLiteral("c1"));
    store(LXDefaults::kHadPostAppInDevice, true);
    // The reply's numeric id 31 must end up stored as the device id in text form.
    server.setReply(QStringLiteral("/api/v1/device_informations"), json(201, R"({"id":31})"));
    NoticeSpy registered(QStringLiteral("LXDeviceInfoDidSuccess"));
    LXDeviceInfomation::sharedManager().pushDeviceInfo(QStringLiteral("u5"));
    ASSERT_TRUE(waitUntil([&] { return !registered.notices.isEmpty(); }));

    const QVariantMap record = bodyOf(server.requests().first()).value("device_information").toMap();
    EXPECT_EQ(record.value("customer_id"), QStringLiteral("c1"));
    EXPECT_EQ(record.value("user_id"), QStringLiteral("u5"));
    EXPECT_EQ(record.value("lxid"), LXDeviceInfomation::GetUUID());
    EXPECT_EQ(record.value("operating_system"), LXDeviceInfomation::operatingSystem());
    EXPECT_EQ(record.value("product_model"), LXDeviceInfomation::GetModel());
    // The offscreen platform's screen.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]+\\.0x[0-9]+\\.0$")).match(record.value("resolution").toString()).hasMatch());
    // Stored as the string "31", although the reply gave a number.
    EXPECT_EQ(stored(LXDefaults::kDeviceId), QStringLiteral("31"));
    // After success the offline file holds an empty map, so no registration waits to be sent.
    EXPECT_EQ(fileRoot(LXDeviceInfomation::kOfflineFileName), QVariant(QVariantMap()));
}

TEST_F(LXDeviceTest, OfflineTheRegistrationKeepsItsRecord)
{
    // With the network marked unreachable, the registration record goes to the offline file, and
    // no request reaches the server.
    reachable = false;
    NoticeSpy offline(QStringLiteral("LXConnectInternetFailed"));
    LXDeviceInfomation::sharedManager().pushDeviceInfo(QString());
    EXPECT_FALSE(offline.notices.isEmpty());
    const QVariantMap record = fileRoot(LXDeviceInfomation::kOfflineFileName).toMap().value("device_information").toMap();
    EXPECT_EQ(record.value("lxid"), LXDeviceInfomation::GetUUID());
    EXPECT_TRUE(waitForRequests(0));
}

// An id from a reply becomes part of later addresses: one that could change the address is refused, and
// stored ids travel percent-encoded.
TEST_F(LXDeviceTest, IdsFromRepliesAreCheckedAndAddressesEncoded)
{
    store(LXDefaults::kHadPostAppInDevice, true);
    // An id with slashes and dot segments is refused: the failure notice fires and nothing is
    // stored under device_id.
    server.setReply(QStringLiteral("/api/v1/device_informations"), json(201, R"({"id":"1/../../users"})"));
    NoticeSpy refused(QStringLiteral("LXDeviceInfoDidFailed"));
    LXDeviceInfomation::sharedManager().pushDeviceInfo(QString());
    ASSERT_TRUE(waitUntil([&] { return !refused.notices.isEmpty(); }));
    EXPECT_FALSE(UserDefaults::standardUserDefaults().objectForKey(QStringLiteral("device_id")).isValid());

    // An app id holding a space, a slash and a question mark must become one percent-encoded path
    // segment.
    store(LXDefaults::kAppID, QStringLiteral("a b/c?d"));
    LXAppInformation::sharedManager().getAppInfo();
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 2; }));
    // The second request's path shows each of those characters escaped.
    EXPECT_EQ(started.last(), QStringLiteral("GET /api/v1/products/a%20b%2Fc%3Fd"));
}

// A refused status query registers the device again, also when an update was started after it.
TEST_F(LXDeviceTest, ARefusedStatusQueryRegistersTheDeviceAgain)
{
    store(LXDefaults::kDeviceId, QStringLiteral("d1"));
    // The stored system differs from the current one, so the update sends the current operating
    // system.
    store(LXDefaults::kDeviceOs, QStringLiteral("an older system"));
    // The refusal comes once the update has reached the service.
    const QString status = QStringLiteral("/api/v1/device_informations/d1/status");
    const QString device = QStringLiteral("/api/v1/device_informations/d1");
    LoopbackHttpServer::Reply unknown = json(404);
    unknown.held = true;
    // The status reply is held so that the PUT reaches the server before the 404 is released.
    server.setReply(status, unknown);
    server.setReply(device, json(204));
    LXDeviceInfomation::sharedManager().updateDeviceInfo();
    ASSERT_TRUE(waitUntil([&] { return server.heldCount(status) == 1 && server.requestCount(device) == 1; }));
    server.release(status);
    // Three requests in start order: the status query, the update, then a new registration caused
    // by the refused status.
    ASSERT_TRUE(waitForRequests(3));
    EXPECT_EQ(started, (QStringList{"GET /api/v1/device_informations/d1/status", "PUT /api/v1/device_informations/d1",
                                    "POST /api/v1/device_informations"}));
    for (const LoopbackHttpServer::Request& request : server.requests()) {
        // The update body holds only the operating system and the device id.
        if (request.method == "PUT") {
            EXPECT_EQ(bodyOf(request).value("device_information").toMap(),
                      (QVariantMap{{"operating_system", LXDeviceInfomation::operatingSystem()}, {"lxid", LXDeviceInfomation::GetUUID()}}));
        }
    }
}

}  // namespace
