#pragma once

#include "platform/HttpRequest.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>

// One attempt of an HTTP request, as the network module carries it out. HttpRequest keeps the rules (which
// addresses and redirects, how much body, when to try again); an exchange only moves the bytes. Its handlers
// are called on the thread that started it; destroying the exchange, from inside a handler too, ends it
// without a further call.
class HttpExchange {
public:
    struct Request {
        QUrl url;
        HttpRequest::Method method = HttpRequest::Method::Get;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        int transferTimeoutMsec = 0;  // no data moving for this long ends the attempt
        int maximumRedirects = 0;
    };

    struct Handlers {
        // The server redirects to `target`: true follows it, false leaves the caller to abort.
        std::function<bool(const QUrl& target)> redirected;
        std::function<void()> headersChanged;
        std::function<void()> readyRead;
        std::function<void(qint64 sent, qint64 total)> uploadProgress;
        std::function<void()> finished;
    };

    virtual ~HttpExchange() = default;

    // The response's status so far; 0 until one arrived.
    virtual int statusCode() const = 0;
    virtual bool hasRawHeader(const QByteArray& name) const = 0;
    // -1 when the response gives none.
    virtual qint64 contentLength() const = 0;
    virtual QByteArray readAll() = 0;
    // Ends the attempt; the finished handler is called before this returns.
    virtual void abort() = 0;
    // Once finished: what the transport's failure counts as (a cancel counts as a time-out), and its name for
    // logs, which never quotes the address.
    virtual HttpRequest::Error transportError() const = 0;
    virtual QString transportErrorName() const = 0;
};
