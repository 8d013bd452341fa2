#pragma once

#include "platform/HttpExchange.h"

#include <QObject>
#include <QPointer>

class QNetworkReply;

// An exchange carried by a reply of Qt's network access manager. The reply belongs to the manager, which
// outlives the exchange; the exchange only serves as the context of the reply's connections.
class QtHttpExchange : public QObject, public HttpExchange {
public:
    QtHttpExchange(QNetworkReply* reply, const Handlers& handlers);
    ~QtHttpExchange() override;

    int statusCode() const override;
    bool hasRawHeader(const QByteArray& name) const override;
    qint64 contentLength() const override;
    QByteArray readAll() override;
    void abort() override;
    HttpRequest::Error transportError() const override;
    QString transportErrorName() const override;

private:
    QPointer<QNetworkReply> m_reply;
};
