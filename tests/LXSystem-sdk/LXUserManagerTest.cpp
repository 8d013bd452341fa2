/*
 * Checks the member account flows against the loopback server: sign-in, sign-out, registration,
 * profile update, password reset and the browser sign-in callback. SetUp answers sign-in with a
 * token and member id 17, sign-out and the member path with 204, and device registration with a
 * device id. It also captures every Qt log line. The tests check that the token lives only in the
 * in-memory keyring, never in the defaults file or the log. They also check that local checks stop
 * bad forms before any request goes out.
 */
#include "LXServicesFixture.h"

#include "LXSystem-sdk/LXDefaults.h"
#include "LXSystem-sdk/LXUserManager.h"
#include "platform/SecretStore.h"

#include <QFile>

namespace {

class LXUserManagerTest : public LXServicesFixture {
protected:
    // The base SetUp must run first, because it starts the server, points the host at it, and
    // clears the state that these stored values and replies go into.
    void SetUp() override
    {
        LXServicesFixture::SetUp();
        // This value comes back as from_app in the sign-in and registration bodies.
        store(LXDefaults::kAppName, QStringLiteral("APP.MAC.PELTRA_MAC"));
        server.setReply(QStringLiteral("/users/sign_in"), json(201, R"({"auth_token":"s3cr3t-t0k3n","id":17})"));
        server.setReply(QStringLiteral("/users/sign_out"), json(204, ""));
        server.setReply(QStringLiteral("/users/17"), json(204, ""));
        server.setReply(QStringLiteral("/api/v1/device_informations"), json(201, R"({"id":"d1"})"));
        store(LXDefaults::kHadPostAppInDevice, true);
        // Every log line goes to logged so that the sign-in test can search it for secrets;
        // TearDown puts the previous handler back.
        previousHandler = qInstallMessageHandler(&LXUserManagerTest::keepLogLine);
        // The list is static and outlives each test, so it is emptied here.
        logged().clear();
    }
    void TearDown() override
    {
        qInstallMessageHandler(previousHandler);
        LXServicesFixture::TearDown();
    }

    static QStringList& logged()
    {
        static QStringList lines;
        return lines;
    }
    static void keepLogLine(QtMsgType, const QMessageLogContext&, const QString& line) { logged().append(line); }

    // The token as the keyring holds it, or nothing once the member is signed out.
    static std::optional<QString> token() { return SecretStore::shared().readSecret(QString::fromLatin1(LXUserManager::kTokenSecretKey)); }

    static QByteArray defaultsOnDisk()
    {
        // Writes the in-memory defaults to disk first so that the file read below reflects the
        // latest values; an unreadable file gives an empty array.
        UserDefaults::standardUserDefaults().synchronize();
        QFile file(AppPaths::defaultsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Signs in and waits for the success notice; a failed assertion here returns only from this
    // helper, not from the calling test.
    void signIn()
    {
        NoticeSpy signedIn(QStringLiteral("LXLoginDidSuccess"));
        LXUserManager::sharedManager().loginLX(QStringLiteral("ann@example.org"), QStringLiteral("pa55word"));
        ASSERT_TRUE(waitUntil([&] { return !signedIn.notices.isEmpty(); }));
    }

    QtMessageHandler previousHandler = nullptr;
};

// The member's token lives in the keyring only; the device is registered again for the member; neither the
// password nor the token reaches the defaults or a log.
TEST_F(LXUserManagerTest, SignInKeepsTheTokenInTheKeyringAndRegistersTheDeviceForTheMember)
{
    signIn();
    LXUserManager& accounts = LXUserManager::sharedManager();
    EXPECT_TRUE(accounts.hasLoginedIn());
    EXPECT_EQ(token(), QStringLiteral("s3cr3t-t0k3n"));
    // The numeric id 17 in the reply is stored as a string.
    EXPECT_EQ(stored(LXDefaults::kUserId), QStringLiteral("17"));
    EXPECT_EQ(bodyOf(server.requests().first()),
              (QVariantMap{{"from_app", "APP.MAC.PELTRA_MAC"}, {"user", QVariantMap{{"email", "ann@example.org"}, {"password", "pa55word"}}}}));
    // The sign-in answer starts a device registration, the second request, and it carries the
    // member's id.
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 2; }));
    EXPECT_EQ(bodyOf(server.requests().at(1)).value("device_information").toMap().value("user_id"), QStringLiteral("17"));

    // Searches the on-disk defaults and each captured log line for both the token and the
    // password.
    EXPECT_FALSE(defaultsOnDisk().contains("s3cr3t-t0k3n"));
    EXPECT_FALSE(defaultsOnDisk().contains("pa55word"));
    for (const QString& line : logged()) {
        EXPECT_FALSE(line.contains(QStringLiteral("s3cr3t-t0k3n"))) << qPrintable(line);
        EXPECT_FALSE(line.contains(QStringLiteral("pa55word"))) << qPrintable(line);
    }

    // Signed in already: no second request, no report.
    NoticeSpy again(QStringLiteral("LXLoginDidSuccess"));
    // restart keeps the defaults and the keyring, so the new manager still finds the member and
    // sends nothing; waitForRequests(2) fails if a third request arrives.
    restart();
    LXUserManager::sharedManager().loginLX(QStringLiteral("ann@example.org"), QStringLiteral("pa55word"));
    EXPECT_TRUE(LXUserManager::sharedManager().isLuxtorMember());
    EXPECT_TRUE(waitForRequests(2));
    EXPECT_TRUE(again.notices.isEmpty());
}

TEST_F(LXUserManagerTest, SignOutForgetsTheMemberWhatEverTheServiceAnswers)
{
    const struct {
        const char* label;
        int status;
        const char* report;
    } cases[] = {
        {"accepted", 204, "LXLogOutDidSuccess"},
        {"refused", 500, "LXLogOutDidFailed"},
    };
    // Each pass signs in again, which works only because the previous pass's sign-out cleared the
    // member.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        signIn();
        server.setReply(QStringLiteral("/users/sign_out"), json(c.status, ""));
        NoticeSpy report(QString::fromLatin1(c.report));
        const qsizetype before = server.requests().size();
        LXUserManager::sharedManager().logoutLuxtorMember();
        // Checked right after the call and before the service answers: the member is forgotten
        // locally whatever status comes back.
        EXPECT_FALSE(token().has_value());
        EXPECT_FALSE(UserDefaults::standardUserDefaults().objectForKey(QStringLiteral("user_id")).isValid());
        EXPECT_FALSE(LXUserManager::sharedManager().isLuxtorMember());
        ASSERT_TRUE(waitUntil([&] { return !report.notices.isEmpty(); }));
        const std::optional<LoopbackHttpServer::Request> sent = requestFor(QStringLiteral("/users/sign_out"), before);
        ASSERT_TRUE(sent.has_value());
        EXPECT_EQ(sent->method, QByteArray("DELETE"));
    }
}

TEST_F(LXUserManagerTest, RegistrationUpdateAndResetSendTheirFormsWhenTheirChecksPass)
{
    LXUserManager& accounts = LXUserManager::sharedManager();
    // The stored customer id is added to the registration form.
    store(LXDefaults::kCustomerId, QStringLiteral("c1"));
    server.setReply(QStringLiteral("/users"), json(201));
    NoticeSpy registered(QStringLiteral("LXRegistDidSuccess"));
    accounts.registerLXSystem(QStringLiteral("2024-03-04"), QStringLiteral("Ann"), QStringLiteral("ann@example.org"),
                              QStringLiteral("pw"), QStringLiteral("pw"));
    ASSERT_TRUE(waitUntil([&] { return !registered.notices.isEmpty(); }));
    // The whole form: the fields given, customer_id from the defaults, and from_app from the
    // stored app name.
    EXPECT_EQ(bodyOf(server.requests().last()).value("user").toMap(),
              (QVariantMap{{"birthday", "2024-03-04"}, {"nickname", "Ann"}, {"email", "ann@example.org"}, {"password", "pw"},
                           {"password_confirmation", "pw"}, {"customer_id", "c1"}, {"from_app", "APP.MAC.PELTRA_MAC"}}));

    // Refused here, before anything is sent: a birthday today or later, an e-mail without a domain.
    const qsizetype sent = server.requests().size();
    // Three calls are refused locally: a birthday equal to the fixture's today, an e-mail with no
    // dot in its domain, and an update with no member id stored. waitForRequests(sent) passes only
    // if the request count stays the same.
    accounts.registerLXSystem(QStringLiteral("2024-03-05"), {}, QStringLiteral("ann@example.org"), {}, {});
    accounts.forgetPassword(QStringLiteral("ann@example"));
    accounts.completeUserInformation({}, QStringLiteral("ann@example.org"), QStringLiteral("1990-05-01"));  // no member id
    EXPECT_TRUE(waitForRequests(sent));

    signIn();
    server.setReply(QStringLiteral("/users/17"), json(204, ""));
    NoticeSpy updated(QStringLiteral("LXModifyUserInfoDidSuccess"));
    // After a query with no_email=1, isCompletedInfomation is true; the accepted update below
    // turns it false again.
    accounts.parseQueryString(QStringLiteral("no_email=1"));
    EXPECT_TRUE(accounts.isCompletedInfomation());
    accounts.completeUserInformation({}, QStringLiteral("ann@example.org"), QStringLiteral("1990-05-01"));
    ASSERT_TRUE(waitUntil([&] { return !updated.notices.isEmpty(); }));
    // The null nickname is left out of the update form, so only the birthday and the e-mail are
    // sent.
    EXPECT_EQ(bodyOf(*requestFor(QStringLiteral("/users/17"))),
              (QVariantMap{{"user", QVariantMap{{"birthday", "1990-05-01"}, {"email", "ann@example.org"}}}}));
    EXPECT_FALSE(accounts.isCompletedInfomation());

    server.setReply(QStringLiteral("/users/password"), json(201));
    NoticeSpy reset(QStringLiteral("LXForgetPasswordDidSuccess"));
    accounts.forgetPassword(QStringLiteral("ann@example.org"));
    ASSERT_TRUE(waitUntil([&] { return !reset.notices.isEmpty(); }));
    EXPECT_EQ(bodyOf(*requestFor(QStringLiteral("/users/password"))), (QVariantMap{{"user", QVariantMap{{"email", "ann@example.org"}}}}));
}

TEST(LXUserChecksTest, EmailsAndBirthdays)
{
    // Rows show that an address needs an @, no spaces, and a last domain part of two to four
    // letters; one or five letters is refused.
    const struct {
        const char* email;
        bool valid;
    } emails[] = {{"a@b.cd", true},   {"x.y+z@d-e.org", true}, {"a@b.info", true}, {"a@b.museu", false},
                  {"ab.cd", false},   {"a@b.c", false},        {"a @b.cd", false}, {"", false}};
    for (const auto& c : emails)
        EXPECT_EQ(LXUserManager::checkEmail(QString::fromLatin1(c.email)), c.valid) << c.email;

    // Only the wall clock is set. It is cleared at the end because this plain TEST has no fixture
    // TearDown.
    LXClock::setClocks([] { return QDateTime(QDate(2024, 3, 5), QTime(12, 0)); }, {});
    // Rows show that a birthday must be a real calendar date in yyyy-MM-dd form with two-digit
    // month and day, strictly before the wall clock's day.
    const struct {
        const char* birthday;
        bool valid;
    } birthdays[] = {{"2024-03-04", true}, {"1990-05-01", true}, {"2024-03-05", false}, {"2024-03-06", false},
                     {"2025-01-01", false}, {"2024-02-30", false}, {"2020-1-1", false}, {"", false}};
    for (const auto& c : birthdays)
        EXPECT_EQ(LXUserManager::checkBirthday(QString::fromLatin1(c.birthday)), c.valid) << c.birthday;
    LXClock::setClocks({}, {});
}

// The browser sign-in's callback keeps a member only while a sign-in started here waits for it.
TEST_F(LXUserManagerTest, ACallbackNobodyAskedForKeepsNoMember)
{
    LXUserManager& accounts = LXUserManager::sharedManager();
    // The percent-encoded plus in the token decodes to a plus sign when parsed.
    const QString callback = QStringLiteral("user_id=21&auth_token=t%2Bk&no_email=1");
    // Parsing returns the pairs but stores no token, since no sign-in is waiting.
    const QVariantMap pairs = accounts.parseQueryString(callback);
    EXPECT_EQ(pairs.value("auth_token"), QStringLiteral("t+k"));
    EXPECT_FALSE(token().has_value());

    QList<QUrl> opened;
    // The opener records the URL instead of opening a browser, and reports success.
    accounts.setUrlOpener([&](const QUrl& url) {
        opened.append(url);
        return true;
    });
    accounts.loginUseFacebook();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().path(), QStringLiteral("/users/auth/facebook"));
    EXPECT_EQ(opened.first().query(), QStringLiteral("url_identify=peltra"));
    // While the sign-in waits, this callback still parses to pairs that include user_id, but it
    // keeps no token.
    EXPECT_TRUE(accounts.parseQueryString(QStringLiteral("user_id=../x&auth_token=t")).contains("user_id"));
    EXPECT_FALSE(token().has_value());
    // The well-formed callback now stores the token and id 21, and its no_email=1 makes
    // isCompletedInfomation true.
    accounts.parseQueryString(callback);
    EXPECT_EQ(token(), QStringLiteral("t+k"));
    EXPECT_EQ(stored(LXDefaults::kUserId), QStringLiteral("21"));
    EXPECT_TRUE(accounts.isCompletedInfomation());
}

}  // namespace
