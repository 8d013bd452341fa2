#include "app/PushChannel.h"
#include "app/RemoteAppDelegate.h"
#include "LXSystem-sdk/LXPushDataManager.h"
#include "platform/NetworkReachability.h"
#include "platform/Settings.h"
#include "support/LoopbackHttpServer.h"
#include "support/WaitUntil.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A push channel the test drives: it grants every registration with the token the test chose.
class FakePushChannel : public PushChannel {
public:
    void registerForRemoteNotificationTypes(int types) override
    {
        registrations.append(types);
        Q_EMIT deviceTokenReceived(token);
    }
    std::optional<QVariantMap> launchPayload() const override { return launch; }

    QList<int> registrations;
    QByteArray token = QByteArray::fromHex("ab01ff");
    std::optional<QVariantMap> launch;
};

class FixedReachability : public NetworkReachability {
public:
    explicit FixedReachability(bool reachable) : m_reachable(reachable) {}
    bool isReachable() override { return m_reachable; }

private:
    bool m_reachable;
};

class RemoteAppDelegateTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        Settings::setValue(QString::fromLatin1(RemoteAppDelegate::kPushServiceSetting), server.url(QStringLiteral("/")).toString());
        NetworkReachability::setShared(std::make_unique<FixedReachability>(true));
        auto fake = std::make_unique<FakePushChannel>();
        channel = fake.get();
        delegate = std::make_unique<RemoteAppDelegate>(std::move(fake));
        LXPushDataManager::sharedManager().setUrlOpener([this](const QUrl& url) {
            opened.append(url.toString());
            return true;
        });
        LXPushDataManager::sharedManager().parsePushNotificationData(QVariantMap());
    }
    void TearDown() override
    {
        LXPushDataManager::sharedManager().setUrlOpener({});
        NetworkReachability::setShared(nullptr);
        Settings::reload();
    }

    LoopbackHttpServer server;
    FakePushChannel* channel = nullptr;
    std::unique_ptr<RemoteAppDelegate> delegate;
    QStringList opened;
};

TEST_F(RemoteAppDelegateTest, EachActivationRegistersAndPostsTheToken)
{
    LoopbackHttpServer::Reply created;
    created.status = 201;
    server.setReply(QStringLiteral("/register"), created);
    delegate->applicationDidBecomeActive();
    delegate->applicationDidBecomeActive();
    // The desktop may activate the application meanwhile, which registers as well.
    ASSERT_GE(channel->registrations.size(), 2);
    EXPECT_EQ(channel->registrations.count(7), channel->registrations.size());
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() >= 2 && RemoteAppDelegate::tokenPostsUnderWay() == 0; }));
    const LoopbackHttpServer::Request posted = server.requests().first();
    EXPECT_EQ(posted.method, QByteArray("POST"));
    EXPECT_EQ(posted.path, QStringLiteral("/register"));
    const QString language = QString::fromLatin1(QUrl::toPercentEncoding(QLocale::system().uiLanguages().value(0)));
    EXPECT_EQ(posted.body, "user[device_token]=ab01ff&user[from_app]=org.peltra.Peltra&user[product_model]=Mac&user[lang]=" +
                               language.toLatin1());
}

TEST_F(RemoteAppDelegateTest, FormValuesAreEncodedSoTheyCannotAddFields)
{
    EXPECT_EQ(RemoteAppDelegate::registrationBody("\x01", QStringLiteral("a&b=c"), QStringLiteral("de+AT")),
              QByteArray("user[device_token]=01&user[from_app]=a%26b%3Dc&user[product_model]=Mac&user[lang]=de%2BAT"));
}

TEST_F(RemoteAppDelegateTest, NothingIsPostedOfflineOrWithoutAPushService)
{
    NetworkReachability::setShared(std::make_unique<FixedReachability>(false));
    delegate->applicationDidBecomeActive();
    EXPECT_EQ(RemoteAppDelegate::tokenPostsUnderWay(), 0);
    NetworkReachability::setShared(std::make_unique<FixedReachability>(true));
    Settings::setValue(QString::fromLatin1(RemoteAppDelegate::kPushServiceSetting), QString());
    delegate->applicationDidBecomeActive();
    ASSERT_TRUE(waitUntil([] { return RemoteAppDelegate::tokenPostsUnderWay() == 0; }));
    EXPECT_GE(channel->registrations.size(), 2);
    EXPECT_TRUE(server.requests().isEmpty());
}

// A notification that arrives is only kept; one the person clicks is performed; a click on a notification the
// application showed itself is not the library's.
TEST_F(RemoteAppDelegateTest, PayloadsAreKeptAndAClickedOneIsPerformed)
{
    const QVariantMap payload{{"action", "openurl"}, {"parameter", "https://example.com/news"}};
    Q_EMIT channel->remoteNotificationReceived(payload);
    EXPECT_TRUE(LXPushDataManager::sharedManager().isPushNotificationDataValid());
    EXPECT_TRUE(opened.isEmpty());
    Q_EMIT channel->notificationActivated(QVariantMap{{"action", "openurl"}, {"parameter", "https://example.com/other"}}, false);
    EXPECT_TRUE(opened.isEmpty());
    Q_EMIT channel->notificationActivated(payload, true);
    EXPECT_EQ(opened, QStringList{"https://example.com/news"});

    channel->launch = QVariantMap{{"action", "openappstore"}, {"parameter", "77"}};
    delegate->applicationDidFinishLaunching();
    EXPECT_EQ(LXPushDataManager::sharedManager().action(), QStringLiteral("openappstore"));
}

}  // namespace
