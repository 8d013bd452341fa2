#include "platform/net/QtHttpExchange.h"

#include <QMetaEnum>
#include <QNetworkReply>

QtHttpExchange::QtHttpExchange(QNetworkReply* reply, const Handlers& handlers) : m_reply(reply)
{
    // The handlers are held by the connections: one may destroy this exchange while it runs.
    connect(reply, &QNetworkReply::redirected, this, [reply, redirected = handlers.redirected](const QUrl& target) {
        if (redirected(target))
            Q_EMIT reply->redirectAllowed();
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, [changed = handlers.headersChanged] { changed(); });
    connect(reply, &QNetworkReply::readyRead, this, [ready = handlers.readyRead] { ready(); });
    connect(reply, &QNetworkReply::uploadProgress, this,
            [progress = handlers.uploadProgress](qint64 sent, qint64 total) { progress(sent, total); });
    connect(reply, &QNetworkReply::finished, this, [finished = handlers.finished] { finished(); });
}

QtHttpExchange::~QtHttpExchange()
{
    if (QNetworkReply* const reply = m_reply) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

int QtHttpExchange::statusCode() const
{
    return m_reply ? m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
}

bool QtHttpExchange::hasRawHeader(const QByteArray& name) const
{
    return m_reply && m_reply->hasRawHeader(name);
}

qint64 QtHttpExchange::contentLength() const
{
    const QVariant length = m_reply ? m_reply->header(QNetworkRequest::ContentLengthHeader) : QVariant();
    return length.isValid() ? length.toLongLong() : -1;
}

QByteArray QtHttpExchange::readAll()
{
    return m_reply ? m_reply->readAll() : QByteArray();
}

void QtHttpExchange::abort()
{
    if (QNetworkReply* const reply = m_reply)
        reply->abort();
}

HttpRequest::Error QtHttpExchange::transportError() const
{
    const QNetworkReply::NetworkError error = m_reply ? m_reply->error() : QNetworkReply::UnknownNetworkError;
    // Qt's own transfer time-out ends a reply as cancelled; every abort of HttpRequest records its reason
    // before it aborts, so a cancel without one is the time-out.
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

QString QtHttpExchange::transportErrorName() const
{
    // Qt's own sentence may quote the whole address, query and all; its error's name never does.
    const QNetworkReply::NetworkError error = m_reply ? m_reply->error() : QNetworkReply::UnknownNetworkError;
    return QLatin1String(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error));
}
