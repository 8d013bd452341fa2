#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QQueue>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

// An HTTP/1.1 server on 127.0.0.1 for network tests: canned replies per path (status, headers, body from
// memory or a file, replies held until the test releases them, a stall part-way through the body) and a
// record of every request. Every reply closes its connection. Nothing leaves the machine.
//
// A test about order ("this reply comes after that one", "nothing happens before the reply") holds the reply
// and releases it when the test is ready: a reply sent after a delay arrives early on a slow machine.
class LoopbackHttpServer : public QObject {
    Q_OBJECT
public:
    struct Reply {
        int status = 200;
        QByteArray body;
        QString bodyFile;  // when set, the body is this file's contents, read at sending time
        QList<QPair<QByteArray, QByteArray>> headers;
        // Kept back from the moment its request is read until release(path); a held reply never released
        // never comes (as a server that does not answer).
        bool held = false;
        qint64 stallAfterBytes = -1;  // when >= 0, only this much of the body is sent and the connection hangs
        bool omitContentLength = false;  // the body then ends where the connection closes
    };

    struct Request {
        QByteArray method;
        QString path;
        QUrlQuery query;
        QMap<QByteArray, QByteArray> headers;  // names in lower case
        QByteArray body;
    };

    explicit LoopbackHttpServer(QObject* parent = nullptr);

    // Listens on 127.0.0.1 at a free port.
    bool listen();
    // http://127.0.0.1:<port> followed by `pathAndQuery` (which starts with "/").
    QUrl url(const QString& pathAndQuery = QStringLiteral("/")) const;

    // The reply to every request for `path`; paths without one get 404 with an empty body.
    void setReply(const QString& path, const Reply& reply);
    // A reply used once, for the next request for `path`, ahead of the standing one. Queued replies are
    // used in order.
    void queueReply(const QString& path, const Reply& reply);

    QList<Request> requests() const { return m_requests; }
    int requestCount(const QString& path) const;

    // Replies held for `path` and not released yet: each one's request has been read.
    int heldCount(const QString& path) const;
    // Sends every reply held for `path` now, in the order their requests came; later requests for the path
    // are held again when their reply says so.
    void release(const QString& path);

private:
    void accept();
    void readFrom(QTcpSocket* socket);
    Reply replyFor(const QString& path);
    void send(QTcpSocket* socket, const Reply& reply);

    QTcpServer m_server;
    QHash<QString, Reply> m_standing;
    QHash<QString, QQueue<Reply>> m_queued;
    QHash<QTcpSocket*, QByteArray> m_pending;
    QHash<QString, QList<QPair<QPointer<QTcpSocket>, Reply>>> m_held;
    QList<Request> m_requests;
};
