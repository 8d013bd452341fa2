/*
 * Tests LXPushDataManager's shared instance: `parsePushNotificationData` takes in a payload map,
 * and `showUserTips_PushNotification` acts on it by opening an address through the opener set by
 * `setUrlOpener`. SetUp installs an opener that records each address and reports success instead
 * of opening anything. TearDown removes it, so the shared instance keeps no function that refers
 * to this fixture's list.
 */
#include "LXSystem-sdk/LXPushDataManager.h"

#include <QUrl>

#include <gtest/gtest.h>

#include <optional>

namespace {

class LXPushDataManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        push.setUrlOpener([this](const QUrl& url) {
            opened.append(url.toString());
            return true;
        });
    }
    void TearDown() override { push.setUrlOpener({}); }

    // The manager is shared, so a parsed payload carries over between cases until another replaces
    // it.
    LXPushDataManager& push = LXPushDataManager::sharedManager();
    QStringList opened;
};

// A payload comes from outside: only web pages and a store page of a numeric id open.
TEST_F(LXPushDataManagerTest, APayloadOpensOnlyASafeAddress)
{
    const struct {
        const char* label;
        QVariantMap payload;
        QStringList opened;
    } cases[] = {
        {"a web page", {{"action", "openurl"}, {"parameter", "https://example.com/news?id=3"}}, {"https://example.com/news?id=3"}},
        {"a store page", {{"action", "openappstore"}, {"parameter", "123456"}}, {"https://apps.apple.com/cn/app/id123456?mt=12"}},
        {"no parameter", {{"action", "openurl"}}, {}},
        {"another action", {{"action", "openfile"}, {"parameter", "https://example.com"}}, {}},
        {"no action", {{"parameter", "https://example.com"}}, {}},
        {"a local file", {{"action", "openurl"}, {"parameter", "file:///etc/passwd"}}, {}},
        {"another program's scheme", {{"action", "openurl"}, {"parameter", "foo://x"}}, {}},
        {"plain http", {{"action", "openurl"}, {"parameter", "http://example.com"}}, {}},
        {"credentials in the address", {{"action", "openurl"}, {"parameter", "https://a:b@example.com"}}, {}},
        {"a store id that adds a path", {{"action", "openappstore"}, {"parameter", "12/../x"}}, {}},
        {"an action that is no text", {{"action", QVariantList{"openurl"}}, {"parameter", "https://example.com"}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        opened.clear();
        push.parsePushNotificationData(c.payload);
        push.showUserTips_PushNotification();
        EXPECT_EQ(opened, c.opened);
    }
}

TEST_F(LXPushDataManagerTest, APayloadStaysUntilAnotherReplacesIt)
{
    push.parsePushNotificationData(QVariantMap{{"action", "openurl"},
                                               {"parameter", "https://example.com/"},
                                               {"title", "News"},
                                               {"aps", QVariantMap{{"alert", "Read it"}}}});
    // No payload leaves the stored one as it is, so it stays valid with its title and alert.
    push.parsePushNotificationData(std::nullopt);
    EXPECT_TRUE(push.isPushNotificationDataValid());
    EXPECT_EQ(push.title(), QStringLiteral("News"));
    EXPECT_EQ(push.alert(), QStringLiteral("Read it"));
    push.showUserTips_PushNotification();
    // Showing does not use up the payload: each call opens the address again.
    push.showUserTips_PushNotification();
    EXPECT_EQ(opened.size(), 2);

    // A payload whose aps is not a map replaces the old one and is invalid, with an empty title
    // and alert.
    push.parsePushNotificationData(QVariantMap{{"aps", QStringLiteral("not a dictionary")}});
    EXPECT_FALSE(push.isPushNotificationDataValid());
    EXPECT_TRUE(push.title().isEmpty());
    EXPECT_TRUE(push.alert().isEmpty());
}

}  // namespace
