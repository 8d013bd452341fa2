/*
 * Checks how usage intervals are recorded and uploaded. Each hide or close notification queues a
 * record whose length comes from the monotonic clock and whose dates come from the wall clock.
 * Records wait in a queue file until an upload is accepted. A refused upload keeps them and starts
 * a device registration, and an empty queue sends nothing.
 */
#include "LXServicesFixture.h"

#include "LXSystem-sdk/LXCollectionInfo.h"
#include "LXSystem-sdk/LXDefaults.h"
#include "LXSystem-sdk/LXNotificationNames.h"

namespace {

class LXUsageTimeTest : public LXServicesFixture {
protected:
    // Reads the queued records stored under the user_information key of the usage queue file.
    static QVariantList records()
    {
        return LXQueueFile(QString::fromLatin1(LXCollectionInfo::kQueueFileName), QStringLiteral("user_information")).list();
    }
    static QString field(const QVariant& record, const char* name) { return record.toMap().value(QString::fromLatin1(name)).toString(); }
    static void post(const char* name) { NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(name)); }
};

// Lengths come from the monotonic clock: the wall clock jumping (set by hand, or catching up after the
// machine slept) moves the dates, never the lengths.
TEST_F(LXUsageTimeTest, EachHideOrCloseRecordsTheIntervalSinceTheLastOne)
{
    store(LXDefaults::kProductId, QStringLiteral("p1"));
    LXCollectionInfo::sharedManager().launchAppTime();
    const QString launchedAt = QStringLiteral("2024-03-05 14:30:00");

    // 90.3 seconds pass on the monotonic clock while the wall clock jumps one hour ahead.
    monotonicClock += 90.3;
    wallClock = wallClock.addSecs(3600);
    post(LXNotificationNames::kApplicationDidHide);
    // Then 30.04 monotonic seconds pass while the wall clock goes two hours back; the record keeps
    // one decimal, so 30.04 becomes 30.0.
    monotonicClock += 30.04;
    wallClock = wallClock.addSecs(-7200);
    post(LXNotificationNames::kCloseApp);

    const QVariantList queued = records();
    ASSERT_EQ(queued.size(), 2);
    EXPECT_EQ(field(queued[0], "length_of_using_time"), QStringLiteral("90.3"));
    EXPECT_EQ(field(queued[1], "length_of_using_time"), QStringLiteral("30.0"));
    for (const QVariant& record : queued) {
        // Both records carry the launch time as used_at, not the time of the hide or the close.
        EXPECT_EQ(field(record, "used_at"), launchedAt);
        EXPECT_EQ(field(record, "product_id"), QStringLiteral("p1"));
        EXPECT_EQ(field(record, "version"), QStringLiteral("1.4"));
    }
    // The first record's sent_at is the wall clock at the hide, one hour after launch.
    EXPECT_EQ(field(queued[0], "sent_at"), QStringLiteral("2024-03-05 15:30:00"));
    // The length of the last interval is also kept in the defaults.
    EXPECT_EQ(stored(LXDefaults::kAppUseTime), QStringLiteral("30.0"));
}

TEST_F(LXUsageTimeTest, TheUploadStampsTheSendingTimeAndAnAcceptanceEmptiesTheQueue)
{
    store(LXDefaults::kDeviceId, QStringLiteral("d1"));
    LXCollectionInfo::sharedManager().launchAppTime();
    // Four monotonic seconds pass, then entering the background queues one record.
    monotonicClock += 4;
    LXCollectionInfo::sharedManager().onEnteredBackground();
    // The wall clock moves a day ahead, and the upload stamps this later time as sent_at,
    // replacing the time of the background entry.
    wallClock = wallClock.addDays(1);
    server.setReply(QStringLiteral("/api/v1/device_informations/d1/user_informations"), json(201));
    NoticeSpy accepted(QStringLiteral("LXSubmitUserInfoDidSuccess"));
    LXCollectionInfo::sharedManager().pushStatisticsInfomation();
    ASSERT_TRUE(waitUntil([&] { return !accepted.notices.isEmpty(); }));

    const QVariantList sent = bodyOf(server.requests().first()).value("user_information").toList();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(field(sent[0], "sent_at"), QStringLiteral("2024-03-06 14:30:00"));
    // An accepted upload leaves an empty map as the queue file's root and resets the stored length
    // to 0.
    EXPECT_EQ(fileRoot(LXCollectionInfo::kQueueFileName), QVariant(QVariantMap()));
    EXPECT_EQ(stored(LXDefaults::kAppUseTime), QStringLiteral("0"));
}

TEST_F(LXUsageTimeTest, ARefusedUploadKeepsTheRecordsAndRegistersTheDeviceAgain)
{
    store(LXDefaults::kDeviceId, QStringLiteral("d1"));
    LXCollectionInfo::sharedManager().onEnteredBackground();
    server.setReply(QStringLiteral("/api/v1/device_informations/d1/user_informations"), json(404));
    NoticeSpy refused(QStringLiteral("LXSubmitUserInfoDidFailed"));
    LXCollectionInfo::sharedManager().pushStatisticsInfomation();
    ASSERT_TRUE(waitUntil([&] { return !refused.notices.isEmpty(); }));
    // Exactly two requests: the refused upload and the device registration that it starts.
    ASSERT_TRUE(waitForRequests(2));
    EXPECT_EQ(requestLines().last(), QStringLiteral("POST /api/v1/device_informations"));
    EXPECT_EQ(records().size(), 1);
}

TEST_F(LXUsageTimeTest, AnEmptyQueueSendsNothing)
{
    store(LXDefaults::kDeviceId, QStringLiteral("d1"));
    // With an empty root there is no record to send; waitForRequests(0) is true only if no request
    // arrives and nothing is under way.
    LXQueueFile::writeRoot(QString::fromLatin1(LXCollectionInfo::kQueueFileName), QVariantMap());
    LXCollectionInfo::sharedManager().pushStatisticsInfomation();
    EXPECT_TRUE(waitForRequests(0));
}

}  // namespace
