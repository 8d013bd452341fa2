/*
 * Runs one request as a series of attempts. sendAttempt opens the destination and starts an
 * exchange through the network module, whose handlers feed readHeaders and readBody and end in
 * attemptFinished. attemptFinished then retries on a time-out, calls fail() with the attempt's or
 * the transport's error, or commits and emits finished() with errorForStatus's verdict.
 * Per-attempt state is reset at each send. abortAttempt records its reason before aborting, so
 * attemptFinished, which runs inside abort, reports that reason instead of the transport's.
 */
#include "platform/HttpRequest.h"

#include "platform/AtomicFile.h"
#include "platform/HttpExchange.h"
#include "platform/NetworkLibrary.h"
#include "platform/net/NetworkModule.h"

#include <QEventLoop>
#include <QTimer>

#include <arpa/inet.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Every exchange gets this redirect limit, and each hop is still checked by the redirected
// handler.
constexpr int kMaximumRedirects = 5;

// The headers of a redirect that is followed (or that we refuse) are not the response's: they arrive before
// the transport has marked the exchange as redirected.
bool isFollowedRedirect(int status, const HttpExchange& exchange)
{
    return status >= 300 && status <= 399 && exchange.hasRawHeader("Location");
}

// 127.0.0.0/8 and ::1, also as an IPv4 address written as IPv6.
bool isLoopbackAddress(const QString& host)
{
    const QByteArray text = host.toLatin1();
    in_addr v4 = {};
    if (::inet_pton(AF_INET, text.constData(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6 = {};
    if (::inet_pton(AF_INET6, text.constData(), &v6) != 1)
        return false;
    return IN6_IS_ADDR_LOOPBACK(&v6) || (IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127);
}

}  // namespace

HttpRequest::HttpRequest(QUrl url, QObject* parent) : QObject(parent), m_url(std::move(url)) {}

HttpRequest::~HttpRequest()
{
    m_exchange.reset();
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
    // Plain HTTP passes only for "localhost" in any case or a loopback literal; another name is
    // refused even if it resolves here.
    const QString host = url.host();
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || isLoopbackAddress(host);
}

HttpRequest::Error HttpRequest::errorForStatus(int status)
{
    // The 2xx range is tested first, then the three named statuses, then the ranges. 418 gives
    // ClientError, while 302 or 100 gives UnexpectedStatus.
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
    const NetworkModuleFunctions* const network = NetworkLibrary::functions();
    return network ? network->threadManager() : nullptr;
}

void HttpRequest::setRawHeader(const QByteArray& name, const QByteArray& value)
{
    m_headers.append({name, value});
}

void HttpRequest::setTimeOutSeconds(double seconds)
{
    // NaN and infinity give INT_MAX. Otherwise the value is clamped before the cast: 2.5 gives
    // 2500 ms, while 0 or -3 gives 1 ms.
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
    // A second start does nothing, so signals come from one run only.
    if (m_started)
        return;
    m_started = true;
    // A refused address fails through the event loop, as a send would, so failed() never arrives
    // before this returns.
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
    // Only finished sets answered, so a failed request returns false. Both connections exist
    // before the start, because every outcome is delivered by the loop that exec runs.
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
    // A retry makes a fresh destination file, after attemptFinished cancelled the timed-out
    // attempt's file.
    if (!m_destinationPath.isEmpty()) {
        m_destination = std::make_unique<AtomicFile>(m_destinationPath);
        if (!m_destination->open()) {
            fail(Error::WriteFailed,
                 QStringLiteral("Cannot write %1: %2").arg(m_destinationPath, m_destination->errorString()));
            return;
        }
    }

    QString unavailable;
    const NetworkModuleFunctions* const network = NetworkLibrary::functions(&unavailable);
    if (!network) {
        fail(Error::NoConnection, QStringLiteral("Cannot connect to %1: %2").arg(shownUrl(), unavailable));
        return;
    }
    HttpExchange::Handlers handlers;
    handlers.redirected = [this](const QUrl& target) {
        if (isAllowedUrl(target))
            return true;
        const QString shown = target.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
        abortAttempt(Error::NotAllowed, QStringLiteral("Refused a redirect to %1").arg(shown));
        return false;
    };
    handlers.headersChanged = [this] { readHeaders(); };
    handlers.readyRead = [this] { readBody(); };
    // A total of 0 or -1 means the size is unknown, and nothing is emitted.
    handlers.uploadProgress = [this](qint64 sent, qint64 total) {
        if (total > 0)
            Q_EMIT bytesSent(sent, total);
    };
    handlers.finished = [this] { attemptFinished(); };
    m_exchange.reset(network->startExchange({m_url, m_method, m_body, m_headers, m_timeOutMsec, kMaximumRedirects},
                                            std::move(handlers)));
}

void HttpRequest::readHeaders()
{
    const int status = m_exchange->statusCode();
    // Runs on headersChanged and again on each readBody, but acts once per attempt. Status 0 means
    // nothing has arrived yet. A followed redirect's headers are skipped, so the status and length
    // come from the final response.
    if (m_headersSeen || status == 0 || isFollowedRedirect(status, *m_exchange))
        return;
    m_headersSeen = true;
    m_statusCode = status;
    m_contentLength = m_exchange->contentLength();
    // With the default limit, an announced length of 20000000 aborts before any body is read. A
    // length of -1 passes, and the running count in readBody applies instead.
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
    // Body bytes can arrive before headersChanged has been called.
    readHeaders();
    // After an abort, no further bytes are read or written.
    if (m_attemptError != Error::None)
        return;
    const QByteArray chunk = m_exchange->readAll();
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
    if (m_exchange)
        m_exchange->abort();
}

void HttpRequest::attemptFinished()
{
    // The status and the transport error are read now, because they live on the exchange that is
    // reset below.
    const bool answered = m_exchange->statusCode() != 0;
    const Error transportError = m_exchange->transportError();
    const QString transportErrorName = m_exchange->transportErrorName();
    // A cancel reports as a time-out, so it counts as one only when this code did not abort the
    // attempt itself.
    const bool timedOut = m_attemptError == Error::None && transportError == Error::TimedOut;
    if (m_attemptError == Error::None && !timedOut)
        readBody();
    // HttpExchange allows its destruction from inside its own finished handler.
    m_exchange.reset();

    if (timedOut) {
        if (m_destination)
            m_destination->cancel();
        // m_retryCount spans the whole request: with two retries allowed, three attempts time out
        // before the request fails.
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
        fail(transportError, QStringLiteral("%1: %2").arg(shownUrl(), transportErrorName));
        return;
    }
    // The file is committed for any complete response, whatever its status.
    if (m_destination && !m_destination->commit()) {
        fail(Error::WriteFailed, QStringLiteral("Cannot write %1: %2").arg(m_destinationPath, m_destination->errorString()));
        return;
    }
    m_destination.reset();
    // A 404 still emits finished(), with error() set to NotFound.
    m_error = errorForStatus(m_statusCode);
    if (m_error != Error::None)
        m_errorString = QStringLiteral("%1 answered with status %2").arg(shownUrl()).arg(m_statusCode);
    Q_EMIT finished();
}

void HttpRequest::failLater(Error error, const QString& message)
{
    // The request is the timer's context, so a request destroyed first never runs fail().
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
    // The user info, query and fragment are dropped so that credentials and tokens never reach the
    // logs.
    return m_url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}
