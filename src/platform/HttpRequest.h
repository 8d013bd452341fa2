#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>

#include <memory>

class AtomicFile;
class HttpExchange;
class QNetworkAccessManager;

// One HTTP request on the thread that creates it, with its signals delivered there. Every client of the
// program goes through this class, so its rules hold for all of them:
// - only HTTPS, with Qt's certificate checks, or plain HTTP to this machine (127.0.0.0/8, ::1, localhost),
//   which is what tests use; a redirect must satisfy the same rule;
// - a reply body is capped (kDefaultMaximumBodySize unless the caller sets another limit);
// - a time-out is a time without any data moving, and can be retried;
// - the outcome is one Error value, the same for a transport failure and for an HTTP status.
// Requests of one thread share that thread's network manager (its connections and its cookies). Qt Network is
// loaded with the first request (NetworkLibrary.h); without it a request fails with NoConnection.
class HttpRequest : public QObject {
    Q_OBJECT
public:
    enum class Method { Get, Post, Put, Delete };

    enum class Error {
        None,              // a complete response with a 2xx status
        NotAllowed,        // the address or a redirect breaks the HTTPS rule; nothing was sent there
        NoConnection,      // host not found, connection refused or dropped, network unreachable
        InsecureChannel,   // the TLS handshake or the server's certificate failed
        TimedOut,          // no data moved for the time-out, on every attempt
        TooLarge,          // the body is over the limit
        BadResponse,       // the server's answer could not be understood as HTTP
        WriteFailed,       // the destination file could not be written
        Unauthorized,      // 401
        Forbidden,         // 403
        NotFound,          // 404
        ClientError,       // any other 4xx
        ServerError,       // 5xx
        UnexpectedStatus,  // a status outside 2xx, 4xx and 5xx (an unfollowed 3xx, say)
    };

    static constexpr qint64 kDefaultMaximumBodySize = 16 * 1024 * 1024;

    explicit HttpRequest(QUrl url, QObject* parent = nullptr);
    ~HttpRequest() override;

    static bool isAllowedUrl(const QUrl& url);
    // What an answered request with this status counts as.
    static Error errorForStatus(int status);
    // The calling thread's manager, made on first use and deleted when the thread ends; null when the
    // network module cannot be loaded.
    static QNetworkAccessManager* threadManager();

    QUrl url() const { return m_url; }
    void setMethod(Method method) { m_method = method; }
    // The bytes sent with a POST or PUT.
    void setBody(const QByteArray& body) { m_body = body; }
    void setRawHeader(const QByteArray& name, const QByteArray& value);
    void setTimeOutSeconds(double seconds);
    void setNumberOfTimesToRetryOnTimeout(int count);
    // The body is written to a temporary sibling and renamed to `path` once the response is complete,
    // whatever its status; nothing is written when the request fails.
    void setDownloadDestinationPath(const QString& path);
    // A body larger than this fails the request with TooLarge; negative means no limit.
    void setMaximumBodySize(qint64 bytes);

    // Sends the request. Exactly one of finished() and failed() follows, never before this returns.
    void startAsynchronous();
    // Sends the request and runs a local event loop on the calling thread until it ends: for a worker
    // thread that has nothing else to do meanwhile. True when the request finished (any status).
    bool startSynchronous();

    int responseStatusCode() const { return m_statusCode; }  // 0 until a response arrives
    qint64 contentLength() const { return m_contentLength; }  // -1 when the response gives none
    QByteArray responseData() const { return m_responseBody; }  // empty with a destination path
    int retryCount() const { return m_retryCount; }
    // None until the request ends; then the failure, or what the response's status counts as.
    Error error() const { return m_error; }
    // A sentence for logs; it never holds the address's query, where tokens travel.
    QString errorString() const { return m_errorString; }

Q_SIGNALS:
    void responseHeadersReceived();
    // The size of the body still to come, when the response announces one.
    void expectedSizeReceived(qint64 bytes);
    // More body bytes arrived. When a timed-out attempt is retried, the bytes it had received are taken
    // back with a negative count.
    void bytesReceived(qint64 count);
    // Progress of the request body: bytes sent so far of `total`.
    void bytesSent(qint64 sent, qint64 total);
    // A complete response arrived, with any status code.
    void finished();
    // No complete response: see Error for the reasons.
    void failed();

private:
    void sendAttempt();
    void readHeaders();
    void readBody();
    void attemptFinished();
    void abortAttempt(Error error, const QString& message);
    void failLater(Error error, const QString& message);
    void fail(Error error, const QString& message);
    QString shownUrl() const;

    QUrl m_url;
    Method m_method = Method::Get;
    QByteArray m_body;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    int m_timeOutMsec = 10000;
    int m_retriesAllowed = 0;
    QString m_destinationPath;
    qint64 m_maximumBodySize = kDefaultMaximumBodySize;

    std::unique_ptr<HttpExchange> m_exchange;
    std::unique_ptr<AtomicFile> m_destination;
    bool m_started = false;
    bool m_headersSeen = false;
    Error m_attemptError = Error::None;
    QString m_attemptErrorString;
    qint64 m_attemptBytes = 0;
    int m_retryCount = 0;
    int m_statusCode = 0;
    qint64 m_contentLength = -1;
    QByteArray m_responseBody;
    Error m_error = Error::None;
    QString m_errorString;
};
