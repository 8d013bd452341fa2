#include "platform/HttpRequest.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr int kMaximumRedirects = 5;

}  // namespace

HttpRequest::HttpRequest(QUrl url, QObject* parent)
    : QObject(parent), m_url(std::move(url)), m_manager(new QNetworkAccessManager(this))
{
    m_inactivity.setSingleShot(true);
    connect(&m_inactivity, &QTimer::timeout, this, &HttpRequest::onTimeOut);
}

HttpRequest::~HttpRequest() = default;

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
        failLater(QStringLiteral("Refused to connect to %1: only HTTPS is allowed").arg(m_url.toDisplayString()));
        return;
    }
    // Sent from the event loop, so that no signal is emitted before the caller's start returns.
    QTimer::singleShot(0, this, &HttpRequest::sendAttempt);
}

void HttpRequest::sendAttempt()
{
    m_attemptTimedOut = false;
    m_headersSeen = false;
    m_attemptError.clear();
    m_attemptBytes = 0;
    m_body.clear();
    if (!m_destinationPath.isEmpty()) {
        m_destination = std::make_unique<QSaveFile>(m_destinationPath);
        if (!m_destination->open(QIODevice::WriteOnly)) {
            fail(QStringLiteral("Cannot write %1: %2").arg(m_destinationPath, m_destination->errorString()));
            return;
        }
    }

    QNetworkRequest request(m_url);
    for (const auto& [name, value] : std::as_const(m_headers))
        request.setRawHeader(name, value);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaximumRedirects);
    m_reply = m_manager->get(request);
    QNetworkReply* reply = m_reply;
    connect(reply, &QNetworkReply::redirected, this, [this, reply](const QUrl& target) {
        if (isAllowedUrl(target)) {
            Q_EMIT reply->redirectAllowed();
            return;
        }
        m_attemptError = QStringLiteral("Refused a redirect to %1").arg(target.toDisplayString());
        reply->abort();
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, &HttpRequest::readHeaders);
    connect(reply, &QNetworkReply::readyRead, this, &HttpRequest::readBody);
    connect(reply, &QNetworkReply::finished, this, &HttpRequest::attemptFinished);
    m_inactivity.start(m_timeOutMsec);
}

void HttpRequest::readHeaders()
{
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (m_headersSeen || !status.isValid() || m_reply->attribute(QNetworkRequest::RedirectionTargetAttribute).isValid())
        return;
    m_inactivity.start(m_timeOutMsec);
    m_headersSeen = true;
    m_statusCode = status.toInt();
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    m_contentLength = length.isValid() ? length.toLongLong() : -1;
    Q_EMIT responseHeadersReceived();
    if (m_contentLength >= 0)
        Q_EMIT expectedSizeReceived(m_contentLength);
}

void HttpRequest::readBody()
{
    readHeaders();
    const QByteArray chunk = m_reply->readAll();
    if (chunk.isEmpty())
        return;
    m_inactivity.start(m_timeOutMsec);
    m_attemptBytes += chunk.size();
    if (m_maximumBodySize >= 0 && m_attemptBytes > m_maximumBodySize) {
        m_attemptError = QStringLiteral("The response is larger than %1 bytes").arg(m_maximumBodySize);
        m_reply->abort();
        return;
    }
    if (m_destination) {
        if (m_destination->write(chunk) != chunk.size()) {
            m_attemptError = QStringLiteral("Cannot write %1: %2").arg(m_destinationPath, m_destination->errorString());
            m_reply->abort();
            return;
        }
    } else {
        m_body.append(chunk);
    }
    Q_EMIT bytesReceived(chunk.size());
}

void HttpRequest::onTimeOut()
{
    // One read of the guarded pointer: the check and the call must see the same reply.
    QNetworkReply* const reply = m_reply;
    if (!reply)
        return;
    m_attemptTimedOut = true;
    reply->abort();
}

void HttpRequest::attemptFinished()
{
    m_inactivity.stop();
    QNetworkReply* reply = m_reply;
    if (m_attemptError.isEmpty() && !m_attemptTimedOut)
        readBody();
    reply->disconnect(this);
    reply->deleteLater();
    m_reply.clear();

    if (m_attemptTimedOut) {
        if (m_destination)
            m_destination->cancelWriting();
        if (m_retryCount < m_retriesAllowed) {
            ++m_retryCount;
            if (m_attemptBytes > 0)
                Q_EMIT bytesReceived(-m_attemptBytes);
            sendAttempt();
            return;
        }
        fail(QStringLiteral("%1 timed out").arg(m_url.toDisplayString()));
        return;
    }
    if (!m_attemptError.isEmpty()) {
        fail(m_attemptError);
        return;
    }
    // An HTTP error status is still a complete response; only transport failures carry no status.
    if (!reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
        fail(reply->errorString());
        return;
    }
    if (m_destination && !m_destination->commit()) {
        fail(QStringLiteral("Cannot write %1: %2").arg(m_destinationPath, m_destination->errorString()));
        return;
    }
    m_destination.reset();
    Q_EMIT finished();
}

void HttpRequest::failLater(const QString& message)
{
    QTimer::singleShot(0, this, [this, message] { fail(message); });
}

void HttpRequest::fail(const QString& message)
{
    m_error = message;
    if (m_destination) {
        m_destination->cancelWriting();
        m_destination.reset();
    }
    Q_EMIT failed();
}
