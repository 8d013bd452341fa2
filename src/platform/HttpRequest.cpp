#include "platform/HttpRequest.h"

#include "platform/AtomicFile.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThreadStorage>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr int kMaximumRedirects = 5;

// What a reply that ended without a usable status counts as. Qt's own transfer time-out ends a reply as
// cancelled; every abort of ours records its reason before it aborts, so a cancel without one is the
// time-out.
HttpRequest::Error transportError(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return HttpRequest::Error::TimedOut;
    case QNetworkReply::SslHandshakeFailedError:
        return HttpRequest::Error::InsecureChannel;
    case QNetworkReply::InsecureRedirectError:
        return HttpRequest::Error::NotAllowed;
    default:
        break;
    }
    // Qt numbers the network layer's and the proxy's errors below 200, the protocol's from 300 on.
    return error < 200 ? HttpRequest::Error::NoConnection : HttpRequest::Error::BadResponse;
}

// The headers of a redirect that Qt goes on to follow (or that we refuse) are not the response's: they
// arrive before Qt has marked the reply as redirected.
bool isFollowedRedirect(int status, const QNetworkReply& reply)
{
    return status >= 300 && status <= 399 && reply.hasRawHeader("Location");
}

}  // namespace

HttpRequest::HttpRequest(QUrl url, QObject* parent) : QObject(parent), m_url(std::move(url)) {}

HttpRequest::~HttpRequest()
{
    // The reply belongs to the thread's manager, which outlives this request.
    if (QNetworkReply* const reply = m_reply) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    if (m_destination)
        m_destination->cancel();
}

bool HttpRequest::isAllowedUrl(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host();
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
}

HttpRequest::Error HttpRequest::errorForStatus(int status)
{
    if (status >= 200 && status <= 299)
        return Error::None;
    switch (status) {
    case 401: return Error::Unauthorized;
    case 403: return Error::Forbidden;
    case 404: return Error::NotFound;
    default: break;
    }
    if (status >= 400 && status <= 499)
        return Error::ClientError;
    if (status >= 500 && status <= 599)
        return Error::ServerError;
    return Error::UnexpectedStatus;
}

QNetworkAccessManager* HttpRequest::threadManager()
{
    // Qt deletes a thread's entry when the thread ends (the main thread's with the application object).
    static QThreadStorage<QNetworkAccessManager*> managers;
    if (!managers.hasLocalData())
        managers.setLocalData(new QNetworkAccessManager);
    return managers.localData();
}

void HttpRequest::setRawHeader(const QByteArray& name, const QByteArray& value)
{
    m_headers.append({name, value});
}

void HttpRequest::setTimeOutSeconds(double seconds)
{
    const double msec = std::isfinite(seconds) ? std::clamp(seconds * 1000.0, 1.0, static_cast<double>(INT_MAX)) : INT_MAX;
    m_timeOutMsec = static_cast<int>(msec);
}

void HttpRequest::setNumberOfTimesToRetryOnTimeout(int count)
{
    m_retriesAllowed = std::max(0, count);
}

void HttpRequest::setDownloadDestinationPath(const QString& path)
{
    m_destinationPath = path;
}

void HttpRequest::setMaximumBodySize(qint64 bytes)
{
    m_maximumBodySize = bytes;
}

void HttpRequest::startAsynchronous()
{
    if (m_started)
        return;
    m_started = true;
    if (!isAllowedUrl(m_url)) {
        failLater(Error::NotAllowed, QStringLiteral("Refused to connect to %1: only HTTPS is allowed").arg(shownUrl()));
        return;
    }
    // Sent from the event loop, so that no signal is emitted before the caller's start returns.
    QTimer::singleShot(0, this, &HttpRequest::sendAttempt);
}

bool HttpRequest::startSynchronous()
{
    if (m_started)
        return false;
    QEventLoop loop;
    bool answered = false;
    connect(this, &HttpRequest::finished, &loop, [&] {
        answered = true;
        loop.quit();
    });
    connect(this, &HttpRequest::failed, &loop, &QEventLoop::quit);
    startAsynchronous();
    loop.exec();
    return answered;
}

void HttpRequest::sendAttempt()
{
    m_headersSeen = false;
    m_attemptError = Error::None;
    m_attemptErrorString.clear();
    m_attemptBytes = 0;
    m_responseBody.clear();
    if (!m_destinationPath.isEmpty()) {
        m_destination = std::make_unique<AtomicFile>(m_destinationPath);
        if (!m_destination->open()) {
            fail(Error::WriteFailed,
                 QStringLiteral("Cannot write %1: %2").arg(m_destinationPath, m_destination->errorString()));
            return;
        }
    }

    QNetworkRequest request(m_url);
    for (const auto& [name, value] : std::as_const(m_headers))
        request.setRawHeader(name, value);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaximumRedirects);
    request.setTransferTimeout(m_timeOutMsec);
    QNetworkAccessManager* const manager = threadManager();
    switch (m_method) {
    case Method::Get: m_reply = manager->get(request); break;
    case Method::Post: m_reply = manager->post(request, m_body); break;
    case Method::Put: m_reply = manager->put(request, m_body); break;
    case Method::Delete: m_reply = manager->deleteResource(request); break;
    }
    QNetworkReply* const reply = m_reply;
    connect(reply, &QNetworkReply::redirected, this, [this, reply](const QUrl& target) {
        if (isAllowedUrl(target)) {
            Q_EMIT reply->redirectAllowed();
            return;
        }
        const QString shown = target.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
        abortAttempt(Error::NotAllowed, QStringLiteral("Refused a redirect to %1").arg(shown));
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, &HttpRequest::readHeaders);
    connect(reply, &QNetworkReply::readyRead, this, &HttpRequest::readBody);
    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64 total) {
        if (total > 0)
            Q_EMIT bytesSent(sent, total);
    });
    connect(reply, &QNetworkReply::finished, this, &HttpRequest::attemptFinished);
}

void HttpRequest::readHeaders()
{
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (m_headersSeen || !status.isValid() || isFollowedRedirect(status.toInt(), *m_reply))
        return;
    m_headersSeen = true;
    m_statusCode = status.toInt();
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    m_contentLength = length.isValid() ? length.toLongLong() : -1;
    if (m_maximumBodySize >= 0 && m_contentLength > m_maximumBodySize) {
        abortAttempt(Error::TooLarge, QStringLiteral("The response is larger than %1 bytes").arg(m_maximumBodySize));
        return;
    }
    Q_EMIT responseHeadersReceived();
    if (m_contentLength >= 0)
        Q_EMIT expectedSizeReceived(m_contentLength);
}

void HttpRequest::readBody()
{
    readHeaders();
    if (m_attemptError != Error::None)
        return;
    const QByteArray chunk = m_reply->readAll();
    if (chunk.isEmpty())
        return;
    m_attemptBytes += chunk.size();
    if (m_maximumBodySize >= 0 && m_attemptBytes > m_maximumBodySize) {
        abortAttempt(Error::TooLarge, QStringLiteral("The response is larger than %1 bytes").arg(m_maximumBodySize));
        return;
    }
    if (m_destination) {
        if (!m_destination->write(chunk)) {
            abortAttempt(Error::WriteFailed,
                         QStringLiteral("Cannot write %1: %2").arg(m_destinationPath, m_destination->errorString()));
            return;
        }
    } else {
        m_responseBody.append(chunk);
    }
    Q_EMIT bytesReceived(chunk.size());
}

void HttpRequest::abortAttempt(Error error, const QString& message)
{
    m_attemptError = error;
    m_attemptErrorString = message;
    if (QNetworkReply* const reply = m_reply)
        reply->abort();
}

void HttpRequest::attemptFinished()
{
    QNetworkReply* const reply = m_reply;
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    const QNetworkReply::NetworkError networkError = reply->error();
    const bool timedOut = m_attemptError == Error::None && transportError(networkError) == Error::TimedOut;
    if (m_attemptError == Error::None && !timedOut)
        readBody();
    reply->disconnect(this);
    reply->deleteLater();
    m_reply.clear();

    if (timedOut) {
        if (m_destination)
            m_destination->cancel();
        if (m_retryCount < m_retriesAllowed) {
            ++m_retryCount;
            if (m_attemptBytes > 0)
                Q_EMIT bytesReceived(-m_attemptBytes);
            sendAttempt();
            return;
        }
        fail(Error::TimedOut, QStringLiteral("%1 timed out").arg(shownUrl()));
        return;
    }
    if (m_attemptError != Error::None) {
        fail(m_attemptError, m_attemptErrorString);
        return;
    }
    // An HTTP error status is still a complete response; only transport failures carry no status.
    if (!answered) {
        // Qt's own sentence may quote the whole address, query and all; its error's name never does.
        const char* name = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(networkError);
        fail(transportError(networkError), QStringLiteral("%1: %2").arg(shownUrl(), QLatin1String(name)));
        return;
    }
    if (m_destination && !m_destination->commit()) {
        fail(Error::WriteFailed, QStringLiteral("Cannot write %1: %2").arg(m_destinationPath, m_destination->errorString()));
        return;
    }
    m_destination.reset();
    m_error = errorForStatus(m_statusCode);
    if (m_error != Error::None)
        m_errorString = QStringLiteral("%1 answered with status %2").arg(shownUrl()).arg(m_statusCode);
    Q_EMIT finished();
}

void HttpRequest::failLater(Error error, const QString& message)
{
    QTimer::singleShot(0, this, [this, error, message] { fail(error, message); });
}

void HttpRequest::fail(Error error, const QString& message)
{
    m_error = error;
    m_errorString = message;
    if (m_destination) {
        m_destination->cancel();
        m_destination.reset();
    }
    Q_EMIT failed();
}

QString HttpRequest::shownUrl() const
{
    return m_url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}
