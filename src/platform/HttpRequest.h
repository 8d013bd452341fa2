#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QSaveFile;

// One HTTP GET on the thread that creates it (the main thread in the application), with its signals
// delivered there. Only HTTPS is allowed, and plain HTTP to this machine (127.0.0.0/8, ::1, localhost), which
// is what tests use; a redirect must satisfy the same rule. A time-out is a time without any data and can be
// retried; the body goes to memory or, atomically, to a destination file.
class HttpRequest : public QObject {
    Q_OBJECT
public:
    explicit HttpRequest(QUrl url, QObject* parent = nullptr);
    ~HttpRequest() override;

    static bool isAllowedUrl(const QUrl& url);

    QUrl url() const { return m_url; }
    void setRawHeader(const QByteArray& name, const QByteArray& value);
    void setTimeOutSeconds(double seconds);
    void setNumberOfTimesToRetryOnTimeout(int count);
    // The body is written to a temporary sibling and renamed to `path` once the response is complete,
    // whatever its status; nothing is written when the request fails.
    void setDownloadDestinationPath(const QString& path);
    // A body larger than this fails the request; negative means no limit.
    void setMaximumBodySize(qint64 bytes);

    // Sends the request. Exactly one of finished() and failed() follows, never before this returns.
    void startAsynchronous();

    int responseStatusCode() const { return m_statusCode; }  // 0 until a response arrives
    qint64 contentLength() const { return m_contentLength; }  // -1 when the response gives none
    QByteArray responseData() const { return m_body; }        // empty with a destination path
    int retryCount() const { return m_retryCount; }
    QString errorString() const { return m_error; }

Q_SIGNALS:
    void responseHeadersReceived();
    // The size of the body still to come, when the response announces one.
    void expectedSizeReceived(qint64 bytes);
    // More body bytes arrived. When a timed-out attempt is retried, the bytes it had received are taken
    // back with a negative count.
    void bytesReceived(qint64 count);
    // A complete response arrived, with any status code.
    void finished();
    // No complete response: refused address, network error, time-outs beyond the retries, a body over the
    // limit or a destination that could not be written.
    void failed();

private:
    void sendAttempt();
    void readHeaders();
    void readBody();
    void attemptFinished();
    void onTimeOut();
    void failLater(const QString& message);
    void fail(const QString& message);

    QUrl m_url;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    int m_timeOutMsec = 10000;
    int m_retriesAllowed = 0;
    QString m_destinationPath;
    qint64 m_maximumBodySize = -1;

    QNetworkAccessManager* m_manager;
    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<QSaveFile> m_destination;
    QTimer m_inactivity;
    bool m_started = false;
    bool m_attemptTimedOut = false;
    bool m_headersSeen = false;
    QString m_attemptError;
    qint64 m_attemptBytes = 0;
    int m_retryCount = 0;
    int m_statusCode = 0;
    qint64 m_contentLength = -1;
    QByteArray m_body;
    QString m_error;
};
