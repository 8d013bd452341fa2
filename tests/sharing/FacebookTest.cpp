/*
 * Tests the sharing client's request building and sign-in: FBRequest's multipart body and its
 * table of JSON replies, parameter extraction from a redirect address, a browser sign-in through a
 * loopback listener guarded by a random state, reuse of a kept token, and requests sent to a
 * loopback test server. The fixture swaps the keyring for an in-memory one, points the graph host
 * setting at the test server and records each address the browser would open instead of opening
 * it. A recording delegate turns each callback into a word, so tests compare event lists, and
 * signIn() completes a sign-in before request tests begin.
 */
#include "YoutubeFixture.h"

#include "platform/AppPaths.h"
#include "platform/LocalizedString.h"
#include "platform/HttpRequest.h"
#include "platform/MemorySecretStore.h"
#include "sharing/BrowserOpener.h"
#include "sharing/FBRequest.h"
#include "sharing/JxFacebook.h"
#include "sharing/JxFacebookDelegate.h"
#include "sharing/JxWebViewController.h"

#include <QDirIterator>
#include <QFile>
#include <QTcpServer>
#include <QThread>
#include <QUrlQuery>
#include <QWidget>

namespace {

TEST(FBRequestTest, TheMultipartBodyHasItsFieldsThenItsFileParts)
{
    // Keys given out of order: the body lists plain fields in key order (access_token before
    // title) and then byte-array values as file parts named by their key.
    const QVariantMap params{{QStringLiteral("title"), QStringLiteral("Walk é")},
                             {QStringLiteral("access_token"), QStringLiteral("tok")},
                             {QStringLiteral("video.mov"), QByteArray("\x00\x01mov", 5)}};
    FBRequest request(QUrl(QStringLiteral("https://graph.example/me/videos")), params, nullptr);
    // A fixed boundary makes the expected bytes exact; the text é appears as its UTF-8 bytes, and
    // the file part is labelled image/png whatever its name.
    request.setBoundary("B0UND");
    const QByteArray expected = QByteArray("--B0UND\r\n"
                                           "Content-Disposition: form-data; name=\"access_token\"\r\n\r\ntok\r\n--B0UND\r\n"
                                           "Content-Disposition: form-data; name=\"title\"\r\n\r\nWalk \xc3\xa9\r\n--B0UND\r\n"
                                           "Content-Disposition: form-data; filename=\"video.mov\"\r\n"
                                           "Content-Type: image/png\r\n\r\n") +
                                QByteArray("\x00\x01mov", 5) + QByteArray("\r\n--B0UND--\r\n");
    EXPECT_EQ(request.generatePostBody(), expected);

    // Every request draws its own boundary.
    const FBRequest other(request.url(), params, nullptr);
    // Two requests built from the same arguments differ in boundary, and each boundary has at
    // least 20 characters.
    EXPECT_NE(FBRequest(request.url(), params, nullptr).boundary(), other.boundary());
    EXPECT_GE(other.boundary().size(), 20);
}

TEST(FBRequestTest, TheReplyTable)
{
    // Each row is a reply, its expected value and its expected error code, or nullopt for no
    // error.
    struct Case {
        QByteArray reply;
        QVariant result;
        std::optional<int> code;
    };
    const QVariantMap errorObject{{QStringLiteral("error"), QVariantMap{{QStringLiteral("type"), QStringLiteral("OAuthException")}}}};
    // true becomes a map under result; false and an error object give no value and code 10000;
    // error_code gives its own code; a map holding error_msg or error_reason is kept yet still
    // reports 10000; text that is not JSON gives neither value nor error.
    const Case cases[] = {
        {"true", QVariantMap{{QStringLiteral("result"), QStringLiteral("true")}}, std::nullopt},
        {"false", QVariant(), 10000},
        {"[1, 2]", QVariantList{1, 2}, std::nullopt},
        {"{\"error\": {\"type\": \"OAuthException\"}}", QVariant(), 10000},
        {"{\"error_code\": 190, \"error_msg\": \"expired\"}", QVariant(), 190},
        {"{\"id\": \"42\"}", QVariantMap{{QStringLiteral("id"), QStringLiteral("42")}}, std::nullopt},
        {"{\"id\": \"42\", \"error_msg\": \"odd\"}",
         QVariantMap{{QStringLiteral("id"), QStringLiteral("42")}, {QStringLiteral("error_msg"), QStringLiteral("odd")}},
         10000},
        {"{\"error_reason\": \"user_denied\"}", QVariantMap{{QStringLiteral("error_reason"), QStringLiteral("user_denied")}},
         10000},
        {"<html>", QVariant(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.constData());
        std::optional<FBError> error;
        const QVariant result = FBRequest::parseJsonResponse(c.reply, &error);
        EXPECT_EQ(result, c.result);
        ASSERT_EQ(error.has_value(), c.code.has_value());
        if (error) {
            EXPECT_EQ(error->code, *c.code);
            // Every error carries the same domain, whatever its code.
            EXPECT_EQ(error->domain, QStringLiteral("facebookErrDomain"));
        }
    }
    std::optional<FBError> error;
    // The error object is kept whole as the error's userInfo.
    FBRequest::parseJsonResponse("{\"error\": {\"type\": \"OAuthException\"}}", &error);
    EXPECT_EQ(error->userInfo, errorObject);
}

TEST(JxWebViewControllerTest, AParameterEndsAtTheNextAmpersand)
{
    // The name matches regardless of case and the value ends at the next ampersand, so x= gives 1
    // and an absent name gives nullopt.
    const QString url = QStringLiteral("http://127.0.0.1:1/?Access_Token=abc&expires_in=0&x=1");
    EXPECT_EQ(JxWebViewController::extractParameter(QStringLiteral("access_token="), url), QStringLiteral("abc"));
    EXPECT_EQ(JxWebViewController::extractParameter(QStringLiteral("x="), url), QStringLiteral("1"));
    EXPECT_FALSE(JxWebViewController::extractParameter(QStringLiteral("error_description="), url).has_value());
}

// Records each callback as a word in events; for requests it also keeps the last result, the error
// code (0 on success) and the thread the callback ran on.
class RecordingFacebookDelegate : public JxFacebookDelegate {
public:
    void facebookLoginDidSuccess(JxFacebook*) override { events.append(QStringLiteral("login")); }
    void facebookLoginDidFail(JxFacebook*) override { events.append(QStringLiteral("loginFail")); }
    void facebookRequestDidFinish(JxFacebook*, const QVariant& result, const FBError* error) override
    {
        events.append(error ? QStringLiteral("fail") : QStringLiteral("done"));
        lastResult = result;
        lastCode = error ? error->code : 0;
        lastThread = QThread::currentThread();
    }
    void facebookCancel(JxFacebook*) override { events.append(QStringLiteral("cancel")); }

    QStringList events;
    QVariant lastResult;
    int lastCode = 0;
    QThread* lastThread = nullptr;
};

class FacebookTest : public YoutubeFixture {
protected:
    // Installs an empty in-memory keyring, points the graph host at the loopback server and
    // replaces the browser with a recorder that always reports success; the destructor removes the
    // opener and keyring so later tests do not inherit them.
    FacebookTest()
    {
        SecretStore::setShared(std::make_unique<MemorySecretStore>());
        Settings::setValue(QString::fromLatin1(JxFacebook::kGraphHostSetting), server.url(QStringLiteral("/")).toString());
        BrowserOpener::setOpener([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
    }

    ~FacebookTest() override
    {
        BrowserOpener::setOpener({});
        SecretStore::setShared(nullptr);
    }

    // Asks the loopback listener for `pathAndQuery` as the browser would; answers (status, body).
    static std::pair<int, QByteArray> browse(const QUrl& redirect, const QString& pathAndQuery)
    {
        // The path is resolved against the redirect address, so the request reaches the listener's
        // host and port.
        HttpRequest request(redirect.resolved(QUrl(pathAndQuery)));
        EXPECT_TRUE(request.startSynchronous());
        return {request.responseStatusCode(), request.responseData()};
    }

    QUrl redirectUri() const
    {
        // Read from the last address handed to the browser and fully decoded, because the redirect
        // address sits percent-encoded in that query.
        return QUrl(QUrlQuery(opened.constLast()).queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
    }
    QString state() const { return QUrlQuery(opened.constLast()).queryItemValue(QStringLiteral("state")); }

    // A client signed in through the browser with this token.
    void signIn(JxFacebook& client, const QString& token)
    {
        // false refuses a kept token, so the browser is opened; the redirect then carries the
        // token with the state it was given, and the wait lasts until the delegate hears of the
        // result.
        client.getAccessTokenForPermissions({QStringLiteral("publish_stream"), QStringLiteral("video_upload")}, false);
        ASSERT_FALSE(opened.isEmpty());
        EXPECT_EQ(browse(redirectUri(), QStringLiteral("/?access_token=%1&expires_in=3600&state=%2").arg(token, state())).first,
                  200);
        ASSERT_TRUE(waitUntil([&] { return !delegate.events.isEmpty(); }));
    }

    QList<QUrl> opened;
    RecordingFacebookDelegate delegate;
};

TEST_F(FacebookTest, TheBrowserSignInTakesTheTokenOnlyWithItsOwnState)
{
    JxFacebook client(QStringLiteral("163114453742333"), &delegate);
    client.getAccessTokenForPermissions({QStringLiteral("publish_stream"), QStringLiteral("video_upload")}, false);
    ASSERT_EQ(opened.size(), 1);
    const QUrl authorize = opened.constFirst();
    EXPECT_EQ(authorize.path(), QStringLiteral("/oauth/authorize"));
    const QUrlQuery query(authorize);
    EXPECT_EQ(query.queryItemValue("client_id"), QStringLiteral("163114453742333"));
    EXPECT_EQ(query.queryItemValue("scope", QUrl::FullyDecoded), QStringLiteral("publish_stream,video_upload"));
    EXPECT_EQ(query.queryItemValue("type"), QStringLiteral("user_agent"));
    EXPECT_EQ(query.queryItemValue("display"), QStringLiteral("popup"));
    // The listener is on the loopback address, and the state has at least 20 characters, so a
    // guessed one is refused below.
    EXPECT_EQ(redirectUri().host(), QStringLiteral("127.0.0.1"));
    EXPECT_GE(state().size(), 20);
    EXPECT_TRUE(client.webViewController()->window()->isVisible());
    EXPECT_EQ(client.webViewController()->window()->windowTitle(), QStringLiteral("Login Facebook"));

    // The network's redirect keeps the token after "#": the page hands it back as a query.
    const auto [bounceStatus, bounce] = browse(redirectUri(), QStringLiteral("/"));
    // The bare path gets a page whose script reads location.hash, as the token arrives after the #
    // that the browser never sends.
    EXPECT_EQ(bounceStatus, 200);
    EXPECT_TRUE(bounce.contains("location.hash"));
    // A redirect with another state, or none, is refused and changes nothing.
    EXPECT_EQ(browse(redirectUri(), QStringLiteral("/?access_token=stolen&state=guess")).first, 400);
    // Both refusals answer 400, one with a wrong state and one without any state.
    EXPECT_EQ(browse(redirectUri(), QStringLiteral("/?access_token=stolen")).first, 400);
    // Pending events run first, so a token wrongly taken would already have reached the delegate
    // before the check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(delegate.events.isEmpty());

    // AB%2Bcd is percent-decoded to AB+cd; read as form data, the + would have turned into a
    // space.
    EXPECT_EQ(browse(redirectUri(), QStringLiteral("/?access_token=AB%2Bcd&expires_in=0&state=%1").arg(state())).first, 200);
    ASSERT_TRUE(waitUntil([&] { return !delegate.events.isEmpty(); }));
    EXPECT_EQ(delegate.events, QStringList({QStringLiteral("login")}));
    EXPECT_EQ(client.accessToken(), QStringLiteral("AB+cd"));
    EXPECT_TRUE(client.isSessionValid());
    EXPECT_FALSE(client.webViewController()->window()->isVisible());
    // After success the window hides and the listener stops.
    EXPECT_FALSE(client.webViewController()->isListening());

    // The token is kept in the keyring, without an expiry, and nowhere in the settings.
    SecretStore& keyring = SecretStore::shared();
    EXPECT_EQ(keyring.readSecret(QString::fromLatin1(JxFacebook::kTokenKey)), QStringLiteral("AB+cd"));
    // expires_in=0 was sent, and zero keeps no expiry; the permissions are kept comma-joined.
    EXPECT_FALSE(keyring.readSecret(QString::fromLatin1(JxFacebook::kExpiryKey)).has_value());
    EXPECT_EQ(keyring.readSecret(QString::fromLatin1(JxFacebook::kPermissionsKey)),
              QStringLiteral("publish_stream,video_upload"));
    // Every file under the configuration folder, subfolders included, is searched for the token
    // text.
    QDirIterator files(AppPaths::configDir(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains("AB+cd")) << file.fileName().toStdString();
    }

    // Invalidating removes the token from the keyring as well as from the client.
    client.invalidateCachedToken();
    EXPECT_FALSE(client.isSessionValid());
    EXPECT_FALSE(keyring.readSecret(QString::fromLatin1(JxFacebook::kTokenKey)).has_value());
}

TEST_F(FacebookTest, ARedirectWithoutTokenFailsAndCancelOrCloseGivesUp)
{
    JxFacebook client(QStringLiteral("1"), &delegate);
    // With no permissions the authorize address carries no scope item at all.
    client.getAccessTokenForPermissions({}, false);
    EXPECT_FALSE(QUrlQuery(opened.constLast()).hasQueryItem(QStringLiteral("scope")));
    browse(redirectUri(), QStringLiteral("/?error_reason=user_denied&error_description=Denied&state=%1").arg(state()));
    ASSERT_TRUE(waitUntil([&] { return !delegate.events.isEmpty(); }));
    EXPECT_EQ(delegate.events, QStringList({QStringLiteral("loginFail")}));
    EXPECT_EQ(client.loginFailure(), JxFacebook::LoginFailure::Refused);
    EXPECT_FALSE(client.accessToken().has_value());

    // One attempt ends with the window closed, the next with cancel(); each gives one cancel event
    // after the earlier loginFail, and then a late redirect finds no listener and gets a network
    // error.
    client.getAccessTokenForPermissions({}, false);
    client.webViewController()->window()->close();
    client.getAccessTokenForPermissions({}, false);
    const QUrl redirect = redirectUri();
    client.webViewController()->cancel();
    EXPECT_EQ(delegate.events.mid(1), QStringList({QStringLiteral("cancel"), QStringLiteral("cancel")}));
    EXPECT_FALSE(client.webViewController()->isListening());
    HttpRequest late(redirect);
    late.startSynchronous();
    EXPECT_NE(late.error(), HttpRequest::Error::None);
}

TEST_F(FacebookTest, AKeptTokenIsReusedOnlyForTheSamePermissions)
{
    SecretStore& keyring = SecretStore::shared();
    // The kept permissions differ from the requested ones only in case and still match, so with
    // reuse allowed login is reported at once and no browser opens.
    keyring.writeSecret(QString::fromLatin1(JxFacebook::kTokenKey), QStringLiteral("kept"));
    keyring.writeSecret(QString::fromLatin1(JxFacebook::kPermissionsKey), QStringLiteral("Publish_Stream,Video_Upload"));
    JxFacebook client(QStringLiteral("1"), &delegate);
    client.getAccessTokenForPermissions({QStringLiteral("publish_stream"), QStringLiteral("video_upload")}, true);
    EXPECT_EQ(delegate.events, QStringList({QStringLiteral("login")}));
    EXPECT_TRUE(opened.isEmpty());

    // The same permissions in another order do not match the kept ones, so the browser opens.
    JxFacebook other(QStringLiteral("1"), &delegate);
    other.getAccessTokenForPermissions({QStringLiteral("video_upload"), QStringLiteral("publish_stream")}, true);
    EXPECT_EQ(opened.size(), 1);

    // An expired one is dropped.
    keyring.writeSecret(QString::fromLatin1(JxFacebook::kExpiryKey),
                        QDateTime::currentDateTimeUtc().addSecs(-60).toString(Qt::ISODateWithMs));
    // The expiry written a minute in the past makes the kept token unusable: the browser opens
    // again and no login event is added.
    JxFacebook late(QStringLiteral("1"), &delegate);
    late.getAccessTokenForPermissions({QStringLiteral("publish_stream"), QStringLiteral("video_upload")}, true);
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(delegate.events.size(), 1);
}

TEST_F(FacebookTest, TheVideoPostCarriesTheTokenInItsBodyAndOnlyAVideoIdIsSuccess)
{
    JxFacebook client(QStringLiteral("1"), &delegate);
    signIn(client, QStringLiteral("sekrit"));
    delegate.events.clear();

    // Only a 200 reply whose map has an id and no error_msg is done; other 200 replies fail with
    // 10000, a 400 takes its error_code, and a 500 with an empty body reports the HTTP status.
    struct Case {
        int status;
        QByteArray reply;
        const char* outcome;
        int code;
    };
    const Case cases[] = {
        {200, "{\"id\": \"10150\"}", "done", 0},
        {200, "true", "fail", 10000},
        {200, "not json at all", "fail", 10000},
        {200, "{\"id\": \"1\", \"error_msg\": \"odd\"}", "fail", 10000},
        {400, "{\"error_code\": 190, \"error_msg\": \"expired\"}", "fail", 190},
        {500, "", "fail", 500},
        {200, "{}", "fail", 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.constData());
        server.setReply(QStringLiteral("/me/videos"), answer(c.status, c.reply));
        delegate.events.clear();
        client.sendRequest(QStringLiteral("me/videos"),
                           {{QStringLiteral("video.mov"), QByteArray("MOVIE")}, {QStringLiteral("title"), QStringLiteral("Walk")}},
                           false);
        ASSERT_TRUE(waitUntil([&] { return !delegate.events.isEmpty(); }));
        EXPECT_EQ(delegate.events, QStringList({QString::fromLatin1(c.outcome)}));
        EXPECT_EQ(delegate.lastCode, c.code);
    }

    // The last post stands for each video post: the method is POST, the token is in the multipart
    // body, the address has no query, and the boundary starts with the prefix shown.
    const LoopbackHttpServer::Request post = server.requests().constLast();
    EXPECT_EQ(post.method, QByteArray("POST"));
    EXPECT_EQ(post.path, QStringLiteral("/me/videos"));
    EXPECT_TRUE(post.query.isEmpty());
    EXPECT_EQ(post.headers.value("user-agent"), QByteArray("FacebookConnect"));
    EXPECT_TRUE(post.headers.value("content-type").startsWith("multipart/form-data; boundary=peltra"));
    for (const char* field : {"name=\"access_token\"\r\n\r\nsekrit\r\n", "name=\"format\"\r\n\r\njson\r\n",
                              "name=\"sdk\"\r\n\r\nios\r\n", "name=\"sdk_version\"\r\n\r\n2\r\n",
                              "filename=\"video.mov\"\r\nContent-Type: image/png\r\n\r\nMOVIE\r\n"})
        EXPECT_TRUE(post.body.contains(field)) << field;
    // No request sent in this test carries the token in its address.
    for (const LoopbackHttpServer::Request& request : server.requests())
        EXPECT_FALSE(request.query.toString().contains(QStringLiteral("sekrit")));
}

TEST_F(FacebookTest, WithoutABrowserTheSignInFailsAtOnceAndSaysWhy)
{
    // The opener now reports failure, as when no browser can be started.
    BrowserOpener::setOpener([this](const QUrl& url) {
        opened.append(url);
        return false;
    });
    JxFacebook client(QStringLiteral("1"), &delegate);
    client.getAccessTokenForPermissions({QStringLiteral("video_upload")}, false);
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(delegate.events, QStringList({QStringLiteral("loginFail")}));
    EXPECT_EQ(client.loginFailure(), JxFacebook::LoginFailure::NoBrowser);
    // Nothing is left waiting for a browser that never came.
    EXPECT_FALSE(client.webViewController()->isListening());
    EXPECT_FALSE(client.webViewController()->window()->isVisible());

    struct Case {
        JxFacebook::LoginFailure failure;
        const char* key;
    };
    // Each failure has its own message key, and each key has a localized text.
    for (const Case& c : {Case{JxFacebook::LoginFailure::NoBrowser, "FacebookNoBrowserAlert"},
                          Case{JxFacebook::LoginFailure::NoListener, "FacebookNoListenerAlert"},
                          Case{JxFacebook::LoginFailure::Refused, "FacebookLoginFailAlert"}}) {
        const QString key = JxFacebook::loginFailureMessageKey(c.failure);
        EXPECT_EQ(key, QString::fromLatin1(c.key));
        EXPECT_FALSE(LocalizedString(key).isEmpty()) << c.key;
    }
}

TEST_F(FacebookTest, OtherPathsGoOutFromAWorkerAndAnswerOnTheClientsThread)
{
    JxFacebook client(QStringLiteral("1"), &delegate);
    signIn(client, QStringLiteral("sekrit"));
    // The query host is pointed at the same server, so the FQL request reaches it too.
    Settings::setValue(QString::fromLatin1(JxFacebook::kQueryHostSetting), server.url(QStringLiteral("/")).toString());
    server.setReply(QStringLiteral("/me/feed"), answer(200, "{\"id\": \"1_2\"}"));
    server.setReply(QStringLiteral("/me/friends"), answer(200, "[]"));
    server.setReply(QStringLiteral("/me"), answer(200, "{\"name\": \"Ann\"}"));
    server.setReply(QStringLiteral("/method/fql.query"), answer(200, "[{\"uid\": 7}]"));
    // Runs one send, checks that it returned before the server saw a request and before any
    // callback, waits for the callback, requires it on this test's thread, and answers the request
    // the server received.
    const auto finish = [&](const std::function<void()>& send) {
        delegate.events.clear();
        const qsizetype before = server.requests().size();
        send();
        // The call returns before anything is sent: nothing waits for the network on this thread.
        EXPECT_EQ(server.requests().size(), before);
        EXPECT_TRUE(delegate.events.isEmpty());
        EXPECT_TRUE(waitUntil([&] { return !delegate.events.isEmpty(); }));
        EXPECT_EQ(delegate.lastThread, QThread::currentThread());
        return server.requests().constLast();
    };

    // A post carries the token and every field escaped in its form, none in its address.
    LoopbackHttpServer::Request sent = finish([&] {
        // The message holds an ampersand, an equals sign, a space and a non-ASCII letter, all of
        // which must be escaped in the form.
        client.sendRequest(QStringLiteral("me/feed"),
                           {{QStringLiteral("message"), QStringLiteral("a&b=c é")}, {QStringLiteral("link"), QStringLiteral("x")}},
                           true);
    });
    EXPECT_EQ(delegate.events, QStringList({QStringLiteral("done")}));
    EXPECT_EQ(sent.method, QByteArray("POST"));
    EXPECT_EQ(sent.path, QStringLiteral("/me/feed"));
    EXPECT_TRUE(sent.query.isEmpty());
    EXPECT_EQ(sent.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
    // Fields in key order after the token; & becomes %26, = becomes %3D, space %20 and é its
    // percent-encoded UTF-8 bytes.
    EXPECT_EQ(sent.body, QByteArray("access_token=sekrit&link=x&message=a%26b%3Dc%20%C3%A9"));
    // On success the result map holds the reply as text and as raw bytes, the request path and the
    // sending client.
    const QVariantMap result = delegate.lastResult.toMap();
    EXPECT_EQ(result.value(QStringLiteral("result")).toString(), QStringLiteral("{\"id\": \"1_2\"}"));
    EXPECT_EQ(result.value(QStringLiteral("raw")).toByteArray(), QByteArray("{\"id\": \"1_2\"}"));
    EXPECT_EQ(result.value(QStringLiteral("request")).toString(), QStringLiteral("me/feed"));
    EXPECT_EQ(result.value(QStringLiteral("sender")).value<QObject*>(), &client);

    // A post without fields still carries the token.
    sent = finish([&] { client.sendRequest(QStringLiteral("me/feed"), {}, true); });
    // With no fields the body is the token alone.
    EXPECT_EQ(sent.body, QByteArray("access_token=sekrit"));

    // A fetch adds its fields to the path's own query; the token goes in a header.
    sent = finish([&] {
        // The path brings its own query item limit, which must stay first with fields appended
        // after it.
        client.sendRequest(QStringLiteral("me/friends?limit=2"), {{QStringLiteral("fields"), QStringLiteral("name,id")}},
                           false);
    });
    // A fetch is a GET whose token goes in a Bearer header instead of the address.
    EXPECT_EQ(sent.method, QByteArray("GET"));
    EXPECT_EQ(sent.path, QStringLiteral("/me/friends"));
    ASSERT_EQ(sent.query.queryItems().size(), 2);
    EXPECT_EQ(sent.query.queryItems()[0].first, QStringLiteral("limit"));
    EXPECT_EQ(sent.query.queryItemValue(QStringLiteral("fields"), QUrl::FullyDecoded), QStringLiteral("name,id"));
    EXPECT_EQ(sent.headers.value("authorization"), QByteArray("Bearer sekrit"));
    sent = finish([&] { client.sendRequest(QStringLiteral("me")); });
    EXPECT_EQ(sent.path, QStringLiteral("/me"));
    EXPECT_TRUE(sent.query.isEmpty());

    // The query language, with the query as the request's name.
    const QString fql = QStringLiteral("SELECT uid FROM user WHERE uid = me()");
    // The FQL request goes to method/fql.query with the query and format=json in its address, and
    // the query text serves as the request's name in the result.
    sent = finish([&] { client.sendFQLRequest(fql); });
    EXPECT_EQ(delegate.events, QStringList({QStringLiteral("done")}));
    EXPECT_EQ(sent.path, QStringLiteral("/method/fql.query"));
    EXPECT_EQ(sent.query.queryItemValue(QStringLiteral("query"), QUrl::FullyDecoded), fql);
    EXPECT_EQ(sent.query.queryItemValue(QStringLiteral("format")), QStringLiteral("json"));
    EXPECT_EQ(sent.headers.value("authorization"), QByteArray("Bearer sekrit"));
    EXPECT_EQ(delegate.lastResult.toMap().value(QStringLiteral("request")).toString(), fql);
    for (const LoopbackHttpServer::Request& request : server.requests())
        EXPECT_FALSE(request.query.toString().contains(QStringLiteral("sekrit"))) << request.path.toStdString();

    // A refusal carries its status; a network that does not answer, -1.
    server.setReply(QStringLiteral("/me/feed"), answer(403, "{\"error\": {}}"));
    // A 403 with an error object fails with the HTTP status as its code.
    finish([&] { client.sendRequest(QStringLiteral("me/feed"), {}, true); });
    EXPECT_EQ(delegate.events, QStringList({QStringLiteral("fail")}));
    EXPECT_EQ(delegate.lastCode, 403);
    // Listening and then closing leaves a port where nothing answers; with the graph host pointed
    // there the connection fails, reported as -1.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    Settings::setValue(QString::fromLatin1(JxFacebook::kGraphHostSetting), QStringLiteral("http://127.0.0.1:%1/").arg(port));
    delegate.events.clear();
    client.sendRequest(QStringLiteral("me"));
    ASSERT_TRUE(waitUntil([&] { return !delegate.events.isEmpty(); }));
    EXPECT_EQ(delegate.events, QStringList({QStringLiteral("fail")}));
    EXPECT_EQ(delegate.lastCode, -1);
}

TEST_F(FacebookTest, OtherPathsWithoutATokenAreAnsweredWithAnErrorAndSendNothing)
{
    // Without a token both requests fail with the generic code, but only after the calls return,
    // and nothing reaches the server.
    JxFacebook client(QStringLiteral("1"), &delegate);
    client.sendRequest(QStringLiteral("me"));
    client.sendFQLRequest(QStringLiteral("SELECT 1"));
    EXPECT_TRUE(delegate.events.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return delegate.events.size() == 2; }));
    EXPECT_EQ(delegate.events, QStringList({QStringLiteral("fail"), QStringLiteral("fail")}));
    EXPECT_EQ(delegate.lastCode, FBError::kGenericCode);
    EXPECT_TRUE(server.requests().isEmpty());
}

}  // namespace
