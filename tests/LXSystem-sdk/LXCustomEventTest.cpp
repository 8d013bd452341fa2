/*
 * Tests the custom-event counter against the fixture's loopback server and adjustable monotonic
 * clock. Entries are read back from the trigger-history queue file and flattened to one line each.
 * One test checks how counted and timed occurrences of a name merge, one checks an end without a
 * begin, and one checks that occurrences recorded while an upload is in flight survive its
 * acceptance and that pushing offline sends nothing.
 */
#include "LXServicesFixture.h"

#include "LXSystem-sdk/LXCustomEvent.h"
#include "LXSystem-sdk/LXDefaults.h"

namespace {

class LXCustomEventTest : public LXServicesFixture {
protected:
    static QVariantList entries()
    {
        return LXQueueFile(QString::fromLatin1(LXCustomEvent::kQueueFileName), QStringLiteral("trigger_history")).list();
    }
    // "name type counter length" of each entry.
    static QStringList summary()
    {
        QStringList lines;
        for (const QVariant& entry : entries()) {
            const QVariantMap fields = entry.toMap();
            // A field that is absent becomes an empty string, so a missing length shows as a
            // trailing space, as in "play 2 1 ".
            lines.append(QStringList{fields.value("event_name").toString(), fields.value("event_type").toString(),
                                     fields.value("taps_counter").toString(), fields.value("length_of_using_time").toString()}
                             .join(QLatin1Char(' ')));
        }
        return lines;
    }
};

TEST_F(LXCustomEventTest, OneEntryPerNameCountsAndKeepsTheLongestTime)
{
    LXCustomEvent& events = LXCustomEvent::sharedManager();
    events.event(QStringLiteral("export"));
    events.event(QStringLiteral("export"));
    events.event(QStringLiteral("export"));
    events.beginEvent(QStringLiteral("play"));
    // The first run lasts 12.4 seconds; the expected 12 shows the length kept in whole seconds,
    // and the later 5-second run does not replace it.
    monotonicClock += 12.4;
    events.endEvent(QStringLiteral("play"));
    events.beginEvent(QStringLiteral("play"));
    monotonicClock += 5;
    events.endEvent(QStringLiteral("play"));
    // A counted entry and a timed occurrence of the same name share the entry.
    events.beginEvent(QStringLiteral("export"));
    monotonicClock += 3;
    events.endEvent(QStringLiteral("export"));
    // export keeps type 1 even though it was also timed: four occurrences, length 3 from its one
    // timed run. play is type 2: two runs, longest 12.
    EXPECT_EQ(summary(), (QStringList{"export 1 4 3", "play 2 2 12"}));
}

// An end without a begin (since the last accepted upload) has nothing to measure from.
TEST_F(LXCustomEventTest, AnEndWithoutABeginIsCountedWithoutALength)
{
    // Nothing began "play", so this end counts one type-2 occurrence with no length.
    LXCustomEvent::sharedManager().endEvent(QStringLiteral("play"));
    EXPECT_EQ(summary(), QStringList{"play 2 1 "});
}

TEST_F(LXCustomEventTest, AnAcceptedUploadLeavesTheOccurrencesCountedMeanwhile)
{
    store(LXDefaults::kProductId, QStringLiteral("p1"));
    store(LXDefaults::kDeviceId, QStringLiteral("d1"));
    LXCustomEvent& events = LXCustomEvent::sharedManager();
    events.event(QStringLiteral("export"));
    events.event(QStringLiteral("export"));
    events.event(QStringLiteral("open"));
    const QString path = QStringLiteral("/api/v1/products/p1/trigger_histories");
    LoopbackHttpServer::Reply held = json(201);
    // A held reply waits until release, so another occurrence can be recorded while the upload is
    // in flight.
    held.held = true;
    server.setReply(path, held);
    NoticeSpy accepted(QStringLiteral("LXEventDidSuccess"));
    events.pushEvents();
    // Waiting until the request is held makes sure the push has sent its entries before the next
    // event is counted.
    ASSERT_TRUE(waitUntil([&] { return server.heldCount(path) == 1; }));
    events.event(QStringLiteral("export"));
    server.release(path);
    ASSERT_TRUE(waitUntil([&] { return !accepted.notices.isEmpty(); }));
    // Only the occurrence recorded during the upload remains; acceptance cleared the three that
    // were sent.
    EXPECT_EQ(summary(), QStringList{"export 1 1 "});

    // Offline, counting goes on and nothing is sent.
    reachable = false;
    NoticeSpy offline(QStringLiteral("LXConnectInternetFailed"));
    events.event(QStringLiteral("export"));
    events.pushEvents();
    // The offline push posts LXConnectInternetFailed once and keeps the count, which is now two
    // for export.
    EXPECT_EQ(offline.notices.size(), 1);
    EXPECT_EQ(summary(), QStringList{"export 1 2 "});
    // No request beyond the earlier upload is expected.
    EXPECT_TRUE(waitForRequests(1));
}

}  // namespace
