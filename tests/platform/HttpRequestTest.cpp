/*
 * Drives HttpRequest against a LoopbackHttpServer running on this machine: which addresses are
 * allowed, the order of its signals, how statuses map to errors, bodies for each method, downloads
 * that replace a file only when complete, retries on timeout, body size limits, redirects,
 * per-thread network managers, destruction in flight and a missing network module. Most tests set
 * replies by path on the server, build a request, attach an Outcome with watch, start it, and spin
 * the event loop through waitUntil until finished or failed fires. They then read the request's
 * accessors and what the server recorded.
 */
#include "support/WaitUntil.h"
#include "platform/HttpRequest.h"
#include "platform/NetworkLibrary.h"
#include "platform/SystemNetworkReachability.h"
#include "support/FileSizeLimit.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestTimeOuts.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// What one request reported, in order.
struct Outcome {
    // Signal names in arrival order; an expected size appears as "expected N".
    QStringList events;
    // Running sum of every bytesReceived value; a negative value taking back a retried attempt
    // lowers it.
    qint64 bytes = 0;
    QList<qint64> counts;
    // Set by finished or failed; this is the flag waitUntil polls.
    bool done = false;
};

// The Outcome is deleted when the request emits destroyed, so the returned pointer is valid only
// while the request lives; each test reads it before the request leaves scope.
Outcome* watch(HttpRequest& request)
{
    auto* outcome = new Outcome;
    QObject::connect(&request, &QObject::destroyed, [outcome] { delete outcome; });
    QObject::connect(&request, &HttpRequest::responseHeadersReceived, [outcome] { outcome->events.append(QStringLiteral("headers")); });
    QObject::connect(&request, &HttpRequest::expectedSizeReceived,
                     [outcome](qint64 n) { outcome->events.append(QStringLiteral("expected %1").arg(n)); });
    QObject::connect(&request, &HttpRequest::bytesReceived, [outcome](qint64 n) {
        outcome->bytes += n;
        outcome->counts.append(n);
    });
    QObject::connect(&request, &HttpRequest::finished, [outcome] {
        outcome->events.append(QStringLiteral("finished"));
        outcome->done = true;
    });
    QObject::connect(&request, &HttpRequest::failed, [outcome] {
        outcome->events.append(QStringLiteral("failed"));
        outcome->done = true;
    });
    return outcome;
}

LoopbackHttpServer::Reply reply(int status, const QByteArray& body)
{
    LoopbackHttpServer::Reply r;
    r.status = status;
    r.body = body;
    return r;
}

class HttpRequestTest : public ::testing::Test {
protected:
    // The server must be listening before server.url can give a reachable address.
    void SetUp() override { ASSERT_TRUE(server.listen()); }

    LoopbackHttpServer server;
};

TEST(HttpRequestAddressTest, OnlyHttpsOrPlainHttpToThisMachine)
{
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://example.com/paths.json", true},
        {"HTTPS://example.com/", true},
        {"http://example.com/", false},
        {"http://127.0.0.1:8080/x", true},
        {"http://127.1.2.3/", true},
        {"http://[::1]:99/", true},
        {"http://localhost/", true},
        {"http://LocalHost/", true},
        {"http://localhost.example.com/", false},
        {"http://10.0.0.1/", false},
        {"http://[::2]/", false},
        {"http://[::ffff:127.0.0.1]/", true},
        {"http://[::ffff:10.0.0.1]/", false},
        {"http://127.0.0.1.example.com/", false},
        {"ftp://127.0.0.1/", false},
        {"file:///etc/passwd", false},
        {"https:///no-host", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HttpRequest::isAllowedUrl(QUrl(QString::fromLatin1(c.url))), c.allowed) << c.url;
}

TEST_F(HttpRequestTest, GetCarriesHeadersAndReportsInOrder)
{
    server.setReply(QStringLiteral("/data"), reply(200, "hello world"));
    HttpRequest request(server.url(QStringLiteral("/data?key=a1")));
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("X-Extra", "1");
    Outcome* outcome = watch(request);
    request.startAsynchronous();
    // Signals are only emitted later from the event loop, never inside startAsynchronous.
    EXPECT_TRUE(outcome->events.isEmpty());  // nothing before start returns
    ASSERT_TRUE(waitUntil([&] { return outcome->done; }));

    // 11 is the length of "hello world", which is announced as the expected size before any bytes
    // are counted.
    EXPECT_EQ(outcome->events, (QStringList{QStringLiteral("headers"), QStringLiteral("expected 11"), QStringLiteral("finished")}));
    EXPECT_EQ(outcome->bytes, 11);
    EXPECT_EQ(request.responseStatusCode(), 200);
    EXPECT_EQ(request.contentLength(), 11);
    EXPECT_EQ(request.responseData(), QByteArray("hello world"));
    ASSERT_EQ(server.requests().size(), 1);
    const LoopbackHttpServer::Request sent = server.requests().first();
    EXPECT_EQ(sent.method, QByteArray("GET"));
    EXPECT_EQ(sent.query.queryItemValue(QStringLiteral("key")), QStringLiteral("a1"));
    // The server's recorded header names are looked up in lowercase, while the request set them
    // with capitals.
    EXPECT_EQ(sent.headers.value("accept"), QByteArray("application/json"));
    EXPECT_EQ(sent.headers.value("x-extra"), QByteArray("1"));
}

TEST_F(HttpRequestTest, AnErrorStatusIsACompleteResponse)
{
    server.setReply(QStringLiteral("/gone"), reply(404, "missing"));
    HttpRequest request(server.url(QStringLiteral("/gone")));
    Outcome* outcome = watch(request);
    request.startAsynchronous();
    ASSERT_TRUE(waitUntil([&] { return outcome->done; }));
    EXPECT_EQ(outcome->events.last(), QStringLiteral("finished"));
    EXPECT_EQ(request.responseStatusCode(), 404);
    EXPECT_EQ(request.responseData(), QByteArray("missing"));
    // A 404 still ends in finished with its body readable; the status shows only through error().
    EXPECT_EQ(request.error(), HttpRequest::Error::NotFound);
}

// 2xx means no error; 401, 403 and 404 have their own errors, other 4xx are ClientError and 5xx
// ServerError; 1xx, 3xx, 0 and 600 are UnexpectedStatus.
TEST(HttpRequestStatusTest, StatusesMapToErrors)
{
    using E = HttpRequest::Error;
    const struct {
        int status;
        E error;
    } cases[] = {
        {200, E::None}, {201, E::None}, {204, E::None}, {299, E::None},
        {100, E::UnexpectedStatus}, {302, E::UnexpectedStatus}, {304, E::UnexpectedStatus},
        {400, E::ClientError}, {401, E::Unauthorized}, {403, E::Forbidden}, {404, E::NotFound}, {422, E::ClientError},
        {499, E::ClientError}, {500, E::ServerError}, {503, E::ServerError}, {599, E::ServerError},
        {600, E::UnexpectedStatus}, {0, E::UnexpectedStatus},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HttpRequest::errorForStatus(c.status), c.error) << c.status;
}

TEST_F(HttpRequestTest, MethodsSendTheirBodies)
{
    server.setReply(QStringLiteral("/items"), reply(201, "{}"));
    const struct {
        HttpRequest::Method method;
        const char* verb;
        QByteArray body;
    } cases[] = {
        {HttpRequest::Method::Get, "GET", {}},
        {HttpRequest::Method::Post, "POST", R"({"a":"1"})"},
        {HttpRequest::Method::Put, "PUT", R"({"b":"2"})"},
        {HttpRequest::Method::Delete, "DELETE", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.verb);
        HttpRequest request(server.url(QStringLiteral("/items")));
        request.setMethod(c.method);
        request.setBody(c.body);
        request.setRawHeader("content-type", "application/json");
        // The last bytesSent report must show sent equal to total equal to the body size, which is
        // 0 for GET and DELETE.
        qint64 lastSent = 0;
        qint64 lastTotal = 0;
        QObject::connect(&request, &HttpRequest::bytesSent, [&](qint64 sent, qint64 total) {
            lastSent = sent;
            lastTotal = total;
        });
        Outcome* outcome = watch(request);
        request.startAsynchronous();
        ASSERT_TRUE(waitUntil([&] { return outcome->done; }));
        EXPECT_EQ(outcome->events.last(), QStringLiteral("finished"));
        EXPECT_EQ(request.error(), HttpRequest::Error::None);
        const LoopbackHttpServer::Request sent = server.requests().last();
        EXPECT_EQ(sent.method, QByteArray(c.verb));
        EXPECT_EQ(sent.body, c.body);
        EXPECT_EQ(sent.headers.value("content-type"), QByteArray("application/json"));
        EXPECT_EQ(lastSent, c.body.size());
        EXPECT_EQ(lastTotal, c.body.size());
    }
}

TEST_F(HttpRequestTest, DestinationIsReplacedOnlyByACompleteBody)
{
    QTemporaryDir folder;
    const QString destination = folder.filePath(QStringLiteral("pack.zip"));
    QFile old(destination);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    old.close();
    const auto contents = [&] {
        QFile file(destination);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    // The server stops after 1000 of the 5000 bytes, so only the timeout ends this request; the
    // earlier "old" destination must survive the failure.
    LoopbackHttpServer::Reply stalled = reply(200, QByteArray(5000, 's'));
    stalled.stallAfterBytes = 1000;
    server.setReply(QStringLiteral("/stalled"), stalled);
    HttpRequest failing(server.url(QStringLiteral("/stalled")));
    failing.setTimeOutSeconds(TestTimeOuts::seconds());
    failing.setDownloadDestinationPath(destination);
    Outcome* failure = watch(failing);
    failing.startAsynchronous();
    ASSERT_TRUE(waitUntil([&] { return failure->done; }));
    EXPECT_EQ(failure->events.last(), QStringLiteral("failed"));
    EXPECT_EQ(contents(), QByteArray("old"));

    const QString bodyFile = folder.filePath(QStringLiteral("served.bin"));
    QFile served(bodyFile);
    ASSERT_TRUE(served.open(QIODevice::WriteOnly));
    // 300 KiB plus three bytes, served from a file, is well past a single write buffer.
    const QByteArray body = QByteArray(300 * 1024, 'p') + "end";
    served.write(body);
    served.close();
    LoopbackHttpServer::Reply fromFile;
    fromFile.bodyFile = bodyFile;
    server.setReply(QStringLiteral("/file"), fromFile);
    HttpRequest succeeding(server.url(QStringLiteral("/file")));
    succeeding.setDownloadDestinationPath(destination);
    Outcome* success = watch(succeeding);
    succeeding.startAsynchronous();
    ASSERT_TRUE(waitUntil([&] { return success->done; }));
    EXPECT_EQ(success->events.last(), QStringLiteral("finished"));
    EXPECT_EQ(contents(), body);
    // A body saved to the destination path is not also kept in memory.
    EXPECT_TRUE(succeeding.responseData().isEmpty());
    // Hidden files are listed too, so any temporary sibling left behind by the download would show
    // here.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("pack.zip"), QStringLiteral("served.bin")}));
}

TEST_F(HttpRequestTest, ADownloadThatDoesNotFitFailsAndKeepsTheEarlierFile)
{
    QTemporaryDir folder;
    const QString destination = folder.filePath(QStringLiteral("pack.zip"));
    QFile old(destination);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    old.close();
    // A body smaller than Qt's 16 KiB write buffer and one larger; the disk fills up at their last byte.
    for (const qsizetype size : {qsizetype(2000), qsizetype(100 * 1024)}) {
        SCOPED_TRACE(size);
        server.setReply(QStringLiteral("/pack"), reply(200, QByteArray(size, 'p')));
        HttpRequest request(server.url(QStringLiteral("/pack")));
        request.setDownloadDestinationPath(destination);
        Outcome* outcome = watch(request);
        {
            // The limit is scoped so it is lifted before the kept file is opened and checked.
            const FileSizeLimit full(size - 1);
            request.startAsynchronous();
            ASSERT_TRUE(waitUntil([&] { return outcome->done; }));
        }
        EXPECT_EQ(outcome->events.last(), QStringLiteral("failed"));
        EXPECT_EQ(request.error(), HttpRequest::Error::WriteFailed);
        QFile kept(destination);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("old"));
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("pack.zip")});
    }
}

// Three retries allow four attempts. With two held replies the third attempt gets "in time",
// giving three requests; with four held replies all four attempts time out and the request fails
// with TimedOut.
TEST_F(HttpRequestTest, TimeOutsAreRetriedAsOftenAsAsked)
{
    const struct {
        const char* label;
        int slowReplies;
        bool finished;
        int requests;
    } cases[] = {
        {"two slow replies, then an answer", 2, true, 3},
        {"four slow replies", 4, false, 4},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh path per case keeps the server's request counts and queues apart.
        const QString path = QStringLiteral("/slow%1").arg(++n);
        LoopbackHttpServer::Reply slow = reply(200, "late");
        slow.held = true;  // never released: the attempt times out
        for (int i = 0; i < c.slowReplies; ++i)
            server.queueReply(path, slow);
        server.setReply(path, reply(200, "in time"));
        HttpRequest request(server.url(path));
        request.setTimeOutSeconds(TestTimeOuts::seconds());
        request.setNumberOfTimesToRetryOnTimeout(3);
        Outcome* outcome = watch(request);
        request.startAsynchronous();
        ASSERT_TRUE(waitUntil([&] { return outcome->done; }));
        EXPECT_EQ(outcome->events.last(), c.finished ? QStringLiteral("finished") : QStringLiteral("failed"));
        EXPECT_EQ(server.requestCount(path), c.requests);
        if (c.finished)
            EXPECT_EQ(request.responseData(), QByteArray("in time"));
        else
            EXPECT_EQ(request.error(), HttpRequest::Error::TimedOut);
    }
}

// The first attempt stalls after 400 bytes and times out; the retry emits -400 to take those bytes
// back, so the sum is 1000 rather than 1400.
TEST_F(HttpRequestTest, BytesOfATimedOutAttemptAreTakenBack)
{
    LoopbackHttpServer::Reply stalled = reply(200, QByteArray(1000, 'b'));
    stalled.stallAfterBytes = 400;
    server.queueReply(QStringLiteral("/body"), stalled);
    server.setReply(QStringLiteral("/body"), reply(200, QByteArray(1000, 'b')));
    HttpRequest request(server.url(QStringLiteral("/body")));
    request.setTimeOutSeconds(TestTimeOuts::seconds());
    request.setNumberOfTimesToRetryOnTimeout(1);
    Outcome* outcome = watch(request);
    request.startAsynchronous();
    ASSERT_TRUE(waitUntil([&] { return outcome->done; }));
    EXPECT_EQ(outcome->events.last(), QStringLiteral("finished"));
    EXPECT_TRUE(outcome->counts.contains(-400));
    EXPECT_EQ(outcome->bytes, 1000);
    EXPECT_EQ(request.retryCount(), 1);
    EXPECT_EQ(request.responseData().size(), 1000);
}

TEST_F(HttpRequestTest, RefusedAddressesRedirectsAndOversizedBodiesFail)
{
    LoopbackHttpServer::Reply away = reply(302, {});
    away.headers = {{"Location", "http://example.com/pack.zip"}};
    server.setReply(QStringLiteral("/away"), away);
    LoopbackHttpServer::Reply near = reply(302, {});
    near.headers = {{"Location", server.url(QStringLiteral("/data")).toEncoded()}};
    server.setReply(QStringLiteral("/near"), near);
    server.setReply(QStringLiteral("/data"), reply(200, QByteArray(100, 'd')));

    // Sent without a Content-Length, the oversized body is only caught as it arrives.
    LoopbackHttpServer::Reply unannounced = reply(200, QByteArray(100, 'u'));
    unannounced.omitContentLength = true;
    server.setReply(QStringLiteral("/unannounced"), unannounced);
    // One byte over the default limit, checked with the default left in place.
    server.setReply(QStringLiteral("/huge"), reply(200, QByteArray(HttpRequest::kDefaultMaximumBodySize + 1, 'h')));
    // Listening and then closing leaves a loopback port that nobody serves, so connecting to it is
    // refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    // The token in the query lets the loop check that no error text repeats the URL's query.
    const QUrl refusing(QStringLiteral("http://127.0.0.1:%1/x?token=secret").arg(closed.serverPort()));
    closed.close();

    using E = HttpRequest::Error;
    const struct {
        const char* label;
        QUrl url;
        qint64 maximumBodySize;
        E error;
    } cases[] = {
        {"plain HTTP elsewhere", QUrl(QStringLiteral("http://example.com/x?token=secret")), 1000, E::NotAllowed},
        {"redirect elsewhere", server.url(QStringLiteral("/away")), 1000, E::NotAllowed},
        {"redirect to this machine", server.url(QStringLiteral("/near")), 1000, E::None},
        {"body over the limit", server.url(QStringLiteral("/data")), 99, E::TooLarge},
        {"body at the limit", server.url(QStringLiteral("/data")), 100, E::None},
        {"unannounced body over the limit", server.url(QStringLiteral("/unannounced")), 99, E::TooLarge},
        {"body over the default limit", server.url(QStringLiteral("/huge")), HttpRequest::kDefaultMaximumBodySize, E::TooLarge},
        {"nobody listening", refusing, 1000, E::NoConnection},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        HttpRequest request(c.url);
        // The default-limit case skips the setter, so the built-in limit is what gets tested.
        if (c.maximumBodySize != HttpRequest::kDefaultMaximumBodySize)
            request.setMaximumBodySize(c.maximumBodySize);
        Outcome* outcome = watch(request);
        request.startAsynchronous();
        ASSERT_TRUE(waitUntil([&] { return outcome->done; }));
        const bool finished = c.error == E::None;
        EXPECT_EQ(outcome->events.last(), finished ? QStringLiteral("finished") : QStringLiteral("failed"));
        // Exactly one terminal signal per request, whatever the outcome.
        EXPECT_EQ(outcome->events.count(QStringLiteral("finished")) + outcome->events.count(QStringLiteral("failed")), 1);
        // A finished request always has a body here, and a failed one keeps none.
        EXPECT_EQ(finished, !request.responseData().isEmpty());
        EXPECT_EQ(request.error(), c.error);
        if (finished) {
            EXPECT_EQ(request.responseStatusCode(), 200);  // the redirect's own status is not the answer
        }
        EXPECT_EQ(finished, request.errorString().isEmpty()) << qPrintable(request.errorString());
        EXPECT_FALSE(request.errorString().contains(QStringLiteral("secret"))) << qPrintable(request.errorString());
    }
}

// threadManager returns one manager per thread: the same object on repeated calls, a different one
// in the worker, and the worker's is destroyed when that thread ends.
TEST_F(HttpRequestTest, AWorkerThreadHasItsOwnManagerAndCanWaitForItsReply)
{
    server.setReply(QStringLiteral("/register"), reply(201, "made"));
    QNetworkAccessManager* const mainManager = HttpRequest::threadManager();
    EXPECT_EQ(HttpRequest::threadManager(), mainManager);

    // The two flags are polled or set across threads and so are atomic; the plain values are read
    // only after join.
    std::atomic<bool> done = false;
    std::atomic<bool> workerManagerGone = false;
    bool answered = false;
    int status = 0;
    QByteArray body;
    bool ownManager = false;
    // startSynchronous blocks the worker until the reply arrives, which relies on the main
    // thread's event loop that waitUntil spins.
    std::thread worker([&] {
        QNetworkAccessManager* const manager = HttpRequest::threadManager();
        ownManager = manager != mainManager && HttpRequest::threadManager() == manager;
        QObject::connect(manager, &QObject::destroyed, [&] { workerManagerGone = true; });
        HttpRequest request(server.url(QStringLiteral("/register")));
        request.setMethod(HttpRequest::Method::Post);
        request.setRawHeader("content-type", "application/x-www-form-urlencoded");
        request.setBody("token=abc");
        answered = request.startSynchronous();
        status = request.responseStatusCode();
        body = request.responseData();
        done = true;
    });
    // The server answers from this thread's event loop.
    const bool ended = waitUntil([&] { return done.load(); });
    // Joining before the first ASSERT means a failure cannot return while the thread still runs
    // with references to these locals.
    worker.join();
    ASSERT_TRUE(ended);
    EXPECT_TRUE(ownManager);
    EXPECT_TRUE(answered);
    EXPECT_EQ(status, 201);
    EXPECT_EQ(body, QByteArray("made"));
    EXPECT_TRUE(workerManagerGone);
    EXPECT_EQ(server.requests().last().body, QByteArray("token=abc"));
}

// A request destroyed while its reply is held emits neither finished nor failed, even when the
// reply is released later.
TEST_F(HttpRequestTest, ARequestDestroyedInFlightSaysNothing)
{
    LoopbackHttpServer::Reply slow = reply(200, "late");
    slow.held = true;
    server.setReply(QStringLiteral("/slow"), slow);
    server.setReply(QStringLiteral("/next"), reply(200, "next"));
    bool heard = false;
    {
        HttpRequest request(server.url(QStringLiteral("/slow")));
        QObject::connect(&request, &HttpRequest::finished, [&] { heard = true; });
        QObject::connect(&request, &HttpRequest::failed, [&] { heard = true; });
        request.startAsynchronous();
        // Waiting until the server holds the request ensures destruction happens mid-flight, not
        // before the request was sent.
        ASSERT_TRUE(waitUntil([&] { return server.heldCount(QStringLiteral("/slow")) == 1; }));
    }
    server.release(QStringLiteral("/slow"));
    // The thread's manager goes on serving other requests.
    HttpRequest next(server.url(QStringLiteral("/next")));
    Outcome* outcome = watch(next);
    next.startAsynchronous();
    ASSERT_TRUE(waitUntil([&] { return outcome->done; }));
    EXPECT_EQ(next.responseData(), QByteArray("next"));
    EXPECT_FALSE(heard);
}

// Qt Network is a module loaded with the first request: without it a request fails as a lost connection
// would and says why, the system's reachability is unknown (which counts as reachable), and nothing crashes.
TEST_F(HttpRequestTest, WithoutTheNetworkModuleARequestFailsAndSaysWhy)
{
    // Restores the default module path even when an ASSERT returns early.
    struct Restore {
        ~Restore() { NetworkLibrary::setModulePath({}); }
    } restore;
    server.setReply(QStringLiteral("/x"), reply(200, "here"));
    // A real library that is not the network module, alongside a path that does not exist, so both
    // a failed load and a wrong library are covered.
    const QString notTheModule = QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/libQt6Core.so.6");
    for (const QString& modulePath : {QStringLiteral("/nonexistent/libpeltra_network.so"), notTheModule}) {
        SCOPED_TRACE(modulePath.toStdString());
        NetworkLibrary::setModulePath(modulePath);
        HttpRequest request(server.url(QStringLiteral("/x")));
        Outcome* outcome = watch(request);
        request.startAsynchronous();
        ASSERT_TRUE(waitUntil([&] { return outcome->done; }));
        EXPECT_EQ(outcome->events, QStringList{QStringLiteral("failed")});
        EXPECT_EQ(request.error(), HttpRequest::Error::NoConnection);
        EXPECT_TRUE(request.errorString().contains(QStringLiteral("network module"))) << qPrintable(request.errorString());
        // Without the module there is no thread manager, and reachability reads as reachable.
        EXPECT_EQ(HttpRequest::threadManager(), nullptr);
        EXPECT_TRUE(SystemNetworkReachability().isReachable());
    }

    // An empty path restores the default module; a request then succeeds, so the earlier failures
    // did not persist.
    NetworkLibrary::setModulePath({});
    HttpRequest request(server.url(QStringLiteral("/x")));
    ASSERT_TRUE(request.startSynchronous());
    EXPECT_EQ(request.responseData(), QByteArray("here"));
}

}  // namespace
