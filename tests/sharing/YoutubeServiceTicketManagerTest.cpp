/*
 * Tests the ticket table: records are found by the handle's address rather than its value, one
 * table holds both feed tickets and download fetchers, and each record is removed once. Each
 * delivery answers its record a single time and drops it if its asker has been destroyed. A
 * callback may add a new record while its own is being delivered.
 */
#include "sharing/YoutubeServiceTicketManager.h"

#include <QObject>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(YoutubeServiceTicketManagerTest, RecordsAreFoundByTheVeryHandleAndRemovedOnce)
{
    YoutubeServiceTicketManager table;
    QObject asker;
    const int first = 1;
    const int second = 1;  // equal in value, another handle
    table.addServiceTicket(&first, YoutubeServiceTypeSearch, &asker, YoutubeServiceTicketManager::FeedCallback());
    table.addHttpFetcher(&second, YoutubeServiceTypeThumbnail, &asker, YoutubeServiceTicketManager::DataCallback());
    // count() covers records of both kinds, so the ticket and the fetcher together make 2.
    ASSERT_EQ(table.count(), 2);

    // Looking up &first must not find the fetcher registered under &second, although both ints
    // hold 1.
    const YoutubeServiceTicketManager::ServiceTicketRecord* found = table.dicWithServiceTicket(&first);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(YoutubeServiceTicketManager::ticketTypeWithDic(*found), YoutubeServiceTypeSearch);
    EXPECT_EQ(YoutubeServiceTicketManager::delegateWithDic(*found), &asker);
    EXPECT_TRUE(std::holds_alternative<YoutubeServiceTicketManager::FeedCallback>(
        YoutubeServiceTicketManager::selectorWithDic(*found)));
    ASSERT_NE(table.dicWithHTTPFetcher(&second), nullptr);
    EXPECT_EQ(YoutubeServiceTicketManager::ticketTypeWithDic(*table.dicWithHTTPFetcher(&second)),
              YoutubeServiceTypeThumbnail);

    table.removeHTTPFetcher(&second);
    EXPECT_EQ(table.dicWithHTTPFetcher(&second), nullptr);
    table.removeServiceTicket(&second);  // nothing left of it: nothing happens
    EXPECT_EQ(table.count(), 1);
    // removeMarkObject takes away the ticket record for &first, which is the last one, so the
    // table ends empty.
    table.removeMarkObject(&first);
    EXPECT_EQ(table.count(), 0);
}

TEST(YoutubeServiceTicketManagerTest, AReplyIsDeliveredOnceAndDroppedWhenItsAskerIsGone)
{
    YoutubeServiceTicketManager table;
    QObject asker;
    // Heap-allocated so that the asker can be destroyed after its record is added, while the
    // record is still in the table.
    auto gone = std::make_unique<QObject>();
    int feeds = 0;
    int data = 0;
    YoutubeServiceError seen;
    const YoutubeServiceTicketManager::FeedCallback onFeed = [&](const AtomFeed&, const YoutubeServiceError& error) {
        ++feeds;
        seen = error;
    };
    const YoutubeServiceTicketManager::DataCallback onData = [&](const QByteArray& bytes, const YoutubeServiceError&) {
        data += static_cast<int>(bytes.size());
    };
    // Only the four addresses matter: they are distinct handles, and their zero contents are never
    // read.
    const char tickets[4] = {};
    table.addServiceTicket(&tickets[0], YoutubeServiceTypeLogin, &asker, onFeed);
    table.addServiceTicket(&tickets[1], YoutubeServiceTypeOpenVideo, gone.get(), onFeed);
    table.addHttpFetcher(&tickets[2], YoutubeServiceTypeThumbnail, &asker, onData);
    table.addServiceTicket(&tickets[3], YoutubeServiceTypeSearch, &asker, onFeed);
    gone.reset();

    // A first delivery finds the record and returns true, and the callback receives the error
    // unchanged with its code 403.
    EXPECT_TRUE(table.deliverFeed(&tickets[0], {}, {403, QStringLiteral("refused")}));
    EXPECT_FALSE(table.deliverFeed(&tickets[0], {}, {}));  // answered already
    EXPECT_EQ(feeds, 1);
    EXPECT_EQ(seen.code, 403);

    EXPECT_TRUE(table.deliverFeed(&tickets[1], {}, {}));  // its asker is gone: dropped, record removed
    EXPECT_EQ(feeds, 1);
    EXPECT_EQ(table.dicWithServiceTicket(&tickets[1]), nullptr);

    // The data callback receives the four bytes of "JPEG", so the running total becomes 4.
    EXPECT_TRUE(table.deliverData(&tickets[2], "JPEG", {}));
    EXPECT_EQ(data, 4);
    // A download's record answered as a feed, or the other way round, still answers once with the error.
    EXPECT_TRUE(table.deliverData(&tickets[3], "ignored", {YoutubeServiceError::kNoConnection, QString()}));
    // The feed callback ran for a data delivery: no feed arrives, only the error, which it
    // records.
    EXPECT_EQ(feeds, 2);
    EXPECT_EQ(seen.code, YoutubeServiceError::kNoConnection);
    // All four records have been answered or dropped, and each answer removed its record.
    EXPECT_EQ(table.count(), 0);
}

TEST(YoutubeServiceTicketManagerTest, ACallbackMayStartAnotherRequest)
{
    YoutubeServiceTicketManager table;
    QObject asker;
    const char tickets[2] = {};
    int answered = 0;
    // This callback adds a record during its own delivery; the count of 1 below shows that the
    // answered record is gone and the new one is kept.
    table.addServiceTicket(&tickets[0], YoutubeServiceTypeLogin, &asker, [&](const AtomFeed&, const YoutubeServiceError&) {
        ++answered;
        table.addServiceTicket(&tickets[1], YoutubeServiceTypeUserInfoFeed, &asker,
                               [&](const AtomFeed&, const YoutubeServiceError&) { ++answered; });
    });
    EXPECT_TRUE(table.deliverFeed(&tickets[0], {}, {}));
    EXPECT_EQ(table.count(), 1);
    EXPECT_TRUE(table.deliverFeed(&tickets[1], {}, {}));
    EXPECT_EQ(answered, 2);
}

}  // namespace
